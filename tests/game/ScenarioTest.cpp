// A short game driven the way the game window's timers drive it: Tamrek walks
// over the gems and a mug of ale, takes the key gem, enters the portal and
// arrives in the second cave with what he earned.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/FakeUi.h"

namespace quarrow::test {
namespace {

// One run for each corner the key gem can take.
class ScenarioTest : public RulesTest, public testing::WithParamInterface<int> {
 protected:
  // The timers as the window runs them: every 20 ms the animation tick first
  // when its 100 ms are due, then the movement tick, then the input tick; the
  // death tick every 80 ms. Each runs only while its timer is on.
  void RunUntil(int64_t end) {
    while (ui.Now < end) {
      ui.Now += 20;
      if (ui.Now % 100 == 0 && ui.Timers[1]) AnimationTick(s);
      if (ui.Timers[2]) MovementTick(s, ui);
      if (ui.Timers[3]) InputTick(s, ui);
      if (ui.Now % 80 == 0 && ui.Timers[4]) DeathTick(s, ui);
    }
  }

  // Holds an arrow for exactly the input ticks that start `cells` moves.
  // A cell takes 16 movement ticks, 320 ms, and the next move starts in the
  // input tick of the same 20 ms.
  void Walk(GameKey key, int cells) {
    if (cells <= 0) return;
    ui.Script.push_back({key, next_ - 10, next_ + 320 * (cells - 1) + 10});
    next_ += 320 * cells;
  }
  void WalkTo(int fromC, int fromR, int toC, int toR) {
    Walk(toC > fromC ? GameKey::Right : GameKey::Left, std::abs(toC - fromC));
    Walk(toR > fromR ? GameKey::Down : GameKey::Up, std::abs(toR - fromR));
  }

  int64_t next_ = 20;  // the first input tick
};

TEST_P(ScenarioTest, GemsToTheNextCave) {
  LevelSpec first;
  first.Title = "First Hall";
  first.Music = "first.mid";
  Put(first.Gems, 10, 12, '1');
  Put(first.Gems, 10, 13, '4');
  Put(first.Ale, 10, 14, '1');
  // A troll shut in a pocket of its own, out of the way.
  first.Trolls = {{128, 128, 1}};
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{5, 4}, {5, 6}, {4, 5}, {6, 5}}) Put(first.Walls, c, r, '#');
  LevelSpec second;
  second.Title = "Second Hall";
  second.Number = "2";
  second.Music = "second.mid";
  second.LevelTime = "200";
  second.TimeLeft = "150";
  Put(second.Gems, 3, 3, '2');
  second.Rogues = {{448, 96, 3}};
  Write("m2", second);
  Write("m1", first);
  // The corners come from the draw: find a seed that puts the key gem in this run's corner.
  const std::pair<int16_t, int16_t> corners[] = {{32, 32}, {512, 32}, {32, 512}, {512, 512}};
  const auto wanted = corners[GetParam() - 1];
  for (uint64_t seed = 1;; ++seed) {
    ASSERT_LT(seed, 200u);
    SeedRandom(seed);
    ASSERT_TRUE(StartGame(s, ui));
    if (std::make_pair(s.KeyGemX, s.KeyGemY) == wanted) break;
  }
  ui.Forget();

  const int keyC = CellCol(s.KeyGemX);
  const int keyR = CellRow(s.KeyGemY);
  const int portalC = CellCol(s.PortalX);
  const int portalR = CellRow(s.PortalY);
  Walk(GameKey::Down, 3);
  const int64_t overTheGems = next_;
  WalkTo(10, 14, keyC, keyR);
  const int64_t atTheKey = next_;
  WalkTo(keyC, keyR, portalC, portalR);
  const int64_t atThePortal = next_;

  RunUntil(overTheGems);
  EXPECT_EQ(s.PlayerX, 288);
  EXPECT_EQ(s.PlayerY, 416);
  EXPECT_EQ(s.Score, 10);
  EXPECT_EQ(s.RubyCount, 1);
  EXPECT_EQ(s.DiamondCount, 1);
  EXPECT_EQ(s.AleCount, 1);
  EXPECT_EQ(s.KeyGemShown, kTrue);
  EXPECT_EQ(ui.Info[8], "1");
  EXPECT_EQ(ui.Info[6], "1");
  EXPECT_EQ(ui.Info[9], "1");

  RunUntil(atTheKey);
  EXPECT_EQ(s.KeyGemTaken, kTrue);
  EXPECT_EQ(s.PortalShown, kTrue);
  EXPECT_EQ(s.LevelIndex, 1);

  RunUntil(atThePortal + 200);
  EXPECT_EQ(s.LevelIndex, 2);
  EXPECT_EQ(s.LevelName, "Second Hall");
  EXPECT_EQ(ui.Info[0], "Second Hall - 2");
  EXPECT_EQ(s.Score, 20);  // two gems and the bonus for carrying them
  EXPECT_EQ(ui.Info[1], "20");
  EXPECT_EQ(s.Lives, 3);
  EXPECT_EQ(s.AleCount, 1);
  EXPECT_EQ(ui.Info[9], "1");
  EXPECT_EQ(s.RubyCount + s.EmeraldCount + s.AmethystCount + s.DiamondCount, 0);
  for (int label : {5, 6, 7, 8}) EXPECT_EQ(ui.Info[label], "0") << label;
  EXPECT_EQ(s.GemsInLevel, 1);
  EXPECT_EQ(s.GemsTaken, 0);
  EXPECT_EQ(s.KeyGemShown, 0);
  EXPECT_EQ(s.PortalShown, 0);
  EXPECT_EQ(s.KeyGemTaken, 0);
  EXPECT_EQ(s.PlayerX, 288);
  EXPECT_EQ(s.PlayerY, 320);
  EXPECT_EQ(s.PlayerStep, 17);
  ASSERT_EQ(s.Rogues.size(), 1u);
  EXPECT_EQ(s.Rogues[0].StartX, 448);
  EXPECT_TRUE(s.Trolls.empty());
  EXPECT_TRUE(ui.Timers[1] && ui.Timers[2] && ui.Timers[3]);
  EXPECT_FALSE(ui.Timers[4]);
  EXPECT_LE(s.TimeLeft, 150);
  EXPECT_GE(s.TimeLeft, 149);
  EXPECT_EQ(ui.Sounds, (std::vector<int16_t>{3, 3, 4, 3, 3, 0, 9}));
  EXPECT_EQ(ui.Only({"sounds", "loading", "unload"}),
            (std::vector<std::string>{"loading", "sounds second.mid", "unload loading"}));
  EXPECT_TRUE(ui.Failures.empty());
  EXPECT_EQ(s.PlayerDying, 0);
}

// Named after the corner, in the order of the table above.
std::string CornerName(const testing::TestParamInfo<int>& info) {
  const char* const names[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
  return names[info.param - 1];
}

INSTANTIATE_TEST_SUITE_P(Corner, ScenarioTest, testing::Values(1, 2, 3, 4), CornerName);

}  // namespace
}  // namespace quarrow::test
