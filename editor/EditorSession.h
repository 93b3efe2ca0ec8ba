// Everything the editor keeps while its window comes and goes: the cave and
// its undo steps, the file it is saved to, the palette's choice and the
// keyboard's cursor. The window is closed while a cave is tried in the game
// and opened again afterwards; the session lives on between the two.
#pragma once
#include <cstdint>
#include <string>

#include "CaveModel.h"
#include "CavePack.h"

namespace quarrow::editor {

struct EditorSession {
  CaveModel Model;
  std::string Path;  // the file Save writes; empty until the cave has one
  std::string PackName, Author;  // what "Save as pack" offered last
  Tool CurrentTool = Tool::Wall;
  int16_t Direction = 4;  // of the next troll or rogue
  int CursorC = 10, CursorR = 11;
  std::string Status;

  // A cave of a pack, opened from the Caves screen: the pack's folder name,
  // the number of the cave (its file m<n>.lvl) and how many the pack holds.
  // Such an editor goes back to the menu's Caves screen when it closes.
  std::string Pack;
  int PackCave = 0, PackCaves = 0;
  bool FromMenu = false;

  // A try in the game: the caves the game played before, and the folder the
  // cave was written to for it.
  bool Trying = false;
  packs::CaveSet CavesBefore;
  std::string TryFolder;
};

EditorSession& Session();

// Opens the editor window on a cave file, or on a new cave when file is
// empty. A file that is missing is a new cave saved there; a file the reader
// refuses is not opened (error says why), so that it is never overwritten.
bool OpenEditor(const std::string& file, std::string& error);

// The folder the players' cave packs live in.
std::string CavesFolder();

// Opens the editor on cave n of a pack in the caves folder (the window is
// shown, or the cave it shows is replaced). False, with error, when the pack
// or the cave cannot be read.
bool OpenPackCave(const std::string& pack, int cave, std::string& error);
// Makes a new pack with a new cave as its cave 1 (nothing is replaced) and
// opens the editor on that cave.
bool MakePack(const std::string& pack, const std::string& author, std::string& error);
// Gives the menu's Caves screen its way into the editor.
void InstallEditorDoor();

}  // namespace quarrow::editor
