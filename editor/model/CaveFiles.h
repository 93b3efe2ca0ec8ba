// Saving the edited cave: as a level file of its own, or as a cave of a pack.
// A save replaces the file in one step (a failure leaves the old one whole)
// and writes only what the level reader reads back as the same cave.
#pragma once
#include <string>

#include "game/LevelFile.h"

namespace quarrow::editor {

// Writes the cave to path. False, with nothing written, when the reader would
// refuse the text or read it as another cave, or the file cannot be written.
bool SaveCave(const std::string& path, const LevelData& level, std::string& error);

// The file a cave takes in a pack: m<level number>.lvl in the pack's folder.
std::string PackCavePath(const std::string& cavesRoot, const std::string& pack, const LevelData& level);

// Saves the cave into the pack called pack in cavesRoot (the folder is made
// when missing, with a pack.txt naming the pack and its author). A cave
// already there under that number is never replaced, unless it is the file
// being edited (current). On success savedPath is the cave's file.
bool SaveCaveToPack(const std::string& cavesRoot, const std::string& pack, const std::string& author,
                    const LevelData& level, const std::string& current, std::string& savedPath, std::string& error);

}  // namespace quarrow::editor
