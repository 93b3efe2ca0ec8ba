// Cave packs: the players' own caves. A pack is a folder of m1.lvl .. mN.lvl
// (N from 1 to 50) with an optional pack.txt (its name and its author, one
// line each) in caves/ of the player's data folder. It keeps its own
// high-score file, 1.sco, in its folder; the shipped caves and their
// high-score file are never touched while a pack is played.
#pragma once
#include <string>

namespace quarrow::packs {

inline constexpr int kMaxCaves = 50;
inline constexpr const char* kScoreFile = "1.sco";
inline constexpr const char* kInfoFile = "pack.txt";

// A pack's name is the name of its folder, so it must be a plain one: not
// empty, no path separator, no "..", no control character, not too long.
bool PlainPackName(const std::string& name);
// The name of a pack made in the game (its folder) holds only what every
// shell, file manager and command line takes as it is: letters, digits, '-'
// and '_', at most kMaxNewNameChars of them. Packs made by hand may have any
// plain name.
inline constexpr size_t kMaxNewNameChars = 40;
bool NewPackName(const std::string& name);
// What the rule above allows, in words for the player.
inline constexpr const char* kNewPackNameRule = "letters, digits, - and _ (no blanks), up to 40";
// A pack's name as one word of a shell's command line: in single quotes,
// with any quote in it closed, escaped and opened again.
std::string ShellWord(const std::string& name);

struct Pack {
  std::string Id;      // the folder's name, as given on the command line
  std::string Folder;  // the folder itself
  std::string Name;    // from pack.txt; the folder's name when there is none
  std::string Author;  // from pack.txt; may be empty
  int Caves = 0;       // N: m1.lvl .. mN.lvl are there
};

// Where a problem lies: the file (or folder) and what is wrong with it.
struct Problem {
  std::string File;
  std::string What;
};

// Looks at the folder of the pack called name in cavesRoot: how many caves
// it holds and what pack.txt says. Fails when the name is no plain folder
// name, the folder is missing, m1.lvl is missing, a cave number is skipped
// or there are more than 50.
bool OpenPack(const std::string& cavesRoot, const std::string& name, Pack& pack, Problem& problem);

// Reads every cave of the pack with the game's own level reader, and looks
// for the music and cave pictures each one names among the game's assets
// (the folder that holds SOMU/ and gfx/). The first problem found is given.
bool CheckPack(const Pack& pack, const std::string& assetDir, Problem& problem);

// The one message a broken pack gets: it names the pack, the file and the problem.
std::string PackMessage(const std::string& name, const Problem& problem);

// The caves a game plays. Empty Folder: the shipped caves, their high-score
// file and 50 of them; otherwise a pack (or a cave on trial from the editor).
struct CaveSet {
  std::string Folder;
  int LastLevel = kMaxCaves;
  std::string ScoreFile;  // where finished games are kept; empty: the shipped caves' file
  std::string PackName;
  // A cave tried from the editor: its games keep no score and no replay.
  bool Trial = false;
};
CaveSet& ActiveCaves();
// The set for a pack that has been opened.
CaveSet CavesOf(const Pack& pack);

// Reads pack.txt's text: the name on the first line, the author on the second.
void ParsePackInfo(const std::string& text, std::string& name, std::string& author);
// pack.txt's text for a name and an author.
std::string PackInfoText(const std::string& name, const std::string& author);

}  // namespace quarrow::packs
