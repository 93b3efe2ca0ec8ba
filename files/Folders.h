// Where the game's files and the player's own live: the folder of data/,
// gfx/ and SOMU/, the player's settings and scores, cave packs and replays.
// Decided from the executable's folder and the environment; no SDL.
#pragma once
#include <string>

namespace files {

// The folder that holds the game's own files (data/, gfx/, SOMU/), without a
// trailing separator: the executable's folder in a build tree, or the shared
// folder of an installation (share/games/quarrow beside the games/ folder that
// holds the executable). Tests point it at a folder of their own.
std::string BasePath();
void SetBasePath(std::string path);

// Where a copy of the game finds its files, decided from the folder of its
// executable: files beside it make a build tree (or a copy unpacked anywhere);
// otherwise the installation's shared folder, when it is there.
struct Layout {
  std::string files;       // the folder of data/, gfx/ and SOMU/
  bool installed = false;  // an installation: its folders are never written
};
Layout FindLayout(const std::string& executableFolder);

// Whether this copy runs from an installation.
bool Installed();

// The player's own folder of an installed game: $XDG_DATA_HOME/quarrow, else
// HOME/.local/share/quarrow; empty when the environment names no home at all.
std::string PlayerDataFolder(const char* xdgDataHome, const char* home);

// The folder of the player's own files (settings, high scores): the data
// folder beside the executable in a build tree; the player's data folder for
// an installed game, which never writes into its installation, whoever runs it.
std::string PlayerFilesFolder();
// A file of the player's folder. An installed game starts a missing file from
// the installed copy the first time it is asked for.
std::string PlayerFile(const std::string& name);
// The player's own data folder, $XDG_DATA_HOME/quarrow or
// ~/.local/share/quarrow, whichever way the game runs (created when missing);
// empty when the environment names no home. Cave packs live in its caves/
// folder; an installed game keeps the player's files there too.
std::string PlayerFolder();
// The same folder's name, without making it.
std::string PlayerFolderPath();

// The folder of the player's cave packs, one folder each: caves/ of the
// player's data folder (the data folder made when missing); empty when the
// environment names no home.
std::string CavesFolder();
// The same folder's name, without making anything (for a run that writes
// nothing, such as the check of a replay); empty when the environment names
// no home.
std::string CavesFolderPath();
// The replays of the games whose scores a high-score file keeps: replays/
// beside it.
std::string ReplayFolderBeside(const std::string& scoreFile);

// Tests choose whether the game counts as installed and where the player's
// data folder is.
void SetPlayerFolderForTests(bool installed, std::string playerFolder);
void ClearPlayerFolderForTests();

}  // namespace files
