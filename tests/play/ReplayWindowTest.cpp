// Replays in the game window under the manual clock: a game played with
// keys (and a machine that stalls now and then) is recorded; checked
// headless it ends in the very state the window ended in, and watched in
// the window it ends there too, at any speed.
#include <gtest/gtest.h>

#include <optional>

#include "audio/MuSolVar.h"
#include "game/GameState.h"
#include "platform/ui/App.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "replay/Check.h"
#include "tests/game/TestLevels.h"
#include "tests/play/GameWindowFixture.h"

using namespace quarrow;
using quarrow::test::LevelSpec;
using quarrow::test::Put;

namespace {

class ReplayWindowTest : public test::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    LevelSpec l;
    l.LevelTime = "12";
    l.TimeLeft = "12";
    l.Trolls = {{96, 96, 4}};
    l.Rogues = {{448, 448, 1}};
    // Two gems on Tamrek's way right: the key gem shows up, and showing it
    // sets its first frame.
    Put(l.Gems, 11, 11, '2');
    Put(l.Gems, 12, 11, '3');
    Put(l.Ale, 10, 12, '1');
    Level("m1", l);
    Screens().keepReplay = [this](const replay::Replay& r) { kept.push_back(r); };
    Screens().replayEnded = [this](const replay::Replay&, const replay::Result& now) { watched = now; };
    // No prompt: the game window simply closes at the end of a game.
    Screens().showInitials = [] {
      if (auto* g = plat::App::Get().Find("frmGame")) g->Unload();
    };
  }

  // Plays a game from now with a hand on the keys; returns when it is over.
  void PlayWithKeys(bool stalls) {
    const int64_t t = app().NowMs();
    script.Hold(plat::Key::Right, t + 100, t + 700);
    script.Hold(plat::Key::Space, t + 720, t + 730);  // a tap shorter than a tick
    script.Hold(plat::Key::Up, t + 900, t + 1500);
    script.Hold(plat::Key::F1, t + 1600, t + 1610);  // the help, closed by a key a while later
    script.KeyDown(t + 4000, plat::Key::Enter);
    script.Hold(plat::Key::Left, t + 4100, t + 6000);
    script.Hold(plat::Key::Down, t + 5000, t + 5300);
    // A slow machine: now and then the loop is held up for a while.
    std::optional<plat::Timer> stall;
    if (stalls) stall.emplace(nullptr, 370, true, [this] { clock.Advance(170); });
    ShowGameWindow();
    app().RunUntil([this] { return Window() == nullptr; }, 120000);
  }

  std::vector<replay::Replay> kept;
  std::optional<replay::Result> watched;
};

TEST_F(ReplayWindowTest, WindowGameChecksAndPlaysBackToItsEnd) {
  for (bool stalls : {false, true}) {
    kept.clear();
    MuSolVar::Difficulty = 1;
    PlayWithKeys(stalls);
    ASSERT_EQ(Window(), nullptr) << "stalls " << stalls << " lives " << Game().Lives << " time " << Game().TimeLeft
                                 << " help " << (app().Find("frmHelp") != nullptr);
    ASSERT_EQ(kept.size(), 1u);
    const replay::Replay r = kept[0];
    EXPECT_EQ(r.ending, replay::Ending::Over);
    EXPECT_EQ(r.result, replay::ResultOf(Game(), r.result.ticks)) << "stalls " << stalls;
    EXPECT_GE(r.keys.size(), 6u);
    EXPECT_EQ(Game().KeyGemTaken == kTrue || Game().KeyGemShown == kTrue, true);

    replay::Result checked;
    std::string error;
    ASSERT_TRUE(replay::Check(r, (root / "data").string(), checked, error)) << error;
    EXPECT_EQ(replay::ResultLine(checked), replay::ResultLine(r.result)) << "stalls " << stalls;

    // Watched in the window, at 1x, 2x and 4x.
    for (plat::Key faster : {plat::Key::None, plat::Key::Plus}) {
      watched.reset();
      MuSolVar::Difficulty = 0;  // the player's own: the replay brings its own and gives this back
      const int64_t t = app().NowMs();
      if (faster == plat::Key::Plus) {
        script.KeyDown(t + 500, plat::Key::Plus);
        script.KeyDown(t + 900, plat::Key::Plus);
        script.KeyDown(t + 1300, plat::Key::Plus);  // 4x is the most
      }
      WatchReplay(r, "");
      ASSERT_TRUE(watched.has_value());
      EXPECT_EQ(replay::ResultLine(*watched), replay::ResultLine(r.result));
      EXPECT_EQ(MuSolVar::Difficulty, 0);
      EXPECT_EQ(Window(), nullptr);
      EXPECT_EQ(kept.size(), 1u);  // watching records nothing
      EXPECT_EQ(menus, 1);         // the table, not the menu, comes back after a replay
      if (faster == plat::Key::Plus) {
        EXPECT_LT(app().NowMs() - t, static_cast<int64_t>(r.result.ticks) * 20 / 2);
      }
    }
    menus = 0;
  }
  for (auto& m : messages) ADD_FAILURE() << m.text;
}

TEST_F(ReplayWindowTest, EscStopsSpeedKeysGoFrom1xTo4x) {
  PlayWithKeys(false);
  ASSERT_EQ(kept.size(), 1u);
  std::vector<int> speeds;
  std::vector<std::string> captions;
  std::string hints[2];
  plat::Timer probe(nullptr, 100, true, [&] {
    if (auto* g = Window()) {
      // The panel says what the replay's keys do; there is no help in it.
      for (int i = 0; i < 2; ++i)
        if (auto* hint = dynamic_cast<plat::Label*>(g->Find("Label2", i))) hints[i] = hint->Caption();
      if (speeds.empty() || speeds.back() != g->Speed()) {
        speeds.push_back(g->Speed());
        captions.push_back(g->Caption());
      }
    }
  });
  const int64_t t = app().NowMs();
  script.KeyDown(t + 250, plat::Key::Plus);
  script.KeyDown(t + 450, plat::Key::Plus);
  script.KeyDown(t + 650, plat::Key::Plus);
  script.KeyDown(t + 850, plat::Key::Minus);
  script.KeyDown(t + 1050, plat::Key::Minus);
  script.KeyDown(t + 1250, plat::Key::Minus);
  script.KeyDown(t + 1450, plat::Key::Escape);
  WatchReplay(kept[0], "");
  EXPECT_FALSE(watched.has_value());  // stopped before its end
  EXPECT_EQ(Window(), nullptr);
  EXPECT_LT(app().NowMs() - t, 1600);
  EXPECT_EQ(speeds, (std::vector<int>{1, 2, 4, 2, 1}));
  EXPECT_EQ(hints[1], "Press + or - to change the SPEED");
  EXPECT_EQ(hints[0], "Press Esc to STOP the replay");
  ASSERT_EQ(captions.size(), 5u);
  EXPECT_NE(captions[2].find("replay 4x"), std::string::npos) << captions[2];
  EXPECT_EQ(kept.size(), 1u);
}

TEST_F(ReplayWindowTest, AClosedGameIsKeptAndEndsWhereClosed) {
  // The help stays open until the game window goes.
  Screens().showHelp = [] { plat::App::Get().Load<plat::Form>("frmHelp", 200, 100).ShowModal(); };
  const struct Case {
    const char* how;
    bool inHelp;      // closed in the middle of the input tick that opened the help
    uint16_t closedIn;
  } cases[] = {{"by its close box", false, 0}, {"by a quit from the desktop while the help is open", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    kept.clear();
    watched.reset();
    const int64_t t = app().NowMs();
    script.Hold(plat::Key::Right, t + 100, t + 800);
    if (c.inHelp) {
      script.Hold(plat::Key::F1, t + 1000, t + 1010);
      script.Quit(t + 1234);
    } else {
      script.Close(t + 1234, "frmGame");
    }
    ShowGameWindow();
    app().RunUntil([this] { return Window() == nullptr; }, 5000);
    ASSERT_EQ(Window(), nullptr);
    EXPECT_EQ(app().Find("frmHelp"), nullptr);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].ending, replay::Ending::Closed);
    EXPECT_EQ(kept[0].closedIn, c.closedIn);
    EXPECT_NEAR(static_cast<double>(kept[0].result.ticks), (c.inHelp ? 1000.0 : 1234.0) / 20, 2);
    replay::Result checked;
    std::string error;
    ASSERT_TRUE(replay::Check(kept[0], (root / "data").string(), checked, error)) << error;
    EXPECT_EQ(checked, kept[0].result);
    // The quit ended the program; it is started again to watch the replay.
    if (c.inHelp) app().Reset();
    WatchReplay(kept[0], "");
    ASSERT_TRUE(watched.has_value());
    EXPECT_EQ(*watched, kept[0].result);
    EXPECT_EQ(Window(), nullptr);
  }
}

}  // namespace

namespace {

TEST_F(ReplayWindowTest, HeldClockStopsTimersKeepsOrder) {
  ShowGameWindow();
  ASSERT_NE(Window(), nullptr);
  app().RunFor(130);
  frmGame* g = Window();
  const uint64_t input = g->HiResTimer(3).Ticks(), moves = g->HiResTimer(2).Ticks();
  g->HoldClock(true);
  app().RunFor(1000);
  EXPECT_EQ(g->HiResTimer(3).Ticks(), input);
  EXPECT_EQ(g->HiResTimer(2).Ticks(), moves);
  g->HoldClock(false);
  app().RunFor(100);
  EXPECT_EQ(g->HiResTimer(3).Ticks(), input + 5);
  EXPECT_EQ(g->HiResTimer(2).Ticks(), moves + 5);
  EXPECT_EQ(g->HiResTimer(1).Ticks(), 2u);  // 100 ms of play before the hold and after it: two animation ticks
}

}  // namespace
