// The game window on real forms under the manual clock: its load, its timers,
// keys walking Tamrek on the play field, the pause, closing, and bad files.
// Pictures and sounds are the ones the asset program wrote for the build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "game/GameState.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "play/Screens.h"
#include "play/Version.h"
#include "play/KeyBindings.h"
#include "play/frmGame.h"
#include "tests/game/TestLevels.h"
#include "tests/play/GameWindowFixture.h"
#include "tests/support/Headless.h"

using namespace quarrow;
using quarrow::test::LevelSpec;

namespace {

namespace fs = std::filesystem;

using GameWindowTest = test::GameWindowFixture;

// Level one comes from the data/m1.lvl the fixture wrote. The first label shows the cave's title
// followed by " - 1". Timers 1 to 3 run from the start while timer 4 waits, and the first sound
// played is number 0.
TEST_F(GameWindowTest, LoadStartsLevelOneLabelsTimersMusic) {
  LevelSpec level;
  level.Title = "First Steps";
  Level("m1", level);
  ShowGameWindow();
  // Any message the window raised while loading counts as a failure, with its title and text.
  for (auto& m : messages) ADD_FAILURE() << m.title << ": " << m.text;
  frmGame* g = Window();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Caption(), ProgramCaption());
  EXPECT_EQ(g->lblInfo(0).Caption(), "First Steps - 1");
  EXPECT_EQ(g->lblInfo(1).Caption(), "0");
  EXPECT_EQ(g->lblInfo(2).Caption(), "300");
  EXPECT_EQ(g->lblInfo(4).Caption(), "3");
  for (int i : {5, 6, 7, 8}) EXPECT_EQ(g->lblInfo(i).Caption(), "0");
  EXPECT_TRUE(g->HiResTimer(1).Enabled());
  EXPECT_TRUE(g->HiResTimer(2).Enabled());
  EXPECT_TRUE(g->HiResTimer(3).Enabled());
  EXPECT_FALSE(g->HiResTimer(4).Enabled());
  ASSERT_FALSE(MuSol().Played().empty());
  EXPECT_EQ(MuSol().Played().front(), 0);
}

// The panel's last line names the way out that is there: the close box in a
// window while Esc is the leave key; the leave key in fullscreen, where there
// is no close box, and wherever the player chose another.
TEST_F(GameWindowTest, ThePanelNamesTheWayOutThatIsThere) {
  Level("m1", LevelSpec{});
  const KeyBindings saved = Bindings();
  // This finds the window again on each call, so after the reset it reads the new window's Label2.
  auto exit = [this] { return dynamic_cast<plat::Label*>(Window()->Find("Label2", 0))->Caption(); };
  ShowGameWindow();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(exit(), "Click 'X' (upper right hand corner) to Exit Game");
  Window()->SetFullscreen(true);
  EXPECT_EQ(exit(), "Press Esc to Exit Game");
  Window()->SetFullscreen(false);
  EXPECT_EQ(exit(), "Click 'X' (upper right hand corner) to Exit Game");
  // Reset closes the window, so the next ShowGameWindow builds one that reads the changed Leave
  // key.
  app().Reset();
  SetKey(Bindings(), PlayAction::Leave, KeyChord{plat::Key::RightShift});
  ShowGameWindow();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(exit(), "Press Right Shift to Exit Game");
  Window()->SetFullscreen(true);
  EXPECT_EQ(exit(), "Press Right Shift to Exit Game");
  // The bindings are shared by the whole test program, so the saved keys are put back at the end.
  Bindings() = saved;
}

TEST_F(GameWindowTest, ArrowKeyWalksTamrekOneCell) {
  Level("m1", LevelSpec{});
  ShowGameWindow();
  ASSERT_NE(Window(), nullptr);
  script.Hold(plat::Key::Right, 10, 30);  // released long before the move ends
  app().RunFor(30);
  // The picture at 30 ms is the base for the comparison after the walk.
  const plat::Surface before = Window()->Arena().Picture().Copy();
  app().RunFor(400);
  // A cell is 32 pixels: Tamrek starts at (288, 320) and ends one cell to the right. The pixel
  // count spans both cells, x 288 to 351 on rows 320 to 351.
  EXPECT_EQ(Game().PlayerX, 288 + 32);
  EXPECT_EQ(Game().PlayerY, 320);
  const plat::Surface& after = Window()->Arena().Picture();
  int changed = 0;
  for (int y = 320; y < 352; ++y)
    for (int x = 288; x < 352; ++x)
      if (!(before.Pixel(x, y) == after.Pixel(x, y))) ++changed;
  EXPECT_GT(changed, 100);
}

TEST_F(GameWindowTest, HelpPausesTheClockUntilItCloses) {
  LevelSpec level;
  level.LevelTime = level.TimeLeft = "100";
  Level("m1", level);
  // Help runs its own loop inside the tick; look at the game from there.
  int64_t openedAt = -1, closedAt = -1;
  int32_t timeAtOpen = 0, timeAtClose = 0;
  bool timersOff = false;
  auto standIn = Screens().showHelp;
  // This wraps the fixture's own help. It records the clock, the time left and timers 1 to 3
  // before calling it, and the clock and time left after it returns, which is when the script
  // closes frmHelp at 5000 ms.
  Screens().showHelp = [&] {
    openedAt = app().NowMs();
    timeAtOpen = Game().TimeLeft;
    frmGame* g = Window();
    timersOff = g && !g->HiResTimer(1).Enabled() && !g->HiResTimer(2).Enabled() && !g->HiResTimer(3).Enabled();
    standIn();
    closedAt = app().NowMs();
    timeAtClose = Game().TimeLeft;
  };
  ShowGameWindow();
  script.Hold(plat::Key::F1, 1000, 1010);
  script.Close(5000, "frmHelp");
  app().RunFor(5500);
  EXPECT_EQ(openedAt, 1000);
  EXPECT_EQ(closedAt, 5000);
  EXPECT_TRUE(timersOff);
  EXPECT_LT(timeAtOpen, 100);
  // Equal time left at opening and closing shows the level clock did not count the four seconds
  // spent in help.
  EXPECT_EQ(timeAtClose, timeAtOpen);
  EXPECT_EQ(app().Find("frmHelp"), nullptr);
  EXPECT_LT(Game().TimeLeft, timeAtClose);  // running again
}

TEST_F(GameWindowTest, ClosingStopsEverythingShowsMenu) {
  Level("m1", LevelSpec{});
  ShowGameWindow();
  // The script closes the window at 500 ms. The menu hook, counted by the fixture, must fire once,
  // the game must not be won, and the audio must no longer be ready.
  script.Close(500, "frmGame");
  app().RunFor(600);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(Game().GameWon, 0);
  EXPECT_FALSE(MuSol().Ready());
}

TEST_F(GameWindowTest, BrokenLevelIsOneMessageThenMenu) {
  // The level file stops after five lines, so loading it fails, and the one message must name
  // m1.lvl.
  std::ofstream(root / "data" / "m1.lvl") << "Broken Cave\n1\nhall.mid\n1\n300\n";
  ShowGameWindow();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("m1.lvl"), std::string::npos) << messages[0].text;
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(menus, 1);
  // Running on shows that no second message follows once the menu is back.
  app().RunFor(200);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(GameWindowTest, MissingPictureOneMessageThenMenu) {
  // Removing the symlink leaves the build's gfx folder untouched. The new real folder gets a copy
  // of every picture except portal3.bmp.
  fs::remove(root / "gfx");
  fs::create_directory(root / "gfx");
  for (const auto& e : fs::directory_iterator(fs::path(bin) / "gfx"))
    if (e.path().filename() != "portal3.bmp") fs::copy_file(e.path(), root / "gfx" / e.path().filename());
  Level("m1", LevelSpec{});
  ShowGameWindow();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("portal3.bmp"), std::string::npos) << messages[0].text;
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(menus, 1);
}

TEST_F(GameWindowTest, LastLifeLostToClockEndsInInitials) {
  LevelSpec level;
  // With no time on the clock, the last life is lost. The wrapped prompt then records no lives
  // left, all four timers off, and sound 15 as the last one played.
  level.LevelTime = level.TimeLeft = "0";
  Level("m1", level);
  bool prompted = false, timersOff = false;
  int16_t lives = -1, lastSound = -1;
  auto standIn = Screens().showInitials;
  Screens().showInitials = [&] {
    prompted = true;
    lives = Game().Lives;
    lastSound = MuSol().Played().empty() ? -1 : MuSol().Played().back();
    frmGame* g = Window();
    timersOff = g != nullptr;
    for (int n = 1; n <= 4 && g; ++n) timersOff = timersOff && !g->HiResTimer(n).Enabled();
    standIn();
  };
  ShowGameWindow();
  // The script closes the prompt at 3000 ms, within the run, so the wrapped call returns.
  script.Close(3000, "frmInitials");
  app().RunFor(4000);
  EXPECT_TRUE(prompted);
  EXPECT_EQ(lives, 0);
  EXPECT_TRUE(timersOff);
  EXPECT_EQ(lastSound, 15);
  EXPECT_EQ(Window(), nullptr);  // the prompt closed the game
  EXPECT_EQ(menus, 1);
}

}  // namespace
