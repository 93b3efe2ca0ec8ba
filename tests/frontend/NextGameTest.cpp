// A game ends at any moment (left by the question in the middle of a move,
// a death, a swig or an animation, closed in the help or in the level
// change, won or lost): its replay checks to the very end it was kept at,
// and the next game of the run starts clean, with Tamrek standing still on
// his start cell.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/MuSolVar.h"
#include "game/GameState.h"
#include "game/packs/CavePack.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "replay/Check.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/game/TestLevels.h"

namespace frontend_test {
namespace {

using plat::Key;
using quarrow::GameState;
using quarrow::kTrue;
using quarrow::test::LevelSpec;
using quarrow::test::Put;

class NextGameTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    savedCaves_ = quarrow::packs::ActiveCaves();
    // The first state of a game: where its load has built it, before any tick.
    auto unload = quarrow::Screens().unloadLoading;
    quarrow::Screens().unloadLoading = [this, unload] {
      if (armed_ && app().Find("frmGame")) {
        firsts.push_back(quarrow::Game());
        armed_ = false;
      }
      if (unload) unload();
    };
    // A close that waits among the messages the level change lets run.
    auto loading = quarrow::Screens().showLoading;
    quarrow::Screens().showLoading = [this, loading] {
      if (loading) loading();
      if (closeInLevelChange && app().Find("frmGame")) {
        closedInLevelChange = true;
        script.Close(app().NowMs(), "frmGame");
      }
    };
    // The games' own seeds in a fixed order: a run that fails fails again.
    quarrow::frmGame::seedSource = [this] { return ++gameSeed; };
    auto keep = quarrow::Screens().keepReplay;
    quarrow::Screens().keepReplay = [this, keep](const quarrow::replay::Replay& r) {
      kept.push_back(r);
      if (keep) keep(r);
    };
  }
  void TearDown() override {
    quarrow::frmGame::seedSource = nullptr;
    quarrow::packs::ActiveCaves() = savedCaves_;
    FrontEndTest::TearDown();
  }

  void Press(Key k) {
    const int64_t t = app().NowMs() + 10;
    script.KeyDown(t, k);
    script.KeyUp(t + 5, k);
    app().RunFor(20);
  }
  // Start Game from the menu, where the focus opens.
  void StartFromTheMenu() {
    armed_ = true;
    Press(Key::Enter);
  }

  std::vector<GameState> firsts;
  std::vector<quarrow::replay::Replay> kept;
  bool closeInLevelChange = false;
  bool closedInLevelChange = false;
  uint64_t gameSeed = 0;

 private:
  quarrow::packs::CaveSet savedCaves_;
  bool armed_ = false;
};

// Open floor in a wall ring, no gem (the key gem shows at once), the menu's
// music, a clock long enough for everything here.
LevelSpec Cave() {
  LevelSpec l;
  l.Music = "hall.mid";
  return l;
}

TEST_F(NextGameTest, LeftAtAnyMomentTheNextStartsClean) {
  // The question answered Yes; the window destroyed from outside (a close
  // request waits while a modal window is open); Esc on the initials
  // prompt; a close among the messages of the level change.
  enum class Leave { Question, CloseBox, Prompt, InLevelChange };
  struct Case {
    const char* moment;
    LevelSpec cave;
    // The player's hand from the game's first moment; walk: toward the corners.
    std::function<void(plat::Script&, int64_t t0)> keys;
    bool walk;
    int lastLevel;
    // Whether the game stands in the moment now.
    std::function<bool()> now;
    Leave leave;
  };
  LevelSpec troll = Cave();
  // A troll in a corridor with Tamrek, six cells away: it comes to him.
  for (int c = 9; c <= 17; ++c) Put(troll.Walls, c, 10, '#'), Put(troll.Walls, c, 12, '#');
  troll.Trolls = {{512, 320, 3}};
  LevelSpec ale = Cave();
  Put(ale.Ale, 10, 11, '1');  // under Tamrek's feet: taken at once
  LevelSpec shortClock = Cave();
  shortClock.LevelTime = shortClock.TimeLeft = "4";
  // Held until the game has ended (every key is let go then).
  auto holdRight = [](plat::Script& s, int64_t t0) { s.KeyDown(t0 + 100, Key::Right); };
  auto none = [](plat::Script&, int64_t) {};
  const Case cases[] = {
      {"walking", Cave(), holdRight, false, 50,
       [] {
         const GameState& s = quarrow::Game();
         return s.PlayerMoving == kTrue && s.PlayerStep > 1 && s.PlayerStep < 17;  // half-way between two cells
       },
       Leave::Question},
      {"dying", troll, none, false, 50, [] { return quarrow::Game().PlayerDying == kTrue; },
       Leave::Question},
      {"a swig running", ale, [](plat::Script& s, int64_t t0) { s.Hold(Key::Space, t0 + 200, t0 + 260); }, false,
       50, [] { return quarrow::Game().AleTimer > 0; }, Leave::Question},
      {"the key gem animating", Cave(), none, false, 50,
       [] { return quarrow::Game().KeyGemShown == kTrue && quarrow::Game().KeyGemFrame > 1; },
       Leave::Question},
      {"the portal animating", Cave(), none, true, 50,
       [] { return quarrow::Game().PortalShown == kTrue && quarrow::Game().PortalFrame > 1; },
       Leave::Question},
      {"the level change", Cave(), none, true, 50, [this] { return closedInLevelChange; },
       Leave::InLevelChange},
      {"the help open", Cave(), [](plat::Script& s, int64_t t0) { s.Hold(Key::F1, t0 + 200, t0 + 230); }, false, 50,
       [this] { return app().Find("frmHelp") != nullptr; }, Leave::CloseBox},
      {"won, the portal entered in a move", Cave(), none, true, 1,
       [this] { return app().Find("frmInitials") != nullptr; }, Leave::Prompt},
      {"lost, an arrow held", shortClock, holdRight, false, 50,
       [this] { return app().Find("frmInitials") != nullptr; }, Leave::Prompt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    app().Reset();
    gameSeed = 0;
    quarrow::Game() = GameState{};
    MuSolVar::Difficulty = 1;
    quarrow::packs::ActiveCaves().LastLevel = c.lastLevel;
    firsts.clear();
    kept.clear();
    closeInLevelChange = c.leave == Leave::InLevelChange;
    closedInLevelChange = false;
    WriteData("m1.lvl", quarrow::test::Render(c.cave));
    WriteData("m2.lvl", quarrow::test::Render(c.cave));
    app().Load<frontend::frmMain>().Show();
    StartFromTheMenu();
    ASSERT_NE(app().Find("frmGame"), nullptr);
    c.keys(script, app().NowMs());

    // The player's hand: the walk, and the leaving once the moment has come.
    bool seen = false, asked = false, inMomentWhenAsked = false;
    Key walking = Key::None;
    plat::Timer hand(nullptr, 10, true, [&] {
      const int64_t t = app().NowMs();
      if (c.walk && app().Find("frmGame") && !app().Find("frmInitials")) {
        const Key want = TowardTheCorners(quarrow::Game());
        if (want != walking) {
          if (walking != Key::None) script.KeyUp(t + 1, walking);
          if (want != Key::None) script.KeyDown(t + 1, want);
          walking = want;
        }
      }
      if (!seen && c.now()) {
        seen = true;
        switch (c.leave) {
          case Leave::Question: script.Hold(Key::Escape, t + 1, t + 30); break;
          case Leave::CloseBox:  // the help first, then the game
            script.CloseWindow(t + 1);
            script.CloseWindow(t + 40);
            break;
          case Leave::Prompt: script.KeyDown(t + 1, Key::Escape); break;
          case Leave::InLevelChange: break;
        }
      }
      if (seen && !asked && app().Find("frmLeave")) {
        asked = true;
        inMomentWhenAsked = c.now();
        script.KeyDown(t + 20, Key::Enter);
      }
    });
    const bool back = app().RunUntil([&] { return seen && !app().Find("frmGame") && app().Find("frmMain"); }, 30000);
    hand.SetEnabled(false);
    // Every key let go before the next game: what it sees of keys is another matter.
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space}) script.KeyUp(app().NowMs() + 1, k);
    app().RunFor(50);
    ASSERT_TRUE(back) << "the game did not end";
    EXPECT_TRUE(seen);
    EXPECT_EQ(asked, c.leave == Leave::Question);
    EXPECT_EQ(inMomentWhenAsked, c.leave == Leave::Question);  // the question came in the moment itself

    // The game was kept, and plays back to the very end it was kept at.
    ASSERT_EQ(kept.size(), 1u);
    quarrow::replay::Result checked;
    std::string error;
    ASSERT_TRUE(quarrow::replay::Check(kept[0], (Base() / "data").string(), checked, error, c.lastLevel)) << error;
    EXPECT_EQ(quarrow::replay::ResultLine(checked), quarrow::replay::ResultLine(kept[0].result));

    // The next game of the run.
    StartFromTheMenu();
    ASSERT_NE(app().Find("frmGame"), nullptr);
    ASSERT_EQ(firsts.size(), 2u);
    // It begins as the first game of the run did, but for the clock's
    // ticks, which run on, and the corners, which are drawn afresh.
    GameState first = firsts[0], next = firsts[1];
    for (GameState* g : {&first, &next}) {
      g->ClockTicks = 0;
      g->KeyGemX = g->KeyGemY = g->PortalX = g->PortalY = 0;
    }
    EXPECT_TRUE(next == first) << "moving " << next.PlayerMoving << " dying " << next.PlayerDying << " step "
                               << next.PlayerStep << " prev " << next.PlayerPrevX << "," << next.PlayerPrevY
                               << " ale " << next.AleDuration << " frames " << next.KeyGemFrame << ","
                               << next.PortalFrame << " won " << next.GameWon;
    EXPECT_EQ(kept[0].carried.ClockTicks, 0);  // the first game of the run took over nothing
    // Half a second later: Tamrek still on his start cell, on the grid, alive.
    app().RunFor(500);
    const GameState& s = quarrow::Game();
    EXPECT_EQ(s.PlayerX, 288);
    EXPECT_EQ(s.PlayerY, 320);
    EXPECT_EQ(s.PlayerStep, 17);
    EXPECT_EQ(s.PlayerMoving, 0);
    EXPECT_EQ(s.PlayerDying, 0);
    EXPECT_EQ(s.Lives, 3);
    EXPECT_EQ(s.LevelIndex, 1);
    script.Close(app().NowMs() + 1, "frmGame");
    app().RunFor(20);
    ASSERT_EQ(kept.size(), 2u);
    quarrow::replay::Replay written;
    ASSERT_TRUE(quarrow::replay::Parse(quarrow::replay::Write(kept[1]), written, error)) << error;
    EXPECT_EQ(written.carried, quarrow::replay::Carried{.ClockTicks = kept[1].carried.ClockTicks});
    for (const auto& m : messages) ADD_FAILURE() << "message box: " << m.text;
    messages.clear();
  }
}

}  // namespace
}  // namespace frontend_test
