// The cave being edited and every change made to it, each within what the level reader accepts, each undoable.
#include "editor/model/CaveModel.h"

#include <algorithm>

namespace quarrow::editor {

namespace {

// Cells count from 1, so cell 1 lies at pixel 0 and cell 3 at 2 * kCellPx; actors are matched to
// cells by these pixel positions.
int16_t Px(int cell) { return static_cast<int16_t>((cell - 1) * kCellPx); }

// Gives the index of the first actor in list standing on cell (c, r), or -1 when none does;
// TrollAt and RogueAt answer through it.
int ActorAt(const std::vector<ActorEntry>& list, int c, int r) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].X == Px(c) && list[i].Y == Px(r)) return static_cast<int>(i);
  return -1;
}

// Clears every troll and every rogue on the cell, for the wall and eraser tools.
void RemoveActorsAt(LevelData& d, int c, int r) {
  auto here = [c, r](const ActorEntry& a) { return a.X == Px(c) && a.Y == Px(r); };
  std::erase_if(d.Trolls, here);
  std::erase_if(d.Rogues, here);
}

// Something placed on a solid wall stands on floor from then on; a wall
// value other than 1 (a secret passage) is left as the author made it.
void OpenForItem(LevelData& d, int c, int r) {
  if (d.Walls(c, r) == 1) d.Walls(c, r) = 0;
}

// Keeps one monster to a cell. A monster of the other kind there is removed, and one of the same
// kind only takes the new direction, so painting twice never adds a second entry.
void PlaceMonster(LevelData& d, std::vector<ActorEntry>& own, std::vector<ActorEntry>& other, int c, int r,
                  int16_t dir) {
  OpenForItem(d, c, r);
  std::erase_if(other, [c, r](const ActorEntry& a) { return a.X == Px(c) && a.Y == Px(r); });
  const int i = ActorAt(own, c, r);
  if (i >= 0) own[static_cast<size_t>(i)].Dir = dir;  // keeps its place in the list
  else own.push_back({Px(c), Px(r), dir});
}

}  // namespace

const char* ToolName(Tool tool) {
  switch (tool) {
    case Tool::Wall: return "Wall";
    case Tool::Empty: return "Floor";
    case Tool::Ruby: return "Ruby";
    case Tool::Emerald: return "Emerald";
    case Tool::Amethyst: return "Amethyst";
    case Tool::Diamond: return "Diamond";
    case Tool::Ale: return "Ale";
    case Tool::Troll: return "Troll";
    case Tool::Rogue: return "Rogue";
    case Tool::Eraser: return "Eraser";
  }
  // Reached only by a value outside the listed tools.
  return "";
}

Tool NextTool(Tool tool, int by) {
  // Stepping back adds kToolCount - 1 rather than subtracting 1, so the sum stays non-negative
  // before the %; going back from the tool with value 0 gives kToolCount - 1.
  const int i = (static_cast<int>(tool) + (by < 0 ? kToolCount - 1 : 1)) % kToolCount;
  return static_cast<Tool>(i);
}

const char* DirectionName(int16_t dir) {
  switch (dir) {
    case 1: return "up";
    case 2: return "down";
    case 3: return "left";
    case 4: return "right";
    default: return "nowhere";
  }
}

int16_t TurnDirection(int16_t dir, int by) {
  // Clockwise: up, right, down, left.
  static constexpr int16_t kRound[4] = {1, 4, 2, 3};
  // A direction not in kRound is taken as up. Turning it with a positive by gives right (4), and
  // with a negative by gives left (3). Only the sign of by counts: each call turns one step.
  int at = 0;
  for (int i = 0; i < 4; ++i)
    if (kRound[i] == dir) at = i;
  return kRound[(at + (by < 0 ? 3 : 1)) % 4];
}

// A wall runs round the border rows and columns with floor inside. The time limit and the time
// left both start at 300.
LevelData NewCave() {
  LevelData d;
  d.LevelName = "New Cave";
  d.LevelNumber = 1;
  d.MusicFile = "hall.mid";
  d.CaveStyle = 1;
  d.LevelTime = d.TimeLeft = 300;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) d.Walls(c, r) = (r == 1 || r == kRows || c == 1 || c == kCols) ? 1 : 0;
  return d;
}

std::string CleanTitle(const std::string& typed) {
  std::string out;
  for (size_t i = 0; i < typed.size();) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    // Takes the byte length of a UTF-8 character from its lead byte, cut short where the string
    // ends.
    size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    len = std::min(len, typed.size() - i);
    if (lead < 0x20 || lead == 0x7F || typed[i] == '"' || (lead >= 0x80 && lead < 0xC0)) {
      ++i;  // a control character, a quote, or a stray continuation byte
      continue;
    }
    // A character that would pass kMaxTitleBytes ends the title, so no kept character is split.
    if (out.size() + len > kMaxTitleBytes) break;
    out += typed.substr(i, len);
    i += len;
  }
  return out;
}

void CaveModel::Record(const LevelData& before, Kind kind) {
  // An unchanged cave records nothing, so a no-op change leaves redo intact.
  if (before == level_) return;
  // Typing a title letter by letter is one change to undo, not one a letter.
  if (kind == Kind::Title && last_ == Kind::Title && !undo_.empty() && redo_.empty()) return;
  undo_.push_back(before);
  // Beyond kMaxUndo steps the oldest is dropped.
  if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
  redo_.clear();
  last_ = kind;
}

bool CaveModel::Paint(int c, int r, Tool tool, int16_t dir) {
  if (!Layer<uint8_t>::Inside(c, r)) return false;
  const LevelData before = level_;
  LevelData& d = level_;
  switch (tool) {
    case Tool::Wall:
      RemoveActorsAt(d, c, r);
      d.Walls(c, r) = 1;
      d.Gems(c, r) = 0;
      d.Ale(c, r) = 0;
      break;
    // Floor only clears the wall; items and actors on the cell stay.
    case Tool::Empty: d.Walls(c, r) = 0; break;
    case Tool::Ruby:
    case Tool::Emerald:
    case Tool::Amethyst:
    case Tool::Diamond:
      OpenForItem(d, c, r);
      // The tool's distance from Tool::Ruby is added to kRuby, so the gem tools must keep the
      // order of the gem values.
      d.Gems(c, r) = static_cast<uint8_t>(kRuby + (static_cast<int>(tool) - static_cast<int>(Tool::Ruby)));
      d.Ale(c, r) = 0;
      break;
    case Tool::Ale:
      OpenForItem(d, c, r);
      d.Ale(c, r) = 1;
      d.Gems(c, r) = 0;
      break;
    case Tool::Troll: PlaceMonster(d, d.Trolls, d.Rogues, c, r, dir); break;
    case Tool::Rogue: PlaceMonster(d, d.Rogues, d.Trolls, c, r, dir); break;
    case Tool::Eraser:
      RemoveActorsAt(d, c, r);
      d.Gems(c, r) = 0;
      d.Ale(c, r) = 0;
      break;
  }
  // Reports whether this one cell changed, even inside a stroke where nothing is recorded yet.
  const bool changed = !(before == level_);
  // Inside a stroke, EndStroke records the whole stroke against strokeStart_ as one undo step.
  if (!stroke_) Record(before, Kind::Other);
  return changed;
}

void CaveModel::BeginStroke() {
  // A second begin is ignored, so strokeStart_ keeps the cave as it was before the stroke's first
  // cell.
  if (stroke_) return;
  stroke_ = true;
  strokeStart_ = level_;
}

void CaveModel::EndStroke() {
  if (!stroke_) return;
  stroke_ = false;
  Record(strokeStart_, Kind::Other);
}

bool CaveModel::SetTitle(const std::string& title) {
  const LevelData before = level_;
  level_.LevelName = CleanTitle(title);
  Record(before, Kind::Title);
  return !(before == level_);
}

bool CaveModel::SetNumber(int number) {
  const LevelData before = level_;
  // Clamped in int before narrowing, so a number far out of range cannot wrap.
  level_.LevelNumber = static_cast<int16_t>(std::clamp(number, kMinNumber, kMaxNumber));
  Record(before, Kind::Other);
  return !(before == level_);
}

bool CaveModel::SetMusic(const std::string& file) {
  // The reader takes a plain file name in the sound folder, nothing else.
  if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
      file.find("..") != std::string::npos || file.find(',') != std::string::npos)
    return false;
  for (const char ch : file)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F || ch == '"') return false;
  const LevelData before = level_;
  level_.MusicFile = file;
  Record(before, Kind::Other);
  return !(before == level_);
}

bool CaveModel::SetStyle(int style) {
  const LevelData before = level_;
  level_.CaveStyle = static_cast<int16_t>(std::clamp(style, kMinStyle, kMaxStyle));
  Record(before, Kind::Other);
  return !(before == level_);
}

bool CaveModel::SetTime(int32_t time) {
  const LevelData before = level_;
  // Setting the time sets both the limit and the time left.
  level_.LevelTime = level_.TimeLeft = std::clamp(time, kMinTime, kMaxTime);
  Record(before, Kind::Other);
  return !(before == level_);
}

bool CaveModel::Undo() {
  // An open stroke is closed first, so its changes become the step that is undone.
  EndStroke();
  if (undo_.empty()) return false;
  redo_.push_back(level_);
  level_ = undo_.back();
  undo_.pop_back();
  // A title typed after this starts a new undo step.
  last_ = Kind::Other;
  return true;
}

bool CaveModel::Redo() {
  EndStroke();
  if (redo_.empty()) return false;
  undo_.push_back(level_);
  level_ = redo_.back();
  redo_.pop_back();
  last_ = Kind::Other;
  return true;
}

int CaveModel::TrollAt(int c, int r) const { return ActorAt(level_.Trolls, c, r); }
int CaveModel::RogueAt(int c, int r) const { return ActorAt(level_.Rogues, c, r); }

}  // namespace quarrow::editor
