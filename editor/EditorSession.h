// Everything the editor keeps while its window comes and goes: the cave and
// its undo steps, the file it is saved to, the palette's choice and the
// keyboard's cursor. The window is closed while a cave is tried in the game
// and opened again afterwards; the session lives on between the two.
#pragma once
#include <cstdint>
#include <string>

#include "editor/model/CaveModel.h"
#include "game/packs/CavePack.h"

namespace quarrow::editor {

struct EditorSession {
  CaveModel Model;
  std::string Path;  // the file Save writes; empty until the cave has one
  std::string PackName, Author;  // what "Save as pack" offered last
  Tool CurrentTool = Tool::Wall;
  int16_t Direction = 4;  // of the next troll or rogue
  int CursorC = 10, CursorR = 11;
  std::string Status;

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

}  // namespace quarrow::editor
