// The editor's window on real forms under the manual clock: painting with
// scripted clicks, drags, keys and a pad; the palette; undo and redo; the
// audit on the grid; saving; "Save as pack"; trying the cave in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "editor/EditorSession.h"
#include "editor/frmEditor.h"
#include "editor/model/CaveFiles.h"
#include "files/Folders.h"
#include "frontend/EditorDoor.h"
#include "frontend/Forms.h"
#include "game/GameState.h"
#include "game/packs/CavePack.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "platform/ui/Theme.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "tests/play/GameWindowFixture.h"
#include "tests/support/TempFolder.h"

namespace quarrow::editor {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

// The cave view starts 2 pixels down; the palette's first tool at (584, 22).
constexpr int kViewTop = 2;
int CellX(int c) { return (c - 1) * kCellPx + 16; }
int CellY(int r) { return kViewTop + (r - 1) * kCellPx + 16; }

class EditorWindowTest : public test::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    // The menu's own way back, not a count of it.
    Screens().showMainMenu = saved.showMainMenu;
    PlayerFolder(true);
  }
  void Open(const std::string& file = "") {
    std::string error;
    ASSERT_TRUE(OpenEditor(file, error)) << error;
    ASSERT_NE(Editor(), nullptr);
  }
  frmEditor* Editor() { return app().Find<frmEditor>("frmEditor"); }
  const LevelData& Cave() { return Session().Model.Level(); }
  void ClickTool(int64_t ms, Tool tool) {
    const plat::Rect r = EditorPalette::ToolRect(static_cast<int>(tool));
    script.MouseDown(ms, "frmEditor", 584 + r.x + 20, 22 + r.y + 20);
    script.MouseUp(ms, "frmEditor", 584 + r.x + 20, 22 + r.y + 20);
  }
  void ClickCell(int64_t ms, int c, int r) {
    script.MouseDown(ms, "frmEditor", CellX(c), CellY(r));
    script.MouseUp(ms, "frmEditor", CellX(c), CellY(r));
  }
  void Key(int64_t ms, plat::Key k) {
    script.KeyDown(ms, k);
    script.KeyUp(ms + 5, k);
  }
};

// The cave's items stand in one form: every "<" in one column, every ">" in
// another; and the editor names its keys (the buttons name their own).
TEST_F(EditorWindowTest, ItemsStandInColumnsAndTheKeysAreNamed) {
  Open();
  const int less = Editor()->Find("cmdLessNumber")->Bounds().x, more = Editor()->Find("cmdMoreNumber")->Bounds().x;
  for (const char* item : {"Music", "Style", "Time"}) {
    EXPECT_EQ(Editor()->Find(std::string("cmdLess") + item)->Bounds().x, less) << item;
    EXPECT_EQ(Editor()->Find(std::string("cmdMore") + item)->Bounds().x, more) << item;
  }
  auto* keys = dynamic_cast<plat::Label*>(Editor()->Find("lblKeys"));
  ASSERT_NE(keys, nullptr);
  for (const char* key : {"Arrows", "Space", "Page Up", "R or the wheel", "Ctrl+Z", "Ctrl+Y"})
    EXPECT_NE(keys->Caption().find(key), std::string::npos) << key;
  EXPECT_EQ(keys->Caption().find("Ctrl+N"), std::string::npos);  // no pack, no other caves
  // The keys stand under the findings, over nothing else.
  const plat::Rect findings = Editor()->Find("lblFindings")->Bounds();
  EXPECT_LE(findings.y + findings.h, keys->Bounds().y);
  EXPECT_LE(keys->Bounds().y + keys->Bounds().h, Editor()->Find("cmdTry")->Bounds().y);
}

TEST_F(EditorWindowTest, PaletteAndGridClicksPaintTheCave) {
  Open();
  ClickTool(10, Tool::Wall);
  ClickCell(20, 3, 4);
  ClickTool(30, Tool::Diamond);
  ClickCell(40, 12, 6);
  ClickTool(50, Tool::Ale);
  ClickCell(60, 5, 15);
  ClickTool(70, Tool::Rogue);
  ClickCell(80, 15, 9);
  app().RunFor(100);
  EXPECT_EQ(Cave().Walls(3, 4), 1);
  EXPECT_EQ(Cave().Gems(12, 6), kDiamond);
  EXPECT_EQ(Cave().Ale(5, 15), 1);
  ASSERT_EQ(Cave().Rogues.size(), 1u);
  EXPECT_EQ(Cave().Rogues[0], (ActorEntry{448, 256, 4}));
  EXPECT_EQ(Session().CurrentTool, Tool::Rogue);
  // What was painted is what the view shows: the wall tile at (3, 4).
  const plat::Surface& shown = Editor()->View().Picture();
  int differs = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (!(shown.Pixel(64 + x, 96 + y) == shown.Pixel(96 + x, 96 + y))) ++differs;
  EXPECT_GT(differs, 50);  // the wall cell beside an open one
}

TEST_F(EditorWindowTest, ADragPaintsALineAndIsUndoneInOneStep) {
  Open();
  script.MouseDown(10, "frmEditor", CellX(3), CellY(8));
  script.MouseMove(20, "frmEditor", CellX(9), CellY(8));  // a quick move: no cell may be skipped
  script.MouseMove(30, "frmEditor", CellX(9), CellY(12));
  script.MouseUp(40, "frmEditor", CellX(9), CellY(12));
  app().RunFor(60);
  for (int c = 3; c <= 9; ++c) EXPECT_EQ(Cave().Walls(c, 8), 1) << c;
  for (int r = 8; r <= 12; ++r) EXPECT_EQ(Cave().Walls(9, r), 1) << r;
  EXPECT_EQ(Cave().Walls(4, 9), 0);
  script.CtrlKey(70, plat::Key::Z);
  app().RunFor(100);
  for (int c = 3; c <= 9; ++c) EXPECT_EQ(Cave().Walls(c, 8), 0) << c;
  EXPECT_FALSE(Session().Model.CanUndo());
  script.CtrlKey(110, plat::Key::Y);
  app().RunFor(150);
  EXPECT_EQ(Cave().Walls(9, 12), 1);
}

// Undo and Redo can be pressed exactly when there is something to undo or
// redo, and show it.
TEST_F(EditorWindowTest, UndoAndRedoButtonsFollowWhatCanBeDone) {
  Open();
  auto button = [this](const char* name) { return dynamic_cast<plat::CommandButton*>(Editor()->Find(name)); };
  ASSERT_NE(button("cmdUndo"), nullptr);
  ASSERT_NE(button("cmdRedo"), nullptr);
  EXPECT_FALSE(button("cmdUndo")->Enabled());
  EXPECT_FALSE(button("cmdRedo")->Enabled());
  script.MouseDown(10, "frmEditor", CellX(3), CellY(8));
  script.MouseUp(20, "frmEditor", CellX(3), CellY(8));
  app().RunFor(30);
  EXPECT_TRUE(button("cmdUndo")->Enabled());
  EXPECT_FALSE(button("cmdRedo")->Enabled());
  script.Click(40, "frmEditor", "cmdUndo");
  app().RunFor(50);
  EXPECT_EQ(Cave().Walls(3, 8), 0);
  EXPECT_FALSE(button("cmdUndo")->Enabled());
  EXPECT_TRUE(button("cmdRedo")->Enabled());
  EXPECT_EQ(button("cmdRedo")->CaptionColor(), plat::theme::kFrost);
  EXPECT_EQ(button("cmdUndo")->CaptionColor(), plat::theme::kMist);
}

TEST_F(EditorWindowTest, KeysPaintAndChooseToolAndDirection) {
  Open();
  // The cursor starts on Tamrek's start (10, 11).
  Key(10, plat::Key::PageDown);  // Wall -> Floor
  Key(20, plat::Key::PageDown);  // -> Ruby
  Key(30, plat::Key::Up);
  Key(40, plat::Key::Space);
  Key(50, plat::Key::Left);
  script.Type(60, "8");  // the eighth tool: Troll
  Key(70, plat::Key::R);  // right -> down
  Key(80, plat::Key::Space);
  app().RunFor(100);
  EXPECT_EQ(Cave().Gems(10, 10), kRuby);
  ASSERT_EQ(Cave().Trolls.size(), 1u);
  EXPECT_EQ(Cave().Trolls[0], (ActorEntry{256, 288, 2}));
}

TEST_F(EditorWindowTest, CursorFrameMovesAndLeavesNoTrace) {
  Open();
  // The cursor starts on (10, 11): a white line inside the cell's edge.
  const plat::Surface& shown = Editor()->View().Picture();
  auto whiteInRow = [&shown](int c, int r) {
    int white = 0;
    for (int x = 3; x < kCellPx - 3; ++x)
      if (shown.Pixel((c - 1) * kCellPx + x, (r - 1) * kCellPx + 3) == plat::Color{255, 255, 255}) ++white;
    return white;
  };
  app().RunFor(10);
  EXPECT_EQ(whiteInRow(10, 11), kCellPx - 6);
  Key(20, plat::Key::Left);
  Key(40, plat::Key::Up);
  app().RunFor(60);
  EXPECT_EQ(whiteInRow(9, 10), kCellPx - 6);
  EXPECT_LT(whiteInRow(10, 11), kCellPx - 6);
  EXPECT_LT(whiteInRow(9, 11), kCellPx - 6);
}

TEST_F(EditorWindowTest, AGamePadMovesTheCursorAndPaints) {
  Open();
  script.PadAdded(0, 3);
  script.PadHold(3, plat::PadButton::DpadDown, 10, 20);
  script.PadHold(3, plat::PadButton::DpadRight, 30, 40);
  script.PadHold(3, plat::PadButton::Start, 50, 60);  // next tool: Floor
  script.PadHold(3, plat::PadButton::Start, 70, 80);  // Ruby
  script.PadHold(3, plat::PadButton::South, 90, 100);
  app().RunFor(120);
  EXPECT_EQ(Cave().Gems(11, 12), kRuby);
}

TEST_F(EditorWindowTest, TheWheelTurnsTheNextMonster) {
  Open();
  plat::Event wheel;
  wheel.type = plat::Event::Type::MouseWheel;
  wheel.window = Editor()->WindowId();
  wheel.x = CellX(5);
  wheel.y = CellY(5);
  wheel.wheel = -1;
  script.At(10, wheel);  // right -> up, anticlockwise
  ClickTool(20, Tool::Troll);
  ClickCell(30, 5, 5);
  app().RunFor(50);
  ASSERT_EQ(Cave().Trolls.size(), 1u);
  EXPECT_EQ(Cave().Trolls[0].Dir, 1);
}

TEST_F(EditorWindowTest, ItemsStepInLimitsAndTitleIsTyped) {
  Open();
  for (int i = 0; i < 8; ++i) script.Click(10 + i, "frmEditor", "cmdMoreStyle");
  script.Click(30, "frmEditor", "cmdLessNumber");
  script.Click(40, "frmEditor", "cmdMoreTime");
  script.Click(50, "frmEditor", "cmdMoreMusic");
  script.MouseDown(60, "frmEditor", 700, 154);  // the title box
  for (int i = 0; i < 8; ++i) script.KeyDown(61 + i, plat::Key::Backspace);  // "New Cave" goes
  script.Type(70, "Deep \"Hall\"");
  app().RunFor(100);
  EXPECT_EQ(Cave().CaveStyle, kMaxStyle);
  EXPECT_EQ(Cave().LevelNumber, kMinNumber);
  EXPECT_EQ(Cave().LevelTime, 310);
  EXPECT_EQ(Cave().TimeLeft, 310);
  EXPECT_NE(Cave().MusicFile, "hall.mid");
  EXPECT_EQ(Editor()->Item("valStyle")->Caption(), "6");
  EXPECT_EQ(Editor()->Item("lblEasy")->Caption(), "Easy 410");
  EXPECT_EQ(Editor()->Item("lblHard")->Caption(), "Hard 270");
  EXPECT_EQ(Cave().LevelName, "Deep Hall");  // quotes are left out as they are typed
  // Typing the title is one step to undo.
  script.CtrlKey(120, plat::Key::Z);
  app().RunFor(150);
  EXPECT_EQ(Cave().LevelName, "New Cave");
}

TEST_F(EditorWindowTest, AuditNamesAndMarksEachProblemCell) {
  Open();
  ClickCell(10, 2, 2);  // the wall tool on the key gem's corner
  ClickTool(20, Tool::Troll);
  ClickCell(30, 10, 9);  // two cells from the start
  app().RunFor(50);
  const auto& faults = Editor()->Findings().Faults;
  auto has = [&](const std::string& words, audit::Cell at) {
    for (const auto& f : faults)
      if (f.Text.find(words) != std::string::npos && f.At == at) return true;
    return false;
  };
  EXPECT_TRUE(has("corner column 2, row 2", {2, 2}));
  EXPECT_TRUE(has("troll 1 starts 2 cells from Tamrek's start", {10, 9}));
  EXPECT_EQ(Editor()->Item("lblAudit")->Caption(), "Audit: " + std::to_string(faults.size()) + " problems");
  EXPECT_NE(Editor()->Item("lblFindings")->Caption().find("column 2, row 2"), std::string::npos);
  // The cell is framed in red on the grid; a cell without a problem is not.
  const plat::Surface& shown = Editor()->View().Picture();
  EXPECT_EQ(shown.Pixel(32 + 16, 32), (plat::Color{255, 64, 64}));
  EXPECT_NE(shown.Pixel(5 * 32 + 16, 5 * 32), (plat::Color{255, 64, 64}));
  // Taken back, the problem is gone.
  script.CtrlKey(60, plat::Key::Z);
  script.CtrlKey(70, plat::Key::Z);
  app().RunFor(100);
  EXPECT_TRUE(Editor()->Findings().Faults.empty());
  EXPECT_EQ(Editor()->Item("lblAudit")->Caption(), "Audit: all is well");
}

TEST_F(EditorWindowTest, SaveWritesLevelAndCtrlSSavesAgain) {
  const std::string file = (root / "mine.lvl").string();
  Open(file);
  ClickTool(10, Tool::Emerald);
  ClickCell(20, 6, 6);
  script.Click(30, "frmEditor", "cmdSave");
  app().RunFor(50);
  EXPECT_EQ(ReadAll(file), FormatLevel(Cave()));
  EXPECT_FALSE(Session().Model.Unsaved());
  ClickCell(60, 7, 7);
  script.CtrlKey(70, plat::Key::S);
  app().RunFor(100);
  LevelData back;
  std::string error;
  ASSERT_TRUE(ReadLevelFile(file, back, error)) << error;
  EXPECT_EQ(back.Gems(7, 7), kEmerald);
  EXPECT_TRUE(messages.empty());
}

TEST_F(EditorWindowTest, ACaveTheReaderWouldRefuseIsNotSaved) {
  const std::string file = (root / "kept.lvl").string();
  WriteAll(file, FormatLevel(NewCave()));
  Open(file);
  LevelData bad = Cave();
  bad.LevelName = "two\nlines";  // no typed title can hold this; a damaged one could
  Session().Model = CaveModel(bad);
  script.Click(10, "frmEditor", "cmdSave");
  app().RunFor(50);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("cannot be saved"), std::string::npos) << messages[0].text;
  EXPECT_EQ(ReadAll(file), FormatLevel(NewCave()));
}

TEST_F(EditorWindowTest, AFileTheReaderRefusesIsNotOpened) {
  const std::string file = (root / "broken.lvl").string();
  WriteAll(file, "Broken\n1\n");
  std::string error;
  EXPECT_FALSE(OpenEditor(file, error));
  EXPECT_NE(error.find("broken.lvl"), std::string::npos) << error;
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(ReadAll(file), "Broken\n1\n");
}

// A file that cannot be read is said to be so, not taken for a new cave: a
// loop of links, a folder. Where nothing is (a link that leads nowhere
// too), the cave is new, and its save makes a file there, not through a link.
TEST_F(EditorWindowTest, WhatCannotBeReadIsSaidNotANewCave) {
  const fs::path loop = root / "loop.lvl";
  fs::create_symlink(loop, loop);
  fs::create_directory(root / "folder.lvl");
  for (const fs::path& p : {loop, root / "folder.lvl"}) {
    std::string error;
    EXPECT_FALSE(OpenEditor(p.string(), error)) << p;
    EXPECT_NE(error.find(p.string() + ": cannot be read"), std::string::npos) << error;
    EXPECT_EQ(Editor(), nullptr);
  }
  const fs::path dangling = root / "new.lvl";
  fs::create_symlink(root / "elsewhere.lvl", dangling);
  std::string error;
  ASSERT_TRUE(OpenEditor(dangling.string(), error)) << error;
  script.Click(10, "frmEditor", "cmdSave");
  app().RunFor(50);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dangling)));
  EXPECT_FALSE(fs::exists(root / "elsewhere.lvl"));
}

TEST_F(EditorWindowTest, SaveAsPackAsksNameSavesByNumber) {
  Open();
  script.Click(10, "frmEditor", "cmdMoreNumber");  // cave 2
  script.Click(20, "frmEditor", "cmdPack");
  script.Type(30, "../escape");
  script.KeyDown(40, plat::Key::Enter);  // refused: the box stays
  script.Click(50, "frmPackName", "txtPack");
  for (int i = 0; i < 9; ++i) script.KeyDown(51 + i, plat::Key::Backspace);  // "../escape" goes
  script.Type(60, "mine");
  script.Click(70, "frmPackName", "txtAuthor");
  script.Type(80, "Ann");
  script.KeyDown(90, plat::Key::Enter);
  app().RunFor(120);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("cannot be the name of a pack"), std::string::npos);
  EXPECT_EQ(app().Find("frmPackName"), nullptr);
  const fs::path pack = root / "player/caves/mine";
  EXPECT_EQ(ReadAll((pack / "m2.lvl").string()), FormatLevel(Cave()));
  EXPECT_EQ(ReadAll((pack / "pack.txt").string()), "mine\nAnn\n");
  EXPECT_EQ(Session().Path, (pack / "m2.lvl").string());
  EXPECT_FALSE(fs::exists(root / "player/escape"));
  EXPECT_FALSE(fs::exists(root / "player/caves/../escape"));
}

// By keyboard alone: Ctrl+S on a new cave asks for the pack; Down and Tab
// reach the author; a name with a blank is refused with the rule and the
// focus goes back to it; the hint quotes the name.
TEST_F(EditorWindowTest, SaveAsPackByKeyboardAlone) {
  Open();
  // Every key is on the script before the box opens: its loop runs them all.
  script.CtrlKey(10, plat::Key::S);
  script.Type(20, "my pack");
  Key(30, plat::Key::Down);
  script.Type(40, "Ann");
  Key(50, plat::Key::Enter);  // refused: the box stays, the focus back on the name
  for (int i = 0; i < 7; ++i) script.KeyDown(72 + i, plat::Key::Backspace);
  script.Type(80, "my-pack");
  Key(90, plat::Key::Tab);
  Key(100, plat::Key::Tab);  // Cancel
  Key(110, plat::Key::Tab);  // Save
  Key(120, plat::Key::Enter);
  app().RunFor(140);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("letters, digits, - and _"), std::string::npos) << messages[0].text;
  EXPECT_FALSE(fs::exists(root / "player/caves/my pack"));
  EXPECT_EQ(app().Find("frmPackName"), nullptr);
  EXPECT_EQ(ReadAll((root / "player/caves/my-pack/pack.txt").string()), "my-pack\nAnn\n");
  EXPECT_NE(Session().Status.find("quarrow --caves 'my-pack'"), std::string::npos) << Session().Status;
  EXPECT_EQ(Editor()->Item("lblStatus")->Caption(), Session().Status);
}

TEST_F(EditorWindowTest, UnsavedChangesWarnOnceThenClose) {
  Open();
  ClickCell(10, 4, 4);
  script.Close(20, "frmEditor");
  app().RunFor(30);
  ASSERT_NE(Editor(), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("not saved"), std::string::npos);
  script.Close(40, "frmEditor");
  app().RunFor(50);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_TRUE(app().Ended());
}

TEST_F(EditorWindowTest, TryItComesBackWhenItsWindowCloses) {
  Open();
  ClickTool(10, Tool::Ruby);
  ClickCell(20, 10, 5);
  app().RunFor(30);
  const LevelData before = Cave();
  script.KeyDown(40, plat::Key::F5);
  app().RunFor(60);
  ASSERT_NE(app().Find("frmGame"), nullptr);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Game().LevelName, "New Cave");
  EXPECT_EQ(Game().GemsInLevel, 1);
  EXPECT_EQ(Game().TimeLeft, 300);  // "Normal"
  const std::string tryFolder = Session().TryFolder;
  EXPECT_TRUE(fs::exists(tryFolder + "/m1.lvl"));
  script.Close(500, "frmGame");
  app().RunFor(600);
  EXPECT_EQ(app().Find("frmGame"), nullptr);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(Cave() == before);
  EXPECT_TRUE(packs::ActiveCaves().Folder.empty());
  EXPECT_FALSE(fs::exists(tryFolder));
  EXPECT_FALSE(app().Ended());
}

// The editor goes away behind the game it started; the game's play field
// must still show the cave, not stay black.
TEST_F(EditorWindowTest, TryItDrawsTheCave) {
  Open();
  ClickTool(10, Tool::Ruby);
  ClickCell(20, 10, 5);
  script.KeyDown(40, plat::Key::F5);
  app().RunFor(400);
  auto* game = app().Find<frmGame>("frmGame");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(Editor(), nullptr);
  const plat::Surface& field = game->Arena().Picture();
  auto black = [&field](int c, int r) {
    int n = 0;
    for (int y = 0; y < kCellPx; ++y)
      for (int x = 0; x < kCellPx; ++x)
        if (field.Pixel((c - 1) * kCellPx + x, (r - 1) * kCellPx + y) == plat::Color{0, 0, 0}) ++n;
    return n;
  };
  // The wall ring, the open floor and the ruby are drawn, each its own.
  EXPECT_LT(black(1, 1), kCellPx * kCellPx / 2);
  EXPECT_LT(black(5, 9), kCellPx * kCellPx / 2);
  int differs = 0;
  for (int y = 0; y < kCellPx; ++y)
    for (int x = 0; x < kCellPx; ++x)
      if (!(field.Pixel(9 * kCellPx + x, 4 * kCellPx + y) == field.Pixel(11 * kCellPx + x, 4 * kCellPx + y))) ++differs;
  EXPECT_GT(differs, 50);  // the ruby's cell against the floor two cells on
  // What the window shows is that picture too.
  game->Render();
  const plat::Surface& shown = game->Canvas();
  EXPECT_EQ(shown.Pixel(5 * kCellPx + 7, 2 + 9 * kCellPx + 7), field.Pixel(5 * kCellPx + 7, 9 * kCellPx + 7));
}

TEST_F(EditorWindowTest, TryItOnHardComesBackWithoutAScore) {
  Open();
  script.Click(10, "frmEditor", "lblHard");
  for (int i = 0; i < 30; ++i) script.Click(20 + i, "frmEditor", "cmdLessTime");  // down to 50: 10 on "Hard"
  app().RunFor(60);
  EXPECT_EQ(Cave().LevelTime, kMinTime);
  const LevelData before = Cave();
  script.KeyDown(70, plat::Key::F5);
  app().RunFor(100);
  ASSERT_NE(app().Find("frmGame"), nullptr);
  EXPECT_EQ(Game().TimeLeft, 10);
  // Three lives run out on the clock.
  EXPECT_TRUE(app().RunUntil([this] { return Editor() != nullptr; }, 60000));
  EXPECT_EQ(app().Find("frmGame"), nullptr);
  EXPECT_EQ(app().Find("frmInitials"), nullptr);
  EXPECT_TRUE(Cave() == before);
  EXPECT_FALSE(fs::exists(root / "data/1.sco"));
  EXPECT_FALSE(fs::exists(root / "player/1.sco"));
}

}  // namespace
}  // namespace quarrow::editor

namespace quarrow::editor {
namespace {

// From the menu's Caves screen to the editor and back: a new pack, its
// caves one after another, and the screen again when the editor closes.
class CavesEditorTest : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    frontend::InstallScreens();
    InstallEditorDoor();
  }
  void TearDown() override {
    probes.clear();
    frontend::Editor() = frontend::EditorDoor{};
    EditorWindowTest::TearDown();
  }
  std::vector<std::unique_ptr<plat::Timer>> probes;
  // Runs the loop up to the given time of the manual clock.
  void RunTo(int64_t ms) { app().RunFor(std::max<int64_t>(0, ms - app().NowMs())); }
  // Runs fn once at the given time of the manual clock, inside whatever loop runs then.
  void At(int64_t ms, std::function<void()> fn) {
    auto self = std::make_shared<plat::Timer*>(nullptr);
    auto timer = std::make_unique<plat::Timer>(nullptr, static_cast<int>(ms - app().NowMs()), true, [self, fn] {
      (*self)->SetEnabled(false);
      fn();
    });
    *self = timer.get();
    probes.push_back(std::move(timer));
  }
  std::string Caption(const std::string& name) {
    frmEditor* e = Editor();
    plat::Label* l = e ? e->Item(name) : nullptr;
    return l ? l->Caption() : "<none>";
  }
  // What the pack name box says, from the window's caption to its buttons.
  std::vector<std::string> PackBoxWords() {
    plat::Form* box = app().Find("frmPackName");
    if (!box) return {"<no box>"};
    std::vector<std::string> words{box->Caption()};
    for (const auto& [name, index] : std::vector<std::pair<std::string, int>>{
             {"lblTitle", -1}, {"lblNote", -1}, {"Label3", -1}, {"Label5", -1}, {"Label4", -1}, {"Label1", 0}, {"Label1", 1}}) {
      const auto* l = dynamic_cast<plat::Label*>(box->Find(name, index));
      const auto* b = dynamic_cast<plat::CommandButton*>(box->Find(name, index));
      words.push_back(l ? l->Caption() : b ? b->Caption() : "<none>");
    }
    return words;
  }
};

// The one pack name box says what each way to it does: "New Pack" on the
// Caves screen makes a pack, "Save as pack" in the editor saves the cave.
TEST_F(CavesEditorTest, NewPackBoxSaysMake) {
  app().Load<frontend::frmMain>().Show();
  Key(10, plat::Key::C);
  script.Click(20, "frmCaves", "imgButton", 1);
  std::vector<std::string> words;
  At(30, [&] { words = PackBoxWords(); });
  Key(40, plat::Key::Escape);
  RunTo(60);
  EXPECT_EQ(words, (std::vector<std::string>{"New Pack", "New Pack", "<none>", "Name",
                                             "It names the pack's folder: letters, digits, - and _ (no blanks), up to 40",
                                             "Author", "Make", "Cancel"}));
  EXPECT_EQ(app().Find("frmPackName"), nullptr);
  EXPECT_NE(app().Find("frmCaves"), nullptr);
}

TEST_F(CavesEditorTest, SaveAsPackBoxSaysSave) {
  Open();
  script.Click(10, "frmEditor", "cmdMoreNumber");  // cave 2
  script.Click(20, "frmEditor", "cmdPack");
  std::vector<std::string> words;
  At(30, [&] { words = PackBoxWords(); });
  Key(40, plat::Key::Escape);
  RunTo(60);
  EXPECT_EQ(words, (std::vector<std::string>{
                       "Save as pack", "Save as pack",
                       "The cave is saved as cave 2 (its number) of the pack, in " + files::CavesFolder() + "/",
                       "Pack name", "A new pack's name: letters, digits, - and _ (no blanks), up to 40", "Author",
                       "Save", "Cancel"}));
  EXPECT_EQ(app().Find("frmPackName"), nullptr);
  EXPECT_FALSE(fs::exists(root / "player/caves"));
}

TEST_F(CavesEditorTest, NewPackEditedThenBackToCaves) {
  app().Load<frontend::frmMain>().Show();
  Key(10, plat::Key::C);
  script.Click(20, "frmCaves", "imgButton", 1);
  script.Type(30, "mine");
  Key(40, plat::Key::Tab);
  script.Type(50, "Ann");
  Key(60, plat::Key::Enter);
  RunTo(80);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(app().Find("frmMain"), nullptr);
  const fs::path pack = root / "player/caves/mine";
  EXPECT_EQ(ReadAll((pack / "pack.txt").string()), "mine\nAnn\n");
  EXPECT_EQ(ReadAll((pack / "m1.lvl").string()), FormatLevel(NewCave()));
  EXPECT_EQ(Caption("lblPackCave"), "Cave 1 of 1");
  EXPECT_EQ(Editor()->Caption(), "Quarrow cave editor - mine: cave 1 of 1");

  // A second cave, saved at once; then back to the first, changed and saved.
  script.Click(100, "frmEditor", "cmdNewCave");
  RunTo(110);
  EXPECT_EQ(Caption("lblPackCave"), "Cave 2 of 2");
  LevelData second = NewCave();
  second.LevelNumber = 2;
  EXPECT_EQ(ReadAll((pack / "m2.lvl").string()), FormatLevel(second));
  script.CtrlKey(120, plat::Key::PageUp);
  ClickTool(130, Tool::Ruby);
  ClickCell(140, 10, 5);
  script.CtrlKey(150, plat::Key::S);
  RunTo(160);
  EXPECT_EQ(Caption("lblPackCave"), "Cave 1 of 2");
  LevelData back;
  std::string error;
  ASSERT_TRUE(ReadLevelFile((pack / "m1.lvl").string(), back, error)) << error;
  EXPECT_EQ(back.Gems(10, 5), kRuby);

  // Unsaved changes: the first step to another cave warns, the second goes.
  ClickCell(200, 11, 5);
  script.Click(210, "frmEditor", "cmdNextCave");
  RunTo(220);
  EXPECT_EQ(Caption("lblPackCave"), "Cave 1 of 2");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("not saved"), std::string::npos);
  script.Click(230, "frmEditor", "cmdNextCave");
  RunTo(240);
  EXPECT_EQ(Caption("lblPackCave"), "Cave 2 of 2");
  ASSERT_TRUE(ReadLevelFile((pack / "m1.lvl").string(), back, error)) << error;
  EXPECT_EQ(back.Gems(11, 5), 0);

  // Closed, the editor leaves the menu with the Caves screen on the pack.
  int selected = -1;
  std::vector<std::string> rows;
  script.Close(300, "frmEditor");
  At(320, [&] {
    auto* caves = app().Find<frontend::frmCaves>("frmCaves");
    if (!caves) return;
    selected = caves->Selected();
    for (const auto& e : caves->Entries()) rows.push_back(e.Name);
  });
  Key(330, plat::Key::Escape);
  RunTo(400);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_FALSE(app().Ended());
  ASSERT_NE(app().Find("frmMain"), nullptr);
  EXPECT_EQ(rows, (std::vector<std::string>{"Quarrow's own caves", "mine"}));
  EXPECT_EQ(selected, 1);
}

TEST_F(CavesEditorTest, EditOpensTheChosenPacksFirstCave) {
  LevelData one = NewCave(), two = NewCave();
  one.LevelName = "Pack One";
  two.LevelName = "Pack Two";
  two.LevelNumber = 2;
  WriteAll((root / "player/caves/deep/m1.lvl").string(), FormatLevel(one));
  WriteAll((root / "player/caves/deep/m2.lvl").string(), FormatLevel(two));
  app().Load<frontend::frmMain>().Show();
  Key(10, plat::Key::C);
  Key(20, plat::Key::Down);
  script.Click(30, "frmCaves", "imgButton", 2);
  RunTo(50);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Cave().LevelName, "Pack One");
  EXPECT_EQ(Caption("lblPackCave"), "Cave 1 of 2");
  // A pack's keys are named with the others.
  EXPECT_NE(Caption("lblKeys").find("Ctrl+Page Up, Page Down: other caves"), std::string::npos);
  EXPECT_NE(Caption("lblKeys").find("Ctrl+N: a new cave"), std::string::npos);
  script.CtrlKey(60, plat::Key::PageDown);
  RunTo(70);
  EXPECT_EQ(Cave().LevelName, "Pack Two");
  EXPECT_EQ(Session().Path, (root / "player/caves/deep/m2.lvl").string());
}

}  // namespace
}  // namespace quarrow::editor
