// How trolls and rogues steer and move.
#include <gtest/gtest.h>

#include "tests/game/FakeUi.h"

namespace quarrow::test {
namespace {

class MonsterTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Start(LevelSpec{});
    PlaceTamrek(17, 17);  // far from everything unless a test moves him
  }

  // How often, over many seeds, a troll (or rogue) standing on cell (c, r)
  // with direction dir ends up with each direction after one steering.
  std::array<int, 5> SteerMany(int c, int r, int dir, bool rogue, int rounds = 400) {
    std::array<int, 5> counts{};
    for (int i = 0; i < rounds; ++i) {
      SeedRandom(1000 + static_cast<uint64_t>(i));
      std::vector<Actor>& list = rogue ? s.Rogues : s.Trolls;
      list = {ActorAt((c - 1) * 32, (r - 1) * 32, dir)};
      rogue ? MoveRogue(s, 1) : MoveTroll(s, 1);
      ++counts[static_cast<size_t>(list[0].Dir)];
    }
    return counts;
  }
};

TEST_F(MonsterTest, SteersOnlyOnACellAndStepsTwoPixels) {
  s.WallMap(9, 8) = 1;
  s.Trolls = {ActorAt(256, 256, 1, 16)};  // heading into the wall, but mid-cell
  MovementTick(s, ui);
  EXPECT_EQ(s.Trolls[0].Dir, 1);
  EXPECT_EQ(s.Trolls[0].Y, 254);
  EXPECT_EQ(s.Trolls[0].Step, 1);
  // Now on a cell (as the level would have it), the wall turns it.
  s.Trolls[0].Y = 256;
  MovementTick(s, ui);
  EXPECT_NE(s.Trolls[0].Dir, 1);
  EXPECT_EQ(s.Trolls[0].Step, 2);
}

TEST_F(MonsterTest, FreshMonsterTurnsThenMovesNextTick) {
  s.Trolls = {ActorAt(256, 256, 4, 0)};
  s.Rogues = {ActorAt(128, 128, 2, 0)};
  MovementTick(s, ui);
  EXPECT_EQ(s.Trolls[0].X, 256);
  EXPECT_EQ(s.Trolls[0].Y, 256);
  EXPECT_EQ(s.Trolls[0].Step, 1);
  EXPECT_EQ(s.Rogues[0].X, 128);
  EXPECT_EQ(s.Rogues[0].Y, 128);
  EXPECT_EQ(s.Rogues[0].Step, 1);
  MovementTick(s, ui);
  const Actor& t = s.Trolls[0];
  EXPECT_EQ(std::abs(t.X - 256) + std::abs(t.Y - 256), t.Dir == 0 ? 0 : 2);
  EXPECT_EQ(t.Step, 2);
}

TEST_F(MonsterTest, WallAheadTurnsToAnOpenWayEvenly) {
  s.WallMap(9, 8) = 1;  // above (9, 9)
  const auto counts = SteerMany(9, 9, 1, false, 3000);
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[0], 0);
  for (int d = 2; d <= 4; ++d) EXPECT_NEAR(counts[static_cast<size_t>(d)], 1000, 120) << d;
}

TEST_F(MonsterTest, AnOpenWayTurnsOneTimeInTen) {
  const auto counts = SteerMany(9, 9, 3, false, 4000);
  // Turns 1 in 10, and a turn picks any of the four, so it keeps left 0.9 + 0.1 / 4.
  EXPECT_NEAR(counts[3] / 4000.0, 0.925, 0.02);
  for (int d : {1, 2, 4}) EXPECT_NEAR(counts[static_cast<size_t>(d)] / 4000.0, 0.025, 0.012) << d;
}

TEST_F(MonsterTest, TrollsChaseAsFarAsTheDifficultyLets) {
  struct Case {
    int16_t Difficulty;
    int Below;   // pixels the troll stands below Tamrek, same column
    bool Chases;
  };
  const Case cases[] = {{0, 32, false}, {1, 32, true},  {1, 64, false}, {2, 64, true},
                        {2, 96, false}, {7, 32, false}, {2, 0, true},   {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.Difficulty << ", " << c.Below << " px below");
    s.Difficulty = c.Difficulty;
    PlaceTamrek(9, 5);
    const auto counts = SteerMany(9, 5 + c.Below / 32, 3, false);
    if (c.Chases) {
      EXPECT_EQ(counts[1], 400);
    } else {
      EXPECT_LT(counts[1], 40);
    }
  }
}

TEST_F(MonsterTest, SidewaysChaseTrollsFromNormalNoRogues) {
  struct Case {
    int16_t Difficulty;
    bool Rogue;
    bool Chases;
  };
  const Case cases[] = {{0, false, false}, {1, false, true}, {2, false, true},
                        {0, true, false},  {1, true, false}, {2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.Difficulty << (c.Rogue ? " rogue" : " troll"));
    s.Difficulty = c.Difficulty;
    PlaceTamrek(8, 9);  // one cell to the left, same row
    const auto counts = SteerMany(9, 9, 2, c.Rogue);
    if (c.Chases) {
      EXPECT_EQ(counts[3], 400);
    } else {
      EXPECT_LT(counts[3], 40);
    }
  }
  // Overlapping his cell, even a rogue turns toward him, and the test it passes is "up".
  PlaceTamrek(9, 9);
  EXPECT_EQ(SteerMany(9, 9, 2, true)[1], 400);
}

TEST_F(MonsterTest, AWalledChaseIsIgnored) {
  s.Difficulty = 2;
  PlaceTamrek(9, 5);
  s.WallMap(9, 6) = 1;  // between them
  const auto counts = SteerMany(9, 7, 3, false);
  EXPECT_EQ(counts[1], 0);
  EXPECT_GT(counts[3], 300);  // mostly the left it had
}

TEST_F(MonsterTest, AnEnclosedMonsterGetsNoDirectionAndStays) {
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{9, 8}, {9, 10}, {8, 9}, {10, 9}}) {
    s.WallMap(c, r) = 1;
  }
  s.Trolls = {ActorAt(256, 256, 2, 0)};
  for (int i = 0; i < 50; ++i) MovementTick(s, ui);
  EXPECT_EQ(s.Trolls[0].Dir, 0);
  EXPECT_EQ(s.Trolls[0].X, 256);
  EXPECT_EQ(s.Trolls[0].Y, 256);
}

TEST_F(MonsterTest, TheGridsEdgeIsAWallForMonsters) {
  LevelSpec open;
  open.Walls = EmptyPicture();
  Write("m2", open);
  ASSERT_TRUE(LoadLevel(s, ui, "m2"));
  PlaceTamrek(17, 17);
  s.Trolls = {ActorAt(0, 0, 3, 0), ActorAt(544, 544, 4, 0)};
  s.Rogues = {ActorAt(0, 544, 2, 0)};
  auto inside = [](const Actor& a) { return a.X >= 0 && a.X <= 544 && a.Y >= 0 && a.Y <= 544; };
  for (int i = 0; i < 2000; ++i) {
    MovementTick(s, ui);
    for (const Actor& a : s.Trolls) ASSERT_TRUE(inside(a)) << "troll at " << a.X << "," << a.Y;
    for (const Actor& a : s.Rogues) ASSERT_TRUE(inside(a)) << "rogue at " << a.X << "," << a.Y;
  }
}

TEST_F(MonsterTest, MonstersWalkOverGemsAleAndEachOther) {
  s.GemMap(10, 9).Kind = 1;
  s.AleMap(10, 9) = 1;
  s.Trolls = {ActorAt(256, 256, 4, 1), ActorAt(288, 256, 3, 1)};
  SeedRandom(3);
  for (int i = 0; i < 16; ++i) MovementTick(s, ui);
  EXPECT_EQ(s.GemMap(10, 9).Kind, 1);
  EXPECT_EQ(s.AleMap(10, 9), 1);
  // With this seed neither takes its one-in-ten turn at the start: should
  // the draws change, pick a seed for which that holds again.
  ASSERT_EQ(s.Trolls[0].Dir, 4);
  ASSERT_EQ(s.Trolls[1].Dir, 3);
  EXPECT_EQ(s.Trolls[0].X, 288);
  EXPECT_EQ(s.Trolls[1].X, 256);
}

TEST_F(MonsterTest, PickOpenDirection) {
  EXPECT_EQ(PickOpenDirection(0, 0, 0, 0), 0);
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(PickOpenDirection(d == 1, d == 2, d == 3, d == 4), d);
  }
  std::array<int, 5> counts{};
  for (int i = 0; i < 2000; ++i) ++counts[static_cast<size_t>(PickOpenDirection(1, 0, 1, 0))];
  EXPECT_EQ(counts[2] + counts[4] + counts[0], 0);
  EXPECT_NEAR(counts[1], 1000, 100);
}

TEST(ChaseRange, ByDifficulty) {
  EXPECT_EQ(ChaseRange(0), 32);
  EXPECT_EQ(ChaseRange(1), 64);
  EXPECT_EQ(ChaseRange(2), 96);
  EXPECT_EQ(ChaseRange(3), 0);
  EXPECT_EQ(ChaseRange(-1), 0);
}

TEST_F(MonsterTest, ContactCheckedAfterEveryoneMoved) {
  // The troll steps onto Tamrek's reach in this very tick, and he walks into it.
  PlaceTamrek(9, 9);
  s.Trolls = {ActorAt(256 + 18, 256, 3, 5)};
  ui.Held = {GameKey::Right};
  PlayerInput(s, ui);
  MovementTick(s, ui);
  EXPECT_EQ(s.Trolls[0].X, 272);
  EXPECT_EQ(s.PlayerX, 258);
  EXPECT_EQ(s.PlayerDying, kTrue);
}

}  // namespace
}  // namespace quarrow::test
