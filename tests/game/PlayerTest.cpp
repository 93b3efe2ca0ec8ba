// Tamrek's keys and steps, and the level clock of the input tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/game/FakeUi.h"

namespace quarrow::test {
namespace {

class PlayerTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    LevelSpec l;
    l.Walls = EmptyPicture();  // the grid's edge alone closes the way out
    Put(l.Walls, 5, 4, '#');  // above (5, 5)
    Put(l.Walls, 6, 5, '#');  // right of (5, 5)
    Put(l.Walls, 9, 8, '2');  // above (9, 9): drawn as wall, walked through
    Start(l);
  }

  // The movement tick's player step and the input tick's key steps, as the timers order them.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      PlayerStepTick(s);
      PlayerInput(s, ui);
    }
  }
};

TEST_F(PlayerTest, ArrowsWallsAndTheEdgeOfTheGrid) {
  struct Case {
    const char* Name;
    int C, R;
    std::set<GameKey> Held;
    int16_t Dir;     // expected PlayerDir (it starts at 2)
    bool Moving;
  };
  using K = GameKey;
  const Case cases[] = {
      {"up and right, both open: right", 9, 12, {K::Up, K::Right}, 4, true},
      {"all four: right wins", 9, 12, {K::Up, K::Down, K::Left, K::Right}, 4, true},
      {"up, down, left: left wins", 9, 12, {K::Up, K::Down, K::Left}, 3, true},
      {"up and down: down wins", 9, 12, {K::Up, K::Down}, 2, true},
      {"only up", 9, 12, {K::Up}, 1, true},
      {"up walled, left open: left", 5, 5, {K::Up, K::Left}, 3, true},
      {"right walled, up walled, down open: down", 5, 5, {K::Right, K::Up, K::Down}, 2, true},
      {"only toward a wall: stays and keeps facing", 5, 5, {K::Up}, 2, false},
      {"only toward a wall to the right", 5, 5, {K::Right}, 2, false},
      {"wall value 2 is open", 9, 9, {K::Up}, 1, true},
      {"column 1, left: the edge closes", 1, 9, {K::Left}, 2, false},
      {"column 18, right", 18, 9, {K::Right}, 2, false},
      {"row 1, up", 9, 1, {K::Up}, 2, false},
      {"row 18, down", 9, 18, {K::Down}, 2, false},
      {"row 18, up is open", 9, 18, {K::Up}, 1, true},
      {"no key", 9, 12, {}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PlaceTamrek(c.C, c.R);
    s.PlayerDir = 2;
    ui.Held = c.Held;
    PlayerInput(s, ui);
    EXPECT_EQ(s.PlayerDir, c.Dir);
    EXPECT_EQ(s.PlayerMoving, c.Moving ? kTrue : kFalse);
    EXPECT_EQ(s.PlayerStep, c.Moving ? 1 : 17);
  }
}

TEST_F(PlayerTest, AMoveRunsSixteenStepsEvenIfReleased) {
  PlaceTamrek(9, 12);
  ui.Held = {GameKey::Right};
  PlayerInput(s, ui);
  ui.Held.clear();  // released at once
  for (int i = 1; i <= 16; ++i) {
    PlayerStepTick(s);
    EXPECT_EQ(s.PlayerX, 256 + 2 * i);
    EXPECT_EQ(s.PlayerStep, i == 16 ? 17 : i + 1);
    EXPECT_EQ(s.PlayerMoving, i == 16 ? kFalse : kTrue);
    if (i == 8) ui.Held = {GameKey::Up};  // pressed in the middle: ignored until the cell
    PlayerInput(s, ui);
    if (i < 16) {
      EXPECT_EQ(s.PlayerDir, 4);
    }
    if (i == 8) ui.Held.clear();
  }
  EXPECT_EQ(s.PlayerX, 288);
  EXPECT_EQ(s.PlayerPrevX, 286);
  EXPECT_EQ(s.PlayerY, 352);
  EXPECT_EQ(s.PlayerStep, 17);
  // Standing still, the step stays ready.
  Ticks(3);
  EXPECT_EQ(s.PlayerX, 288);
  EXPECT_EQ(s.PlayerStep, 17);
}

TEST_F(PlayerTest, AHeldArrowWalksOnWithoutAPause) {
  PlaceTamrek(9, 12);
  ui.Held = {GameKey::Left};
  PlayerInput(s, ui);
  Ticks(16);  // the 16th input tick starts the second cell at once
  EXPECT_EQ(s.PlayerX, 224);
  EXPECT_EQ(s.PlayerStep, 1);
  EXPECT_EQ(s.PlayerMoving, kTrue);
  Ticks(15);
  PlayerStepTick(s);
  EXPECT_EQ(s.PlayerX, 192);
  EXPECT_EQ(s.PlayerStep, 17);
  // A reverse is possible at the cell.
  ui.Held = {GameKey::Right};
  PlayerInput(s, ui);
  EXPECT_EQ(s.PlayerDir, 4);
  Ticks(16);
  EXPECT_EQ(s.PlayerX, 224);
}

TEST_F(PlayerTest, DyingIgnoresKeysButFinishesTheMove) {
  PlaceTamrek(9, 12);
  ui.Held = {GameKey::Down};
  PlayerInput(s, ui);
  Ticks(4);
  s.PlayerDying = kTrue;
  s.AleCount = 2;
  ui.Held = {GameKey::Down, GameKey::Space, GameKey::F1};
  ui.Forget();
  for (int i = 0; i < 12; ++i) PlayerStepTick(s);
  EXPECT_EQ(s.PlayerY, 384);
  EXPECT_EQ(s.PlayerStep, 17);
  PlayerInput(s, ui);
  EXPECT_EQ(s.PlayerStep, 17);
  EXPECT_EQ(s.PlayerMoving, kFalse);
  EXPECT_EQ(s.AleCount, 2);
  EXPECT_TRUE(ui.Log.empty());
}

TEST_F(PlayerTest, ARespawnedTamrekIsReadyAfterOneMovementTick) {
  PlaceTamrek(10, 11);
  s.PlayerStep = 1;
  PlayerStepTick(s);
  EXPECT_EQ(s.PlayerStep, 17);
}

TEST_F(PlayerTest, PutBackAtStartTamrekStandsStill) {
  // Entering the portal or dying in the middle of a move must not carry him
  // on from the start cell: that move would run 34 pixels without a wall test.
  s.WallMap(10, 12) = 1;
  for (int path = 0; path < 2; ++path) {
    PlaceTamrek(12, 11);
    ui.Held = {GameKey::Left};
    PlayerInput(s, ui);
    Ticks(5);
    ui.Held = {};
    ASSERT_EQ(s.PlayerMoving, kTrue);
    if (path == 0) {
      ResetForLevel(s, ui);
    } else {
      s.Lives = 2;
      Respawn(s, ui);
    }
    Ticks(20);
    EXPECT_EQ(s.PlayerX, 288) << path;
    EXPECT_EQ(s.PlayerY, 320) << path;
    EXPECT_EQ(s.PlayerStep, 17) << path;
    EXPECT_EQ(s.PlayerMoving, kFalse) << path;
  }
}

TEST_F(PlayerTest, SpaceTakesASwigOnlyWithAleAndNoSwigRunning) {
  PlaceTamrek(9, 12);
  ui.Held = {GameKey::Space};
  PlayerInput(s, ui);
  EXPECT_TRUE(ui.Log.empty());  // no ale: nothing, no sound

  s.AleCount = 2;
  PlayerInput(s, ui);
  EXPECT_EQ(ui.Log, (std::vector<std::string>{"hear 5", "info 9 1"}));
  EXPECT_EQ(s.AleCount, 1);
  EXPECT_EQ(s.AleTimer, 20);  // "Normal"

  ui.Forget();
  PlayerInput(s, ui);  // still held, swig running
  EXPECT_TRUE(ui.Log.empty());
  EXPECT_EQ(s.AleCount, 1);

  // Held down: the next swig starts in the first input tick after the timer ran out.
  s.AleTimer = 1;
  s.ClockTicks = 19;
  ClockStep(s, ui);
  EXPECT_EQ(s.AleTimer, 0);
  ui.Forget();
  PlayerInput(s, ui);
  EXPECT_EQ(ui.Log, (std::vector<std::string>{"hear 5", "info 9 0"}));
  EXPECT_EQ(s.AleTimer, 20);
}

TEST_F(PlayerTest, F1PausesWithTheTimersOffAndTheTickGoesOn) {
  PlaceTamrek(9, 12);
  s.AleCount = 1;
  ui.Held = {GameKey::F1, GameKey::Space, GameKey::Up};
  std::array<bool, 5> during{};
  ui.DuringHelp = [&] { during = ui.Timers; };
  PlayerInput(s, ui);
  EXPECT_EQ(ui.Log, (std::vector<std::string>{"timer 1 off", "timer 2 off", "timer 3 off", "help", "timer 1 on",
                                              "timer 2 on", "timer 3 on", "hear 5", "info 9 0"}));
  EXPECT_FALSE(during[1] || during[2] || during[3]);
  EXPECT_EQ(s.PlayerMoving, kTrue);  // step 3 ran in the same tick

  // In the middle of a move the pause keeps the move where it was.
  PlayerStepTick(s);
  ui.Forget();
  PlayerInput(s, ui);
  EXPECT_EQ(ui.Count("help"), 1);
  EXPECT_EQ(s.PlayerY, 350);
  EXPECT_EQ(s.PlayerStep, 2);

  // A help window that cannot be shown is skipped and the game goes on.
  ui.DuringHelp = [] { throw std::runtime_error("no window"); };
  ui.Forget();
  PlayerInput(s, ui);
  EXPECT_TRUE(ui.Timers[1] && ui.Timers[2] && ui.Timers[3]);
}

class ClockTest : public PlayerTest {};

TEST_F(ClockTest, OneUnitEveryTwentyInputTicks) {
  s.ClockTicks = 0;
  s.TimeLeft = 100;
  for (int i = 1; i <= 19; ++i) ClockStep(s, ui);
  EXPECT_EQ(s.TimeLeft, 100);
  EXPECT_TRUE(ui.Only({"info"}).empty());
  ClockStep(s, ui);
  EXPECT_EQ(s.TimeLeft, 99);
  EXPECT_EQ(s.ClockTicks, 0);
  EXPECT_EQ(ui.Only({"info"}), std::vector<std::string>{"info 2 99"});
  // The count carries over: five more ticks finish a unit begun elsewhere.
  s.ClockTicks = 15;
  for (int i = 0; i < 5; ++i) ClockStep(s, ui);
  EXPECT_EQ(s.TimeLeft, 98);
}

TEST_F(ClockTest, RedFromSixtyOnTheSameTick) {
  s.TimeLeft = 61;
  s.ClockTicks = 0;
  ClockStep(s, ui);
  EXPECT_FALSE(ui.ClockRed);
  s.ClockTicks = 19;
  ClockStep(s, ui);
  EXPECT_EQ(ui.Info[2], "60");
  EXPECT_TRUE(ui.ClockRed);
  EXPECT_EQ(ui.ClockColourWrites, 2);  // every tick
}

TEST_F(ClockTest, TimeOutSoundsOnceAndStartsTheDeath) {
  s.TimeLeft = 1;
  s.ClockTicks = 19;
  ClockStep(s, ui);
  EXPECT_EQ(s.TimeLeft, 0);
  EXPECT_EQ(s.PlayerDying, kTrue);
  EXPECT_TRUE(ui.Timers[4]);
  for (int i = 0; i < 10; ++i) ClockStep(s, ui);
  EXPECT_EQ(ui.Sounds, std::vector<int16_t>{7});
  EXPECT_EQ(ui.Count("timer 4 on"), 11);  // asked again on every tick at 0

  // Without lives left nothing happens at 0.
  s.PlayerDying = kFalse;
  s.Lives = 0;
  ui.Forget();
  ClockStep(s, ui);
  EXPECT_TRUE(ui.Log.empty());
}

TEST_F(ClockTest, ANegativeClockNeverTimesOut) {
  s.TimeLeft = -1;
  for (int i = 0; i < 200; ++i) ClockStep(s, ui);
  EXPECT_EQ(s.TimeLeft, -11);
  EXPECT_EQ(ui.Info[2], "-11");
  EXPECT_TRUE(ui.ClockRed);
  EXPECT_EQ(s.PlayerDying, kFalse);
  EXPECT_TRUE(ui.Sounds.empty());
}

TEST_F(ClockTest, ALevelAtZeroDiesOnItsFirstInputTick) {
  LevelSpec l;
  l.LevelTime = "40";
  l.TimeLeft = "40";
  Write("m2", l);
  s.Difficulty = 2;  // 40 - 40 = 0
  // Whatever count the last game left behind, one that ends a unit on this
  // very tick too.
  for (int16_t leftOver = 0; leftOver < 20; ++leftOver) {
    SCOPED_TRACE(leftOver);
    s.PlayerDying = kFalse;
    ASSERT_TRUE(LoadLevel(s, ui, "m2"));
    ui.Forget();
    s.ClockTicks = leftOver;
    InputTick(s, ui);
    EXPECT_EQ(s.PlayerDying, kTrue);
    EXPECT_EQ(s.TimeLeft, 0);
    EXPECT_EQ(ui.Sounds, std::vector<int16_t>{7});
  }
}

TEST_F(ClockTest, TheSwigCountsDownWithTheClock) {
  s.AleTimer = 2;
  s.ClockTicks = 19;
  ClockStep(s, ui);
  EXPECT_EQ(ui.Info[3], "1");
  EXPECT_EQ(std::count(ui.Sounds.begin(), ui.Sounds.end(), 6), 0);
  s.ClockTicks = 19;
  ClockStep(s, ui);
  EXPECT_EQ(ui.Info[3], "0");
  EXPECT_EQ(ui.Sounds.front(), 6);  // the running-out sound comes before any drinking sound
  // No swig, no label 3 and no roll.
  ui.Forget();
  s.ClockTicks = 19;
  ClockStep(s, ui);
  EXPECT_TRUE(ui.Only({"info 3", "hear"}).empty());
}

TEST_F(ClockTest, DrinkingSoundsFollowTheRoll) {
  SeedRandom(77);
  constexpr int kUnits = 20000;
  int drink = 0;
  int drink2 = 0;
  for (int i = 0; i < kUnits; ++i) {
    s.AleTimer = 10;
    s.TimeLeft = 1000;
    s.ClockTicks = 19;
    ui.Sounds.clear();
    ClockStep(s, ui);
    ASSERT_LE(ui.Sounds.size(), 1u);
    if (!ui.Sounds.empty()) {
      ASSERT_TRUE(ui.Sounds[0] == 13 || ui.Sounds[0] == 14) << ui.Sounds[0];
      (ui.Sounds[0] == 13 ? drink : drink2) += 1;
    }
  }
  // 7 in 100 and 8 in 100. Over 20 000 units one standard deviation is
  // under 0.002, so 0.005 holds any fair run while a chance one step of the
  // roll off (8 in 100 for 7, or 9 for 8) fails.
  EXPECT_NEAR(drink / double{kUnits}, 0.07, 0.005);
  EXPECT_NEAR(drink2 / double{kUnits}, 0.08, 0.005);
}

TEST_F(ClockTest, TheInputTickDrawsBetweenTheKeysAndTheClock) {
  PlaceTamrek(9, 12);
  s.AleCount = 1;
  s.ClockTicks = 19;
  ui.Held = {GameKey::Space};
  InputTick(s, ui);
  EXPECT_EQ(ui.Only({"hear", "draw", "info 2"}),
            (std::vector<std::string>{"hear 5", "draw", "info 2 299"}));
}

}  // namespace
}  // namespace quarrow::test
