// The cave being edited: what each tool of the palette does to a cell, the
// limits of the cave's items, and undo and redo over every change.
#include <gtest/gtest.h>

#include "editor/model/CaveModel.h"

namespace quarrow::editor {
namespace {

struct CellView {
  int16_t wall;
  uint8_t gem, ale;
  int trolls, rogues;  // how many stand on the cell
  int16_t dir;         // of the monster on the cell, 0 when none
};

CellView At(const CaveModel& m, int c, int r) {
  const LevelData& d = m.Level();
  const int t = m.TrollAt(c, r), g = m.RogueAt(c, r);
  int16_t dir = 0;
  if (t >= 0) dir = d.Trolls[static_cast<size_t>(t)].Dir;
  if (g >= 0) dir = d.Rogues[static_cast<size_t>(g)].Dir;
  return {d.Walls(c, r), d.Gems(c, r), d.Ale(c, r), t >= 0 ? 1 : 0, g >= 0 ? 1 : 0, dir};
}

bool operator==(const CellView& a, const CellView& b) {
  return a.wall == b.wall && a.gem == b.gem && a.ale == b.ale && a.trolls == b.trolls && a.rogues == b.rogues &&
         a.dir == b.dir;
}

std::ostream& operator<<(std::ostream& o, const CellView& v) {
  return o << "{wall " << v.wall << ", gem " << int(v.gem) << ", ale " << int(v.ale) << ", trolls " << v.trolls
           << ", rogues " << v.rogues << ", dir " << v.dir << "}";
}

// Each tool on three kinds of cell: open floor, a solid wall, and a cell that
// holds a gem, a mug and a troll facing up.
TEST(CaveModel, EachToolOnEachKindOfCell) {
  const struct {
    Tool tool;
    CellView onFloor, onWall, onFull;
  } kCases[] = {
      {Tool::Wall, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}},
      {Tool::Empty, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 2, 1, 1, 0, 1}},
      {Tool::Ruby, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 1}},
      {Tool::Emerald, {0, 2, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}, {0, 2, 0, 1, 0, 1}},
      {Tool::Amethyst, {0, 3, 0, 0, 0, 0}, {0, 3, 0, 0, 0, 0}, {0, 3, 0, 1, 0, 1}},
      {Tool::Diamond, {0, 4, 0, 0, 0, 0}, {0, 4, 0, 0, 0, 0}, {0, 4, 0, 1, 0, 1}},
      {Tool::Ale, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 1, 0, 1}},
      {Tool::Troll, {0, 0, 0, 1, 0, 4}, {0, 0, 0, 1, 0, 4}, {0, 2, 1, 1, 0, 4}},
      {Tool::Rogue, {0, 0, 0, 0, 1, 4}, {0, 0, 0, 0, 1, 4}, {0, 2, 1, 0, 1, 4}},
      {Tool::Eraser, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    CaveModel m;
    m.Paint(5, 5, Tool::Wall, 1);
    m.Paint(7, 7, Tool::Emerald, 1);
    m.Paint(7, 7, Tool::Troll, 1);
    LevelData d = m.Level();
    d.Ale(7, 7) = 1;  // a gem and a mug together, as a file may have them
    m = CaveModel(d);
    m.Paint(3, 3, c.tool, 4);
    m.Paint(5, 5, c.tool, 4);
    m.Paint(7, 7, c.tool, 4);
    EXPECT_EQ(At(m, 3, 3), c.onFloor) << ToolName(c.tool) << " on floor";
    EXPECT_EQ(At(m, 5, 5), c.onWall) << ToolName(c.tool) << " on a wall";
    EXPECT_EQ(At(m, 7, 7), c.onFull) << ToolName(c.tool) << " on a full cell";
  }
}

TEST(CaveModel, MonsterPlacedOnItsCellAndTurnedInPlace) {
  CaveModel m;
  m.Paint(4, 6, Tool::Troll, 2);
  m.Paint(9, 3, Tool::Troll, 3);
  m.Paint(4, 6, Tool::Troll, 1);  // the same cell again: turned, not doubled
  ASSERT_EQ(m.Level().Trolls.size(), 2u);
  EXPECT_EQ(m.Level().Trolls[0], (ActorEntry{96, 160, 1}));
  EXPECT_EQ(m.Level().Trolls[1], (ActorEntry{256, 64, 3}));
  m.Paint(4, 6, Tool::Rogue, 4);  // a rogue takes the troll's place
  EXPECT_EQ(m.Level().Trolls.size(), 1u);
  ASSERT_EQ(m.Level().Rogues.size(), 1u);
  EXPECT_EQ(m.Level().Rogues[0], (ActorEntry{96, 160, 4}));
}

TEST(CaveModel, PaintingOutsideTheGridChangesNothing) {
  CaveModel m;
  for (auto [c, r] : {std::pair{0, 5}, {19, 5}, {5, 0}, {5, 19}, {-3, -3}}) EXPECT_FALSE(m.Paint(c, r, Tool::Wall, 1));
  EXPECT_FALSE(m.CanUndo());
}

TEST(CaveModel, ItemsStayWithinWhatTheReaderAndTheGameAccept) {
  CaveModel m;
  m.SetNumber(0);
  EXPECT_EQ(m.Level().LevelNumber, kMinNumber);
  m.SetNumber(70000);
  EXPECT_EQ(m.Level().LevelNumber, kMaxNumber);
  m.SetStyle(-2);
  EXPECT_EQ(m.Level().CaveStyle, kMinStyle);
  m.SetStyle(9);
  EXPECT_EQ(m.Level().CaveStyle, kMaxStyle);
  m.SetTime(3);
  EXPECT_EQ(m.Level().LevelTime, kMinTime);
  EXPECT_EQ(m.Level().TimeLeft, kMinTime);
  m.SetTime(2000000000);
  EXPECT_EQ(m.Level().LevelTime, kMaxTime);
  EXPECT_FALSE(m.SetMusic("../theme.mid"));
  EXPECT_FALSE(m.SetMusic("a,b.mid"));
  EXPECT_FALSE(m.SetMusic(""));
  EXPECT_TRUE(m.SetMusic("forge.mid"));
  EXPECT_EQ(m.Level().MusicFile, "forge.mid");
}

TEST(CaveModel, TitlesAreCleanedAndCutAtACharacter) {
  const struct {
    std::string typed, kept;
  } kCases[] = {
      {"Deep Hall", "Deep Hall"},
      {"two\nlines\r", "twolines"},
      {"the \"best\" cave", "the best cave"},
      {std::string(60, 'x'), std::string(kMaxTitleBytes, 'x')},
      // 39 bytes of x, then a two-byte letter that would end at byte 41.
      {std::string(39, 'x') + "\xC3\xA9", std::string(39, 'x')},
      {"H\xC3\xB6hle", "H\xC3\xB6hle"},
      {"\x80stray", "stray"},
  };
  for (const auto& c : kCases) EXPECT_EQ(CleanTitle(c.typed), c.kept) << c.typed;
}

TEST(CaveModel, UndoAndRedoWalkOverEveryKindOfChange) {
  CaveModel m;
  std::vector<LevelData> states{m.Level()};
  m.Paint(3, 3, Tool::Wall, 1);
  states.push_back(m.Level());
  m.Paint(4, 4, Tool::Troll, 2);
  states.push_back(m.Level());
  m.SetNumber(7);
  states.push_back(m.Level());
  m.SetMusic("forge.mid");
  states.push_back(m.Level());
  m.SetStyle(4);
  states.push_back(m.Level());
  m.SetTime(420);
  states.push_back(m.Level());
  m.SetTitle("Hall");
  states.push_back(m.Level());
  for (size_t i = states.size() - 1; i-- > 0;) {
    ASSERT_TRUE(m.Undo());
    EXPECT_TRUE(m.Level() == states[i]) << "after undo to step " << i;
  }
  EXPECT_FALSE(m.Undo());
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(m.Redo());
    EXPECT_TRUE(m.Level() == states[i]) << "after redo to step " << i;
  }
  EXPECT_FALSE(m.Redo());
}

// Undo takes back the last kMaxUndo changes, no fewer and no more: past the
// limit the oldest change is the one forgotten.
TEST(CaveModel, UndoGoesBackAsFarAsItsLimit) {
  for (const size_t changes : {kMaxUndo, kMaxUndo + 1}) {
    SCOPED_TRACE(testing::Message() << changes << " changes");
    CaveModel m;
    std::vector<LevelData> states{m.Level()};
    for (size_t i = 0; i < changes; ++i) {
      // The inside walled cell by cell, then opened again: each change one cell.
      const int c = 2 + static_cast<int>(i % 16), r = 2 + static_cast<int>(i / 16 % 16);
      ASSERT_TRUE(m.Paint(c, r, i / 256 % 2 == 0 ? Tool::Wall : Tool::Empty, 1)) << i;
      states.push_back(m.Level());
    }
    for (size_t undone = 1; undone <= kMaxUndo; ++undone) ASSERT_TRUE(m.Undo()) << undone;
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.Undo());
    EXPECT_TRUE(m.Level() == states[changes - kMaxUndo]);
  }
}

TEST(CaveModel, ADragIsOneStepAndANewChangeDropsTheRedo) {
  CaveModel m;
  const LevelData start = m.Level();
  m.BeginStroke();
  for (int c = 3; c <= 9; ++c) m.Paint(c, 5, Tool::Wall, 1);
  m.EndStroke();
  m.Paint(12, 12, Tool::Ruby, 1);
  ASSERT_TRUE(m.Undo());
  ASSERT_TRUE(m.Undo());
  EXPECT_TRUE(m.Level() == start);
  ASSERT_TRUE(m.Redo());
  for (int c = 3; c <= 9; ++c) EXPECT_EQ(m.Level().Walls(c, 5), 1);
  m.Paint(2, 2, Tool::Ale, 1);
  EXPECT_FALSE(m.CanRedo());
}

TEST(CaveModel, ChangesThatChangeNothingLeaveNoStep) {
  CaveModel m;
  m.Paint(1, 1, Tool::Wall, 1);  // the ring is wall already
  m.SetStyle(1);
  m.SetNumber(1);
  m.BeginStroke();
  m.EndStroke();
  EXPECT_FALSE(m.CanUndo());
  EXPECT_FALSE(m.Unsaved());
}

TEST(CaveModel, ATitleTypedLetterByLetterIsOneStep) {
  CaveModel m;
  m.Paint(3, 3, Tool::Wall, 1);
  for (const char* t : {"D", "De", "Dee", "Deep"}) m.SetTitle(t);
  ASSERT_TRUE(m.Undo());
  EXPECT_EQ(m.Level().LevelName, "New Cave");
  EXPECT_EQ(m.Level().Walls(3, 3), 1);
}

TEST(CaveModel, UnsavedFollowsTheSavedCave) {
  CaveModel m;
  EXPECT_FALSE(m.Unsaved());
  m.Paint(3, 3, Tool::Wall, 1);
  EXPECT_TRUE(m.Unsaved());
  m.MarkSaved();
  EXPECT_FALSE(m.Unsaved());
  m.Undo();
  EXPECT_TRUE(m.Unsaved());
  m.Redo();
  EXPECT_FALSE(m.Unsaved());
}

TEST(CaveModel, PaletteAndDirectionsGoRound) {
  EXPECT_EQ(NextTool(Tool::Eraser, 1), Tool::Wall);
  EXPECT_EQ(NextTool(Tool::Wall, -1), Tool::Eraser);
  EXPECT_EQ(NextTool(Tool::Ale, 1), Tool::Troll);
  int16_t dir = 1;
  std::vector<int16_t> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(dir = TurnDirection(dir, 1));
  EXPECT_EQ(seen, (std::vector<int16_t>{4, 2, 3, 1}));
  EXPECT_EQ(TurnDirection(1, -1), 3);
  EXPECT_EQ(TurnDirection(0, 1), 4);  // none turns as up would
}

}  // namespace
}  // namespace quarrow::editor
