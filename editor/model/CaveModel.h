// The cave being edited, and every change made to it: painting cells with
// the palette's tools and setting the cave's items, each within what the
// level reader accepts, each undoable. Plain data, no window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/LevelFile.h"

namespace quarrow::editor {

// The palette, in the order it is shown.
enum class Tool { Wall, Empty, Ruby, Emerald, Amethyst, Diamond, Ale, Troll, Rogue, Eraser };
inline constexpr int kToolCount = 10;
const char* ToolName(Tool tool);
Tool NextTool(Tool tool, int by);  // by -1 or +1, round the palette

// Directions as the game has them: 1 up, 2 down, 3 left, 4 right.
const char* DirectionName(int16_t dir);
// The next direction clockwise (by +1) or anticlockwise (by -1).
int16_t TurnDirection(int16_t dir, int by);

// What the editor lets a value be: within what the reader accepts, and within
// what a cave of ours can use (a pack has 50 caves, the game 6 cave styles; a
// time must stay above 0 on "Hard" and fit after the "Easy" bonus).
inline constexpr int kMinNumber = 1, kMaxNumber = 50;
inline constexpr int kMinStyle = 1, kMaxStyle = 6;
inline constexpr int32_t kMinTime = 50, kMaxTime = 9990, kTimeStep = 10;
inline constexpr size_t kMaxTitleBytes = 40;
// How many changes Undo can take back: enough for an afternoon's work; each
// is one copy of a small cave.
inline constexpr size_t kMaxUndo = 2000;

// A new cave: a solid outer ring, open floor inside.
LevelData NewCave();

// What a typed title may hold: no line breaks or other control characters, no
// double quote (the high-score file and the level file could not read it
// back), at most kMaxTitleBytes bytes, never cut inside a character.
std::string CleanTitle(const std::string& typed);

class CaveModel {
 public:
  CaveModel() : CaveModel(NewCave()) {}
  explicit CaveModel(LevelData level) : level_(std::move(level)) {}

  const LevelData& Level() const { return level_; }

  // Paints one cell; true when it changed. Between BeginStroke and EndStroke
  // every cell painted is one change to undo (a drag of the mouse); outside a
  // stroke each call is one change.
  bool Paint(int c, int r, Tool tool, int16_t dir);
  void BeginStroke();
  void EndStroke();
  bool InStroke() const { return stroke_; }

  // The cave's items. Each keeps its value within the limits above and
  // returns whether anything changed. A run of title edits is one change.
  bool SetTitle(const std::string& title);
  bool SetNumber(int number);
  bool SetMusic(const std::string& file);
  bool SetStyle(int style);
  // The level time and the starting clock together, as a new cave has them.
  bool SetTime(int32_t time);

  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // Whether the cave differs from the one last saved (or opened).
  bool Unsaved() const { return !(level_ == saved_); }
  void MarkSaved() { saved_ = level_; }

  // The index in Trolls (or Rogues) of the monster standing on the cell, or -1.
  int TrollAt(int c, int r) const;
  int RogueAt(int c, int r) const;

 private:
  enum class Kind { Other, Title };
  void Record(const LevelData& before, Kind kind);

  LevelData level_;
  LevelData saved_ = level_;
  std::vector<LevelData> undo_, redo_;
  LevelData strokeStart_;
  bool stroke_ = false;
  Kind last_ = Kind::Other;
};

}  // namespace quarrow::editor
