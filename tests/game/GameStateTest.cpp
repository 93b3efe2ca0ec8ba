// The small functions every rule uses, and the two resets.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/GameState.h"
#include "tests/game/FakeUi.h"

namespace quarrow::test {
namespace {

// Each pair is a coordinate and the cell both CellCol and CellRow must give; cell n starts at
// (n-1)*32, so 32 gives 2 and 64 gives 3, and a value exactly halfway, such as 48 between 32 and
// 64, goes to the odd cell, 3; -16 lies halfway between -32 and 0 and gives 1, while -18 is nearer
// -32 and gives 0.
TEST(CellNumber, NearestCellStartWithHalvesToTheOddCell) {
  const std::vector<std::pair<int16_t, int16_t>> table = {
      {0, 1},   {14, 1},  {16, 1},  {18, 2},   {32, 2},   {48, 3},  {80, 3},
      {288, 10}, {320, 11}, {512, 17}, {544, 18}, {-16, 1}, {-18, 0}, {112, 5}};
  for (const auto& [v, cell] : table) {
    EXPECT_EQ(CellCol(v), cell) << v;
    EXPECT_EQ(CellRow(v), cell) << v;
  }
}

TEST(RandomRange, StaysWithinItsRange) {
  SeedRandom(1);
  // Twelve slots so that every drawn value from 1 to 10 can index the array directly.
  std::array<int, 12> seen{};
  for (int i = 0; i < 20000; ++i) {
    const int v = RandomRange(1, 10);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 10);
    ++seen[static_cast<size_t>(v)];
  }
  // Both ends must turn up in 20000 draws, showing the range includes its first and last value.
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[10], 0);
  for (int i = 0; i < 1000; ++i) {
    // The second argument counts the values: a count of 0 or 1 always returns the start, and 250
    // with 6 covers 250 to 255.
    ASSERT_EQ(RandomRange(1, 0), 1);
    ASSERT_EQ(RandomRange(1, 1), 1);
    ASSERT_EQ(RandomRange(7, 1), 7);
    const int v = RandomRange(250, 6);
    ASSERT_TRUE(v >= 250 && v <= 255) << v;
  }
}

TEST(RandomRange, DrawsAreUniform) {
  SeedRandom(99);
  constexpr int kDraws = 80000;
  std::array<int, 9> counts{};
  // A draw is used as an index with no check, so the array has a slot 0 and room up to 8.
  for (int i = 0; i < kDraws; ++i) ++counts[RandomRange(1, 8)];
  // Chi-square with 7 degrees of freedom: 24.3 is the 0.1 % point.
  double chi = 0;
  for (int k = 1; k <= 8; ++k) {
    // Each of the 8 values is expected 80000 / 8 = 10000 times.
    const double diff = counts[static_cast<size_t>(k)] - kDraws / 8.0;
    chi += diff * diff / (kDraws / 8.0);
  }
  EXPECT_LT(chi, 24.3);
  // Slot 0 could only be hit by a draw below the start of the range.
  EXPECT_EQ(counts[0], 0);
}

TEST(RandomRange, ASeedReplaysTheSameDraws) {
  std::vector<int> first;
  std::vector<int> again;
  std::vector<int> other;
  SeedRandom(5);
  for (int i = 0; i < 50; ++i) first.push_back(RandomRange(1, 100));
  SeedRandom(5);
  for (int i = 0; i < 50; ++i) again.push_back(RandomRange(1, 100));
  SeedRandom(6);
  for (int i = 0; i < 50; ++i) other.push_back(RandomRange(1, 100));
  EXPECT_EQ(first, again);
  // Fifty draws from seed 6 must differ somewhere from those of seed 5.
  EXPECT_NE(first, other);
}

// Recorded games replay only while the generator stays the same: pin it.
TEST(RandomRange, TheSequenceOfAFixedSeedIsPinned) {
  SeedRandom(2024);
  std::vector<int> draws;
  for (int i = 0; i < 12; ++i) draws.push_back(RandomRange(1, 100));
  // Changing either the generator or how RandomRange maps its output changes these twelve numbers.
  EXPECT_EQ(draws, (std::vector<int>{8, 55, 68, 35, 92, 83, 23, 61, 11, 94, 18, 84}));
}

TEST(WallAt, OutsideTheGridIsSolid) {
  GameState s;
  s.WallMap(1, 1) = 0;
  s.WallMap(18, 18) = 2;
  EXPECT_EQ(WallAt(s, 1, 1), 0);
  EXPECT_EQ(WallAt(s, 18, 18), 2);
  // Any column or row outside 1 to 18 reads as 1, even one far below the grid such as -300.
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{0, 5}, {19, 5}, {5, 0}, {5, 19}, {-300, 2}}) {
    EXPECT_EQ(WallAt(s, c, r), 1) << c << "," << r;
  }
}

TEST(Resets, BeginGameKeepsOnlyTheClockTicks) {
  // A game left in the middle of everything: a move and a death under way,
  // a swig, the key gem and the portal animating, a won flag, a level and
  // its monsters, and a difficulty of its own.
  GameState last;
  last.WallMap(3, 4) = 1;
  last.GemMap(5, 6) = {kRuby, 4};
  last.GemMap(18, 18).Frame = 7;
  last.AleMap(7, 8) = 1;
  last.Trolls.push_back({4, 9, 64, 96, 64, 64});
  last.Rogues.push_back({1, 3, 32, 32, 32, 64});
  last.PlayerX = 290;
  last.PlayerY = 354;
  last.PlayerDir = 4;
  last.PlayerStep = 9;
  last.PlayerMoving = last.PlayerDying = kTrue;
  last.PlayerPrevX = 288;
  last.PlayerPrevY = 352;
  last.Score = last.LifeProgress = 4321;
  last.Lives = 1;
  last.AleCount = 2;
  last.AleTimer = 8;
  last.AleDuration = 40;
  last.TimeLeft = last.LevelTime = 77;
  last.RubyCount = last.EmeraldCount = last.AmethystCount = last.DiamondCount = 1;
  last.GemsInLevel = last.GemsTaken = 6;
  last.KeyGemX = last.KeyGemY = last.PortalX = last.PortalY = 512;
  last.KeyGemShown = last.KeyGemTaken = last.PortalShown = kTrue;
  last.KeyGemFrame = 3;
  last.PortalFrame = 6;
  last.LevelIndex = last.LevelNumber = 9;
  last.LevelName = "Deep";
  last.MusicFile = "deep.mid";
  last.CaveStyle = 3;
  last.GameWon = kTrue;
  last.ClockTicks = 13;
  last.Difficulty = 0;

  // The state is copied so that `last` keeps every field of the old game.
  GameState next = last;
  BeginGame(next, 2);
  GameState fresh;  // as the program starts
  // Of the old game only ClockTicks survives; Difficulty comes from BeginGame's second argument.
  fresh.ClockTicks = 13;
  fresh.Difficulty = 2;
  EXPECT_TRUE(next == fresh);
  // These fields were set in the old game, so checking them directly confirms that the reset
  // cleared them.
  EXPECT_EQ(next.PlayerMoving, kFalse);
  EXPECT_EQ(next.PlayerDying, kFalse);
  EXPECT_EQ(next.AleDuration, 0);
  EXPECT_EQ(next.KeyGemFrame, 0);
  EXPECT_EQ(next.GemMap(18, 18).Frame, 0);
}

TEST(Resets, NewGameStartsFromScratchWhateverTheLastGameLeft) {
  GameState s;
  s.AleCount = 4;
  s.Lives = 0;
  s.KeyGemTaken = kTrue;
  s.AleTimer = 7;
  s.Score = 12345;
  s.RubyCount = s.EmeraldCount = s.AmethystCount = s.DiamondCount = 3;
  s.PlayerX = 100;
  s.PlayerY = 36;
  s.PlayerDir = 4;
  s.PlayerStep = 5;
  // NewGame is called on a state that looks like a lost game, with no lives left.
  NewGame(s);
  EXPECT_EQ(s.AleCount, 0);
  EXPECT_EQ(s.Lives, 3);
  EXPECT_EQ(s.KeyGemTaken, 0);
  EXPECT_EQ(s.AleTimer, 0);
  EXPECT_EQ(s.Score, 0);
  EXPECT_EQ(s.RubyCount + s.EmeraldCount + s.AmethystCount + s.DiamondCount, 0);
  // 288 and 320 land in column 10 and row 11, by the same cell table as the first test.
  EXPECT_EQ(s.PlayerX, 288);
  EXPECT_EQ(s.PlayerY, 320);
  EXPECT_EQ(s.PlayerDir, 2);
  EXPECT_EQ(s.PlayerStep, 17);
}

TEST(Resets, ResetForLevelKeepsCarriedAndWritesGems) {
  GameState s;
  FakeUi ui;
  s.Score = 500;
  s.LifeProgress = 400;
  s.Lives = 2;
  s.AleCount = 3;
  s.AleTimer = 9;
  s.PlayerMoving = kTrue;
  s.KeyGemTaken = kTrue;
  s.RubyCount = 1;
  s.EmeraldCount = 2;
  s.AmethystCount = 3;
  s.DiamondCount = 4;
  s.PlayerX = 512;
  s.PlayerY = 512;
  s.PlayerDir = 1;
  ResetForLevel(s, ui);
  // The fake UI logs each info call it receives, so this also pins the order of the four calls and
  // that each one shows 0.
  EXPECT_EQ(ui.Log, (std::vector<std::string>{"info 8 0", "info 7 0", "info 5 0", "info 6 0"}));
  // Score, life progress, lives and ale count carry over into the new level, while the ale timer,
  // the key gem and the position are reset.
  EXPECT_EQ(s.Score, 500);
  EXPECT_EQ(s.LifeProgress, 400);
  EXPECT_EQ(s.Lives, 2);
  EXPECT_EQ(s.AleCount, 3);
  EXPECT_EQ(s.AleTimer, 0);
  EXPECT_EQ(s.PlayerMoving, kFalse);  // put back standing, whatever move was under way
  EXPECT_EQ(s.KeyGemTaken, 0);
  EXPECT_EQ(s.PlayerX, 288);
  EXPECT_EQ(s.PlayerY, 320);
  EXPECT_EQ(s.PlayerDir, 2);
  EXPECT_EQ(s.PlayerStep, 17);
}

}  // namespace
}  // namespace quarrow::test
