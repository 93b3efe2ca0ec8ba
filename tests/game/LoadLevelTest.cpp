// Loading a level into the game state, and the start of a game.
#include <gtest/gtest.h>

#include "tests/game/FakeUi.h"

namespace quarrow::test {
namespace {

// Shares the fixture's state `s`, the fake window `ui` and the level folder `dir` that `Write`
// fills, so each test writes the level files it loads.
class LoadLevelTest : public RulesTest {};

TEST_F(LoadLevelTest, TimesFollowTheDifficulty) {
  struct Case {
    int16_t Difficulty;
    int32_t Expected;
  };
  // Each case gives the time the plain level gets. Difficulties outside 0..2, such as 3 and -1,
  // are expected to get the same 300 as difficulty 1.
  const Case cases[] = {{0, 400}, {1, 300}, {2, 260}, {3, 300}, {-1, 300}};
  LevelSpec l;
  Write("m1", l);
  // These values differ from the defaults, so the next load shows whether the difficulty shifts
  // the file's own numbers.
  l.LevelTime = "250";
  l.TimeLeft = "-30";
  Write("m2", l);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Difficulty);
    s.Difficulty = c.Difficulty;
    ASSERT_TRUE(LoadLevel(s, ui, "m1"));
    EXPECT_EQ(s.LevelTime, c.Expected);
    EXPECT_EQ(s.TimeLeft, c.Expected);
    ASSERT_TRUE(LoadLevel(s, ui, "m2"));
    // The file's times move by the same offset as the plain level's. On difficulty 0 that gives
    // 250 + 100 = 350 and -30 + 100 = 70; on difficulty 2 it gives 250 - 40 = 210 and -70.
    EXPECT_EQ(s.LevelTime, 250 + (c.Expected - 300));
    EXPECT_EQ(s.TimeLeft, -30 + (c.Expected - 300));
  }
}

TEST_F(LoadLevelTest, BuildsTheLevelFromTheFile) {
  LevelSpec l;
  // The file holds the title in quotes because of its comma. The loaded name is expected without
  // them.
  l.Title = "\"Hall, of Kings\"";
  l.Number = "7";
  l.Music = "hall.mid";
  l.Style = "4";
  l.Trolls = {{64, 96, 4}, {128, 128, 2}};
  l.Rogues = {{480, 64, 3}};
  l.Extras = {{9, 9, 9}};
  Put(l.Walls, 6, 6, '2');
  Put(l.Gems, 2, 5, '1');
  Put(l.Gems, 3, 5, '4');
  Put(l.Gems, 12, 2, '5');  // no kind of gem, yet it counts
  Put(l.Ale, 8, 3, '1');
  Write("m7", l);

  // What a previous level left behind.
  s.Trolls.assign(5, ActorAt(32, 32, 1, 9));
  // These leftovers must be cleared or replaced by the load. The score, lives, ale, rubies and
  // position set below must survive it.
  s.KeyGemShown = kTrue;
  s.PortalShown = kTrue;
  s.GemsTaken = 12;
  s.GemsInLevel = 12;
  s.GemMap(1, 1).Frame = 3;
  s.GemMap(9, 9).Kind = 2;
  s.AleMap(10, 10) = 1;
  s.Score = 55;
  s.Lives = 2;
  s.AleCount = 3;
  s.RubyCount = 2;
  s.PlayerX = 64;

  ASSERT_TRUE(LoadLevel(s, ui, "m7"));

  EXPECT_EQ(s.LevelName, "Hall, of Kings");
  EXPECT_EQ(s.LevelNumber, 7);
  EXPECT_EQ(s.MusicFile, "hall.mid");
  EXPECT_EQ(s.CaveStyle, 4);
  Actor first;
  first.X = 64;
  first.Y = 96;
  first.Dir = 4;
  first.StartX = 64;
  first.StartY = 96;
  first.Step = 0;
  // The five old trolls would show up here if the load only overwrote the first entries.
  ASSERT_EQ(s.Trolls.size(), 2u);  // fewer than the level before: only the new ones
  EXPECT_EQ(s.Trolls[0], first);
  EXPECT_EQ(s.Trolls[1].StartY, 128);
  ASSERT_EQ(s.Rogues.size(), 1u);
  EXPECT_EQ(s.Rogues[0].Dir, 3);
  EXPECT_EQ(s.KeyGemShown, 0);
  EXPECT_EQ(s.PortalShown, 0);
  EXPECT_EQ(s.GemsTaken, 0);
  // The three gem cells put above, including the one of kind 5.
  EXPECT_EQ(s.GemsInLevel, 3);
  EXPECT_EQ(s.WallMap(6, 6), 2);
  // This cell was never `Put`, so it keeps the default wall picture's value.
  EXPECT_EQ(s.WallMap(1, 6), 1);
  EXPECT_EQ(s.GemMap(9, 9).Kind, 0);
  EXPECT_EQ(s.GemMap(3, 5).Kind, 4);
  EXPECT_EQ(s.AleMap(10, 10), 0);
  EXPECT_EQ(s.AleMap(8, 3), 1);
  // Gem cells get a phase 1..8; the others keep their frame.
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{2, 5}, {3, 5}, {12, 2}}) {
    EXPECT_GE(s.GemMap(c, r).Frame, 1);
    EXPECT_LE(s.GemMap(c, r).Frame, 8);
  }
  EXPECT_EQ(s.GemMap(1, 1).Frame, 3);
  // Tamrek and what he carries are the callers' business.
  EXPECT_EQ(s.Score, 55);
  EXPECT_EQ(s.Lives, 2);
  EXPECT_EQ(s.AleCount, 3);
  EXPECT_EQ(s.RubyCount, 2);
  EXPECT_EQ(s.PlayerX, 64);

  // The order is fixed: music, sound 0, title label, pictures, then labels for score, time, lives,
  // swig timer and ale count.
  EXPECT_EQ(ui.Log, (std::vector<std::string>{"sounds hall.mid", "hear 0", "info 0 Hall, of Kings - 7",
                                              "pictures", "info 1 55", "info 2 300", "info 4 2",
                                              "info 3 0", "info 9 3"}));
}

TEST_F(LoadLevelTest, KeyGemAndPortalInOppositeDrawnCorners) {
  Write("m1", LevelSpec{});
  std::set<std::pair<int, int>> keyCorners;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SeedRandom(seed);
    ASSERT_TRUE(LoadLevel(s, ui, "m1"));
    EXPECT_TRUE(s.KeyGemX == 32 || s.KeyGemX == 512);
    EXPECT_TRUE(s.KeyGemY == 32 || s.KeyGemY == 512);
    // The portal sits in the corner diagonally opposite the key gem, so each coordinate pair sums
    // to 32 + 512.
    EXPECT_EQ(s.KeyGemX + s.PortalX, 544);
    EXPECT_EQ(s.KeyGemY + s.PortalY, 544);
    keyCorners.insert({s.KeyGemX, s.KeyGemY});
    // The draw after the gem phases (none here) is the corner k of the table.
    SeedRandom(seed);
    // Reseeding repeats the loader's draws, and an empty level makes no gem-phase draws first.
    const int k = RandomRange(1, 4);
    const std::pair<int, int> expected[] = {{32, 32}, {512, 32}, {32, 512}, {512, 512}};
    EXPECT_EQ(std::make_pair(int{s.KeyGemX}, int{s.KeyGemY}), expected[k - 1]);
  }
  // Sixty seeds are enough to reach every corner at least once.
  EXPECT_EQ(keyCorners.size(), 4u);
}

TEST_F(LoadLevelTest, ALevelWithoutGemsCountsNone) {
  Write("m1", LevelSpec{});
  s.GemsInLevel = 9;
  ASSERT_TRUE(LoadLevel(s, ui, "m1"));
  EXPECT_EQ(s.GemsInLevel, 0);
}

TEST_F(LoadLevelTest, BadFileLeavesStateAndIsReportedOnce) {
  LevelSpec good;
  good.Trolls = {{64, 64, 1}};
  Write("m1", good);
  ASSERT_TRUE(LoadLevel(s, ui, "m1"));
  s.Score = 70;
  s.GemMap(4, 4).Frame = 6;

  const std::string full = Render(good);
  std::string tooBig = full;
  // 70000 does not fit the troll's direction field, so the reader reports it on that line.
  tooBig.replace(tooBig.find("64,64,1"), 7, "64,64,70000");
  LevelSpec badMusic = good;
  badMusic.Music = "../../etc/passwd";
  LevelSpec hugeTime = good;
  // On Easy the load adds 100 to this time, which overflows a 32-bit value. On Normal the offset
  // is 0, which is why the file loads at the end.
  hugeTime.LevelTime = "2147483600";
  struct Case {
    const char* Name;
    std::string Text;  // empty: no file at all
    int16_t Difficulty;
    std::string Expected;
  };
  const Case cases[] = {
      {"missing", "", 1, "/m2.lvl: the file is missing"},
      {"ends early", full.substr(0, full.size() / 2), 1, "/m2.lvl: ends early at line"},
      {"value too big", tooBig, 1, "/m2.lvl: line 8: troll 1 direction: '70000' does not fit"},
      {"bad music name", Render(badMusic), 1, "/m2.lvl: line 3: music file"},
      {"time overflows on Easy", Render(hugeTime), 0, "/m2.lvl: level time 2147483600 does not fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removing the file first gives the "missing" case no file, and stops an earlier case's text
    // from leaking into the next.
    std::filesystem::remove(dir.Path() + "/m2.lvl");
    if (!c.Text.empty()) Write("m2", c.Text);
    s.Difficulty = c.Difficulty;
    // Emptying the log and the failures makes the single-entry checks below count only this case.
    ui.Forget();
    ui.Failures.clear();
    // The whole state is copied so that a failed load can be shown to change nothing in it.
    const GameState before = s;
    EXPECT_FALSE(LoadLevel(s, ui, "m2"));
    EXPECT_TRUE(s == before);
    ASSERT_EQ(ui.Failures.size(), 1u);
    EXPECT_NE(ui.Failures[0].find(dir.Path() + c.Expected), std::string::npos) << ui.Failures[0];
    EXPECT_EQ(ui.Log.size(), 1u);  // no sound, picture or label was touched
  }
  // The same file is fine on "Normal".
  s.Difficulty = 1;
  EXPECT_TRUE(LoadLevel(s, ui, "m2"));
}

TEST_F(LoadLevelTest, MissingPicturesStopTheLoadBeforeTheLabels) {
  Write("m1", LevelSpec{});
  ui.PicturesLoad = false;
  EXPECT_FALSE(LoadLevel(s, ui, "m1"));
  // The title label is set before the pictures are asked for. When the pictures fail, no later
  // label is written.
  EXPECT_EQ(ui.Only({"info", "pictures"}), (std::vector<std::string>{"info 0 Test Cave - 1", "pictures"}));
  EXPECT_TRUE(ui.Failures.empty());  // the window reported it itself
}

TEST_F(LoadLevelTest, StartGameSetsUpAndLoadsTheFirstLevel) {
  struct Case {
    int16_t Difficulty;
    int16_t AleDuration;
  };
  // Difficulty 5 keeps the AleDuration of 33 left from the earlier game, while known difficulties
  // set 40, 20 or 10.
  const Case cases[] = {{0, 40}, {1, 20}, {2, 10}, {5, 33}};
  LevelSpec l;
  l.Title = "First";
  Write("m1", l);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Difficulty);
    GameState fresh;
    fresh.Difficulty = c.Difficulty;
    fresh.AleDuration = 33;  // left from an earlier game
    fresh.LifeProgress = 4000;
    fresh.Score = 900;
    fresh.Lives = 0;
    fresh.LevelIndex = 50;
    fresh.RubyCount = 4;
    ui.Forget();
    ASSERT_TRUE(StartGame(fresh, ui));
    EXPECT_EQ(fresh.AleDuration, c.AleDuration);
    EXPECT_EQ(fresh.LifeProgress, 0);
    EXPECT_EQ(fresh.Score, 0);
    EXPECT_EQ(fresh.Lives, 3);
    EXPECT_EQ(fresh.LevelIndex, 1);
    EXPECT_EQ(fresh.LevelName, "First");
    const std::vector<std::string> head(ui.Log.begin(), ui.Log.begin() + 5);
    // The four gem labels are zeroed before the music is set.
    EXPECT_EQ(head, (std::vector<std::string>{"info 8 0", "info 7 0", "info 5 0", "info 6 0", "sounds cave.mid"}));
    EXPECT_EQ(ui.Info[4], "3");
    EXPECT_EQ(ui.Info[1], "0");
  }
}

TEST_F(LoadLevelTest, StartGameReportsAMissingFirstLevel) {
  // The fixture wrote no m1 here, so the first load fails and is reported once with the full path.
  EXPECT_FALSE(StartGame(s, ui));
  ASSERT_EQ(ui.Failures.size(), 1u);
  EXPECT_EQ(ui.Failures[0], dir.Path() + "/m1.lvl: the file is missing");
}

}  // namespace
}  // namespace quarrow::test
