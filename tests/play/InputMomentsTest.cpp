// A key or a click belongs to the moment and the window it happened in: what
// play sees of keys pressed before the game window loaded, in the help, in a
// message box, around a level change; what happens when the window goes in
// the middle of a nested loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/MuSol.h"
#include "game/GameState.h"
#include "platform/ui/App.h"
#include "platform/sound/Sound.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "tests/play/GameWindowFixture.h"

using namespace quarrow;
using quarrow::test::LevelSpec;
using plat::Key;

namespace {

using InputMomentTest = test::GameWindowFixture;

// A plain window standing for another screen (the menu, a message box).
struct Other : plat::Form {
  explicit Other(const std::string& name) : plat::Form(name, 200, 100) {}
};

// What play shows some time after the keys: how far Tamrek walked and
// whether he took a swig.
struct Seen {
  int cellsRight = 0;
  bool swig = false;
};

TEST_F(InputMomentTest, AKeyCountsOnlyWhereAndWhenPressed) {
  Level("m1", LevelSpec{});
  Level("m2", LevelSpec{});
  // A help screen that stays open until the script closes it.
  Screens().showHelp = [this] { app().Load<Other>("frmHelp").ShowModal(); };
  struct Case {
    const char* moment;
    // t is the game's first input tick; portalAt, when set, the moment the
    // portal opens under Tamrek (the next movement tick changes the cave).
    std::function<void(plat::Script& script, int64_t t, int64_t& portalAt)> keys;
    Seen seen;
  };
  const Case cases[] = {
      {"Space and Right tapped between two input ticks",
       [](plat::Script& script, int64_t t, int64_t&) {
         script.Hold(Key::Space, t + 3, t + 8);
         script.Hold(Key::Right, t + 3, t + 8);
       },
       {1, true}},
      {"Space and Right tapped while the help is open",
       [](plat::Script& script, int64_t t, int64_t&) {
         script.Hold(Key::F1, t, t + 5);
         script.Hold(Key::Space, t + 100, t + 110);
         script.Hold(Key::Right, t + 120, t + 130);
         script.Close(t + 300, "frmHelp");
       },
       {0, false}},
      {"Right pressed in the help and still held when it closes",
       [](plat::Script& script, int64_t t, int64_t&) {
         script.Hold(Key::F1, t, t + 5);
         script.Hold(Key::Right, t + 120, t + 330);
         script.Close(t + 300, "frmHelp");
       },
       {0, false}},
      {"Space, Right, Right, Space sent to the game window under the help",
       [](plat::Script& script, int64_t t, int64_t&) {
         script.Hold(Key::F1, t, t + 5);
         script.HoldIn("frmGame", Key::Space, t + 100, t + 110);
         script.HoldIn("frmGame", Key::Right, t + 120, t + 130);
         script.HoldIn("frmGame", Key::Right, t + 140, t + 150);
         script.HoldIn("frmGame", Key::Space, t + 160, t + 170);
         script.Close(t + 300, "frmHelp");
       },
       {0, false}},
      {"Right sent to the game window under the help, held after it closes",
       [](plat::Script& script, int64_t t, int64_t&) {
         script.Hold(Key::F1, t, t + 5);
         script.HoldIn("frmGame", Key::Right, t + 120, t + 330);
         script.Close(t + 300, "frmHelp");
       },
       {0, false}},

      {"Space and Right tapped in the window the game was started from",
       [](plat::Script& script, int64_t t, int64_t&) {
         script.Hold(Key::Space, t - 40, t - 35);
         script.Hold(Key::Right, t - 30, t - 25);
       },
       {0, false}},
      {"Right tapped just before the portal took Tamrek to the next cave",
       [](plat::Script& script, int64_t t, int64_t& portalAt) {
         script.Hold(Key::Right, t + 21, t + 22);
         portalAt = t + 22;
       },
       {0, false}},
      {"Right held through the level change",
       [](plat::Script& script, int64_t t, int64_t& portalAt) {
         script.Hold(Key::Right, t + 21, t + 200);
         portalAt = t + 22;
       },
       {1, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    app().Reset();
    SeedRandom(7);
    // The window the game is started from: the menu.
    auto& menu = app().Load<Other>("frmMain");
    menu.Show();
    const int64_t start = app().NowMs() + 50;
    int64_t portalAt = -1;
    c.keys(script, start + 20, portalAt);
    app().RunFor(start - app().NowMs());
    menu.Unload();
    ShowGameWindow();
    ASSERT_NE(Window(), nullptr);
    Game().AleCount = 1;
    if (portalAt >= 0) {
      app().RunFor(portalAt - app().NowMs());
      GameState& s = Game();
      s.PortalShown = kTrue;
      s.PortalX = s.PlayerX;
      s.PortalY = s.PlayerY;
    }
    app().RunFor(1000);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Game().LevelIndex, portalAt >= 0 ? 2 : 1);
    EXPECT_EQ(Game().PlayerY, 320);
    EXPECT_EQ(Game().PlayerX, 288 + 32 * c.seen.cellsRight);
    EXPECT_EQ(Game().AleTimer > 0, c.seen.swig);
  }
}

TEST_F(InputMomentTest, NoTickRunsUnderAMessageBoxOfTheLoad) {
  LevelSpec level;
  level.Trolls = {{64, 64, 4}};
  Level("m1", level);
  // The sound device's message box runs a loop of its own, as the real one does.
  uint64_t ticksUnderTheBox = 0;
  int16_t trollX = -1;
  app().messageBoxHook = [&](const std::string&, const std::string&) {
    frmGame* g = Window();
    ASSERT_NE(g, nullptr);
    const uint64_t before = g->HiResTimer(2).Ticks() + g->HiResTimer(3).Ticks() + g->HiResTimer(1).Ticks();
    app().RunFor(1000);
    ticksUnderTheBox = g->HiResTimer(2).Ticks() + g->HiResTimer(3).Ticks() + g->HiResTimer(1).Ticks() - before;
    trollX = Game().Trolls.empty() ? -1 : Game().Trolls[0].X;
  };
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  plat::SoundDevice::Close();
  ShowGameWindow();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(ticksUnderTheBox, 0u);
  EXPECT_EQ(trollX, 64);
  frmGame* g = Window();
  ASSERT_NE(g, nullptr);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(g->HiResTimer(n).Enabled()) << n;
  app().RunFor(100);
  EXPECT_GT(g->HiResTimer(2).Ticks(), 0u);  // once loaded, it plays
}

TEST_F(InputMomentTest, ClosedInLevelChangeLoadsNoNextCave) {
  Level("m1", LevelSpec{});
  Level("m2", LevelSpec{});
  ShowGameWindow();
  app().RunFor(100);
  // The close is waiting among the messages the level change lets run.
  auto standIn = Screens().showLoading;
  Screens().showLoading = [&] {
    standIn();
    script.Close(app().NowMs(), "frmGame");
  };
  GameState& s = Game();
  s.PortalShown = kTrue;
  s.PortalX = s.PlayerX;
  s.PortalY = s.PlayerY;
  MuSol().ClearPlayed();
  app().RunFor(500);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(s.LevelIndex, 1);
  EXPECT_FALSE(MuSol().Ready());  // no sounds of the next cave under the menu
  EXPECT_EQ(MuSol().Played(), std::vector<int16_t>{3});  // the portal's own sound, before the change
  EXPECT_EQ(app().Find("frmLoading"), nullptr);
}

TEST_F(InputMomentTest, AWindowDestroyedFromOutsideIsClosed) {
  LevelSpec level;
  level.LevelTime = level.TimeLeft = "100";
  Level("m1", level);
  enum class Gone { Help, GameUnderHelp, GameInPlay };
  const struct Case {
    Gone gone;
    bool playing;  // the game goes on, unpaused
  } cases[] = {{Gone::Help, true}, {Gone::GameUnderHelp, false}, {Gone::GameInPlay, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.gone));
    app().Reset();
    menus = 0;
    ShowGameWindow();
    ASSERT_NE(Window(), nullptr);
    const int64_t t = app().NowMs();
    if (c.gone != Gone::GameInPlay) script.Hold(Key::F1, t + 10, t + 15);
    // The window's close box closes the screen on top; a quit from the
    // desktop ends the game under the help as well.
    if (c.gone == Gone::GameUnderHelp) script.Quit(t + 200);
    else script.CloseWindow(t + 200);
    app().RunFor(250);
    const int32_t clock = Game().TimeLeft;
    app().RunFor(1000);
    EXPECT_EQ(app().Find("frmHelp"), nullptr);
    if (c.playing) {
      ASSERT_NE(Window(), nullptr);
      EXPECT_LT(Game().TimeLeft, clock);  // the pause ended
      EXPECT_EQ(menus, 0);
    } else {
      EXPECT_EQ(Window(), nullptr);
      EXPECT_EQ(menus, 1);
      EXPECT_FALSE(MuSol().Ready());
    }
  }
}

}  // namespace
