// The animation tick, the death sequence and the respawn.
#include <gtest/gtest.h>

#include "tests/game/FakeUi.h"

namespace quarrow::test {
namespace {

// Every test here starts in a cave whose LevelTime (250) differs from its TimeLeft (200), so a
// respawn shows which of the two the clock is reset to.
class TicksTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    LevelSpec l;
    l.LevelTime = "250";
    l.TimeLeft = "200";
    l.Trolls = {{64, 64, 2}, {128, 64, 4}};
    l.Rogues = {{448, 448, 1}};
    Start(l);
  }
};

TEST_F(TicksTest, AnimationAdvancesEveryCellAndTheShownCorners) {
  s.GemMap(1, 1).Frame = 0;  // a cell without a gem that was never animated
  s.GemMap(2, 1).Frame = 8;
  s.GemMap(18, 18).Frame = 5;
  s.KeyGemFrame = 0;
  s.PortalFrame = 8;
  s.KeyGemShown = kTrue;
  // Frames run from 1 to 8 and wrap, so 0 and 8 both become 1 and 5 becomes 6. The shown key gem
  // moves with them.
  AnimationTick(s);
  EXPECT_EQ(s.GemMap(1, 1).Frame, 1);
  EXPECT_EQ(s.GemMap(2, 1).Frame, 1);
  EXPECT_EQ(s.GemMap(18, 18).Frame, 6);
  EXPECT_EQ(s.KeyGemFrame, 1);
  EXPECT_EQ(s.PortalFrame, 8);  // hidden: stands still
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    AnimationTick(s);
    seen.push_back(s.GemMap(18, 18).Frame);
  }
  // From 6, the next five ticks pass 8 and wrap round to 1, giving 7, 8, 1, 2, 3.
  EXPECT_EQ(seen, (std::vector<int>{7, 8, 1, 2, 3}));
  // With the key gem hidden and the portal shown, only the portal's frame moves, from 8 round to
  // 1.
  s.KeyGemShown = 0;
  s.PortalShown = kTrue;
  const int16_t key = s.KeyGemFrame;
  AnimationTick(s);
  EXPECT_EQ(s.KeyGemFrame, key);
  EXPECT_EQ(s.PortalFrame, 1);
}

TEST_F(TicksTest, TheDeathTickCountsFramesThenRespawns) {
  // Move everyone away from the start and change directions.
  for (Actor& a : s.Trolls) {
    a.X += 40;
    a.Step = 7;
    a.Dir = 3;
  }
  s.Rogues[0].Y -= 10;
  s.PlayerX = 100;
  s.PlayerY = 200;
  s.PlayerDir = 4;
  // Step 14 is three frames short of 17. The first two death ticks only count to 16 and touch no
  // timer or label, and the third respawns.
  s.PlayerStep = 14;
  s.PlayerDying = kTrue;
  s.AleTimer = 6;
  s.AleCount = 2;
  s.TimeLeft = 12;
  ui.Timers[4] = true;

  DeathTick(s, ui);
  DeathTick(s, ui);
  EXPECT_EQ(s.PlayerStep, 16);
  EXPECT_TRUE(ui.Log.empty());
  DeathTick(s, ui);
  // A respawn turns the death timer off, restarts the other three in the order 3, 2, 1, and then
  // writes the lives label.
  EXPECT_EQ(ui.Log, (std::vector<std::string>{"timer 4 off", "timer 3 on", "timer 2 on", "timer 1 on",
                                              "info 4 2"}));
  EXPECT_EQ(s.Lives, 2);
  // The clock restarts from LevelTime, 250, not from the file's TimeLeft of 200.
  EXPECT_EQ(s.TimeLeft, 250);
  EXPECT_EQ(s.PlayerDying, 0);
  EXPECT_EQ(s.PlayerX, 288);
  EXPECT_EQ(s.PlayerY, 320);
  EXPECT_EQ(s.PlayerDir, 2);
  EXPECT_EQ(s.PlayerStep, 1);
  for (const Actor& a : s.Trolls) {
    EXPECT_EQ(a.X, a.StartX);
    EXPECT_EQ(a.Y, a.StartY);
    EXPECT_EQ(a.Step, 1);
    EXPECT_EQ(a.Dir, 3);  // the direction it had, not the file's
  }
  EXPECT_EQ(s.Rogues[0].Y, 448);
  EXPECT_EQ(s.AleTimer, 6);  // the swig goes on
  EXPECT_EQ(s.AleCount, 2);
}

TEST_F(TicksTest, TheLastLifeEndsTheGame) {
  s.Lives = 1;
  s.PlayerStep = 17;
  s.PlayerDying = kTrue;
  std::array<bool, 5> during{};
  // Snapshots the timers while the initials are shown, to prove that play has stopped by then.
  ui.DuringInitials = [&] { during = ui.Timers; };
  DeathTick(s, ui);
  EXPECT_EQ(s.Lives, 0);
  // Lives reach 0 through the same respawn steps. Then the three play timers are switched off, the
  // arena is cleared and sound 15 plays before the initials.
  EXPECT_EQ(ui.Log, (std::vector<std::string>{"timer 4 off", "timer 3 on", "timer 2 on", "timer 1 on", "info 4 0",
                                              "timer 3 off", "timer 2 off", "timer 1 off", "clear", "hear 15",
                                              "initials"}));
  EXPECT_FALSE(during[1] || during[2] || during[3] || during[4]);
}

TEST_F(TicksTest, TrollTouchCostsALifeInOneDeathTick) {
  // The troll starts 14 pixels above the player at (288, 320), so a single movement tick makes
  // them touch and plays sound 7.
  s.Trolls = {ActorAt(288, 320 - 14, 2, 5)};
  s.Rogues.clear();
  MovementTick(s, ui);
  EXPECT_EQ(ui.Sounds, std::vector<int16_t>{7});
  EXPECT_EQ(s.PlayerStep, 17);  // standing: no dying frames to show
  ui.Forget();
  DeathTick(s, ui);
  EXPECT_EQ(s.Lives, 2);
  EXPECT_EQ(s.PlayerDying, 0);
  EXPECT_EQ(s.Trolls[0].Y, 306);  // back at its start
  EXPECT_EQ(s.TimeLeft, 250);
}

TEST_F(TicksTest, TheClockRunsDuringTheDeathSequence) {
  s.PlayerDying = kTrue;
  s.PlayerStep = 1;
  s.ClockTicks = 0;
  s.TimeLeft = 50;
  // Twenty input ticks take one unit off TimeLeft, even while PlayerDying is set.
  for (int i = 0; i < 20; ++i) InputTick(s, ui);
  EXPECT_EQ(s.TimeLeft, 49);
}

}  // namespace
}  // namespace quarrow::test
