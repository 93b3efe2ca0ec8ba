// The small functions every rule uses, and the two resets.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/GameState.h"
#include "tests/game/FakeUi.h"

namespace quarrow::test {
namespace {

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
  std::array<int, 12> seen{};
  for (int i = 0; i < 20000; ++i) {
    const int v = RandomRange(1, 10);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 10);
    ++seen[static_cast<size_t>(v)];
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[10], 0);
  for (int i = 0; i < 1000; ++i) {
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
  for (int i = 0; i < kDraws; ++i) ++counts[RandomRange(1, 8)];
  // Chi-square with 7 degrees of freedom: 24.3 is the 0.1 % point.
  double chi = 0;
  for (int k = 1; k <= 8; ++k) {
    const double diff = counts[static_cast<size_t>(k)] - kDraws / 8.0;
    chi += diff * diff / (kDraws / 8.0);
  }
  EXPECT_LT(chi, 24.3);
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
  EXPECT_NE(first, other);
}

// Recorded games replay only while the generator stays the same: pin it.
TEST(RandomRange, TheSequenceOfAFixedSeedIsPinned) {
  SeedRandom(2024);
  std::vector<int> draws;
  for (int i = 0; i < 12; ++i) draws.push_back(RandomRange(1, 100));
  EXPECT_EQ(draws, (std::vector<int>{8, 55, 68, 35, 92, 83, 23, 61, 11, 94, 18, 84}));
}

TEST(WallAt, OutsideTheGridIsSolid) {
  GameState s;
  s.WallMap(1, 1) = 0;
  s.WallMap(18, 18) = 2;
  EXPECT_EQ(WallAt(s, 1, 1), 0);
  EXPECT_EQ(WallAt(s, 18, 18), 2);
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{0, 5}, {19, 5}, {5, 0}, {5, 19}, {-300, 2}}) {
    EXPECT_EQ(WallAt(s, c, r), 1) << c << "," << r;
  }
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
  NewGame(s);
  EXPECT_EQ(s.AleCount, 0);
  EXPECT_EQ(s.Lives, 3);
  EXPECT_EQ(s.KeyGemTaken, 0);
  EXPECT_EQ(s.AleTimer, 0);
  EXPECT_EQ(s.Score, 0);
  EXPECT_EQ(s.RubyCount + s.EmeraldCount + s.AmethystCount + s.DiamondCount, 0);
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
  EXPECT_EQ(ui.Log, (std::vector<std::string>{"info 8 0", "info 7 0", "info 5 0", "info 6 0"}));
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
