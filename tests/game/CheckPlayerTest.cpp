// CheckPlayer: monsters touching Tamrek, pickups, key gem, portal, extra lives.
#include <gtest/gtest.h>

#include "tests/game/FakeUi.h"

namespace quarrow::test {
namespace {

class CheckPlayerTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    LevelSpec l;
    Put(l.Gems, 3, 3, '5');  // never taken, so the key gem stays hidden unless a test says so
    Start(l);
    PlaceTamrek(9, 9);  // x 256, y 256
  }
  // Sets all four carried gem counters at once; the robbery, bonus and pickup tests read them
  // back.
  void Carry(int32_t rubies, int32_t emeralds, int32_t amethysts, int32_t diamonds) {
    s.RubyCount = rubies;
    s.EmeraldCount = emeralds;
    s.AmethystCount = amethysts;
    s.DiamondCount = diamonds;
  }
  // Puts the shown portal on Tamrek's own position with the key gem already taken, so the next
  // CheckPlayer call enters it unless Tamrek is dying.
  void OpenPortalUnderTamrek() {
    s.PortalX = s.PlayerX;
    s.PortalY = s.PlayerY;
    s.PortalShown = kTrue;
    s.KeyGemTaken = kTrue;
  }
};

// A monster touches Tamrek when it is less than 16 pixels away on both axes; 16 on either axis is
// a miss. Each offset is tried once with a troll, which marks Tamrek dying with sound 7, and once
// with a rogue, which robs the carried ruby.
TEST_F(CheckPlayerTest, ContactIsWithinSixteenPixelsBothAxes) {
  struct Case {
    int Dx, Dy;
    bool Touches;
  };
  const Case cases[] = {{15, 15, true},  {-15, -15, true}, {15, -15, true}, {0, 0, true},
                        {16, 0, false},  {0, 16, false},   {-16, 0, false}, {0, -16, false},
                        {16, 16, false}, {15, 16, false},  {-15, -16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
    // Reset so that each offset is judged alone and not by an earlier case's death.
    s.PlayerDying = kFalse;
    s.Trolls = {ActorAt(256 + c.Dx, 256 + c.Dy, 1)};
    // Clears the log so that Count("hear 7") counts only this case's troll.
    ui.Forget();
    CheckPlayer(s, ui);
    EXPECT_EQ(s.PlayerDying, c.Touches ? kTrue : kFalse);
    EXPECT_EQ(ui.Count("hear 7"), c.Touches ? 1 : 0);
    // A rogue uses the same reach.
    s.Trolls.clear();
    s.PlayerDying = kFalse;
    s.Rogues = {ActorAt(256 + c.Dx, 256 + c.Dy, 1)};
    Carry(1, 0, 0, 0);
    CheckPlayer(s, ui);
    EXPECT_EQ(s.RubyCount, c.Touches ? 0 : 1);
    s.Rogues.clear();
  }
}

TEST_F(CheckPlayerTest, TrollsWithoutASwigKillWithOneSound) {
  // The troll at (256,250) and the one at (260,256) are within reach and the one at (100,100) is
  // not. The death sound is played once, but timer 4 is switched on once per touching troll, and
  // no troll is removed.
  s.Trolls = {ActorAt(256, 250, 1), ActorAt(100, 100, 1), ActorAt(260, 256, 1)};
  CheckPlayer(s, ui);
  EXPECT_EQ(ui.Only({"hear", "timer"}), (std::vector<std::string>{"hear 7", "timer 4 on", "timer 4 on"}));
  EXPECT_EQ(s.PlayerDying, kTrue);
  EXPECT_EQ(s.Trolls.size(), 3u);
  // Already dying: no sound, the death timer is asked for again.
  ui.Forget();
  CheckPlayer(s, ui);
  EXPECT_EQ(ui.Only({"hear", "timer"}), (std::vector<std::string>{"timer 4 on", "timer 4 on"}));
}

TEST_F(CheckPlayerTest, ASwigDestroysEveryTouchingMonster) {
  // With AleTimer above zero, a touch destroys the monster instead. Touching trolls are removed
  // first with sound 12 each, then touching rogues with sound 11. Monsters out of reach stay.
  s.AleTimer = 5;
  s.Trolls = {ActorAt(250, 256, 4), ActorAt(64, 64, 2), ActorAt(256, 262, 1)};
  s.Rogues = {ActorAt(256, 256, 3), ActorAt(400, 64, 1)};
  Carry(2, 0, 0, 0);
  CheckPlayer(s, ui);
  EXPECT_EQ(ui.Sounds, (std::vector<int16_t>{12, 12, 11}));
  ASSERT_EQ(s.Trolls.size(), 1u);
  EXPECT_EQ(s.Trolls[0].X, 64);
  ASSERT_EQ(s.Rogues.size(), 1u);
  EXPECT_EQ(s.Rogues[0].X, 400);
  EXPECT_EQ(s.PlayerDying, kFalse);
  EXPECT_EQ(s.RubyCount, 2);  // nothing stolen
}

TEST_F(CheckPlayerTest, ARobberyTakesTheGemsButNotThePoints) {
  // Both rogues touch Tamrek. The first robbery plays sound 10 and zeroes the four labels 8, 7, 5
  // and 6. The second finds nothing carried, so it plays no sound but still writes the four
  // labels. Score and GemsTaken are untouched and the rogues stay.
  s.Rogues = {ActorAt(256, 256, 1), ActorAt(260, 250, 2)};
  Carry(1, 2, 3, 4);
  s.GemsTaken = 10;
  s.Score = 50;
  s.PlayerDying = kTrue;  // robbed even while dying
  CheckPlayer(s, ui);
  EXPECT_EQ(ui.Only({"hear", "info"}),
            (std::vector<std::string>{"hear 10", "info 8 0", "info 7 0", "info 5 0", "info 6 0", "info 8 0",
                                      "info 7 0", "info 5 0", "info 6 0"}));
  EXPECT_EQ(s.RubyCount + s.EmeraldCount + s.AmethystCount + s.DiamondCount, 0);
  EXPECT_EQ(s.GemsTaken, 10);
  EXPECT_EQ(s.Score, 50);
  EXPECT_EQ(s.Rogues.size(), 2u);

  // With nothing carried: silent, the labels are still written.
  s.Rogues.pop_back();
  ui.Forget();
  CheckPlayer(s, ui);
  EXPECT_EQ(ui.Only({"hear", "info"}),
            (std::vector<std::string>{"info 8 0", "info 7 0", "info 5 0", "info 6 0"}));
}

TEST_F(CheckPlayerTest, EachGemKindCountsOnItsOwnLabel) {
  struct Case {
    char Kind;
    int Label;
    // A pointer to the GameState counter that this gem kind increments, so one loop checks all
    // four kinds.
    int32_t GameState::*Counter;
  };
  const Case cases[] = {{'1', 8, &GameState::RubyCount},
                        {'2', 7, &GameState::EmeraldCount},
                        {'3', 5, &GameState::AmethystCount},
                        {'4', 6, &GameState::DiamondCount}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    Carry(0, 0, 0, 0);
    s.Score = 100;
    s.LifeProgress = 100;
    s.GemsTaken = 0;
    // The digit is turned into a kind number 1..4 by subtracting '0'.
    s.GemMap(9, 9).Kind = static_cast<uint8_t>(c.Kind - '0');
    s.GemMap(9, 9).Frame = 6;
    ui.Forget();
    // Each pickup adds 5 to Score and to LifeProgress and 1 to GemsTaken, and clears the cell's
    // kind but keeps its frame. It logs sound 3, the kind's count label, then the score on label
    // 1.
    CheckPlayer(s, ui);
    EXPECT_EQ(ui.Only({"hear", "info"}),
              (std::vector<std::string>{"hear 3", "info " + std::to_string(c.Label) + " 1", "info 1 105"}));
    EXPECT_EQ(s.*c.Counter, 1);
    EXPECT_EQ(s.GemsTaken, 1);
    EXPECT_EQ(s.Score, 105);
    EXPECT_EQ(s.LifeProgress, 105);
    EXPECT_EQ(s.GemMap(9, 9).Kind, 0);
    EXPECT_EQ(s.GemMap(9, 9).Frame, 6);
  }
}

TEST_F(CheckPlayerTest, NoPickupOfAGemValueFiveNorWhileDying) {
  // A gem of kind 5 under Tamrek is not picked up and not counted.
  s.GemMap(9, 9).Kind = 5;
  CheckPlayer(s, ui);
  EXPECT_EQ(s.GemMap(9, 9).Kind, 5);
  EXPECT_EQ(s.GemsTaken, 0);

  // Dying: no gem, but the ale is still picked up.
  s.GemMap(9, 9).Kind = 1;
  s.AleMap(9, 9) = 1;
  s.PlayerDying = kTrue;
  ui.Forget();
  CheckPlayer(s, ui);
  EXPECT_EQ(s.GemMap(9, 9).Kind, 1);
  EXPECT_EQ(s.AleCount, 1);
  EXPECT_EQ(s.AleMap(9, 9), 0);
  EXPECT_EQ(ui.Only({"hear", "info"}), (std::vector<std::string>{"hear 4", "info 9 1"}));
}

TEST_F(CheckPlayerTest, KeyGemShowsWhenGemsAreGoneAndIsTaken) {
  // One of two gems is already taken, so taking kind 2 at (9,9) brings GemsTaken up to GemsInLevel
  // and shows the key gem. KeyGemX 512 and KeyGemY 32 are cell (17, 2) with 32-pixel cells, where
  // Tamrek is moved next. The portal is placed at (32,512), away from Tamrek.
  s.GemsInLevel = 2;
  s.GemsTaken = 1;
  s.GemMap(9, 9).Kind = 2;
  s.KeyGemX = 512;
  s.KeyGemY = 32;
  s.PortalX = 32;
  s.PortalY = 512;
  CheckPlayer(s, ui);
  EXPECT_EQ(s.KeyGemShown, kTrue);
  EXPECT_EQ(ui.Sounds, std::vector<int16_t>{3});  // the gem only: showing the key gem is silent

  // Dying in the key gem's cell takes nothing.
  PlaceTamrek(17, 2);
  s.PlayerDying = kTrue;
  ui.Forget();
  CheckPlayer(s, ui);
  EXPECT_EQ(s.KeyGemShown, kTrue);
  EXPECT_EQ(s.KeyGemTaken, 0);

  s.PlayerDying = kFalse;
  // Alive in the key gem's cell: the key gem is taken with sound 3, it is hidden, and the portal
  // is shown.
  CheckPlayer(s, ui);
  EXPECT_EQ(ui.Sounds, std::vector<int16_t>{3});
  EXPECT_EQ(s.KeyGemTaken, kTrue);
  EXPECT_EQ(s.KeyGemShown, 0);
  EXPECT_EQ(s.PortalShown, kTrue);
  // Once taken it never comes back.
  CheckPlayer(s, ui);
  EXPECT_EQ(s.KeyGemShown, 0);
}

TEST_F(CheckPlayerTest, ALevelWithoutGemsShowsTheKeyGemAtOnce) {
  // With no gems, GemsTaken already equals GemsInLevel at zero, so the first check shows the key
  // gem.
  Write("m2", LevelSpec{});
  ASSERT_TRUE(LoadLevel(s, ui, "m2"));
  PlaceTamrek(10, 11);
  CheckPlayer(s, ui);
  EXPECT_EQ(s.KeyGemShown, kTrue);
}

TEST_F(CheckPlayerTest, ExtraLifeAtFiveThousand) {
  // 4995 plus the 5-point gem reaches 5000. One life is added with sound 16, 5000 is subtracted
  // from LifeProgress, and label 4 shows the new count of lives.
  s.LifeProgress = 4995;
  s.Lives = 3;
  s.GemMap(9, 9).Kind = 1;
  CheckPlayer(s, ui);
  EXPECT_EQ(s.Lives, 4);
  EXPECT_EQ(s.LifeProgress, 0);
  EXPECT_EQ(ui.Sounds, (std::vector<int16_t>{3, 16}));
  EXPECT_EQ(ui.Info[4], "4");
}

TEST_F(CheckPlayerTest, APortalBonusPaysTheCarriedGems) {
  LevelSpec next;
  next.Title = "Second";
  Write("m2", next);
  // Each carried gem is worth 5 points on entering the portal: 3 rubies and 2 diamonds give 25, so
  // 100 becomes 125.
  Carry(3, 0, 0, 2);
  s.Score = 100;
  s.LifeProgress = 100;
  OpenPortalUnderTamrek();
  CheckPlayer(s, ui);
  EXPECT_EQ(s.Score, 125);
  EXPECT_EQ(s.LifeProgress, 125);
  EXPECT_EQ(s.LevelIndex, 2);
  EXPECT_EQ(s.RubyCount + s.DiamondCount, 0);  // cleared by the reset for the new level
}

// The panel shows the score with the bonus while the initials are asked,
// the same score they store.
TEST_F(CheckPlayerTest, TheLastBonusIsShownBeforeTheInitials) {
  // Level 50's portal wins the game. The bonus of 10 gems times 5 gives 170, and label 1 must
  // already show 170 when ShowInitials runs.
  s.LevelIndex = 50;
  s.Score = 120;
  ui.Info[1] = "120";
  Carry(1, 2, 3, 4);
  OpenPortalUnderTamrek();
  std::string shown;
  // Captures label 1 at the moment the initials are asked.
  ui.DuringInitials = [&] { shown = ui.Info[1]; };
  CheckPlayer(s, ui);
  EXPECT_EQ(s.Score, 170);
  EXPECT_EQ(shown, "170");
}

TEST_F(CheckPlayerTest, ABigBonusBuysOneLifePerCall) {
  Write("m2", LevelSpec{});
  // 4990 plus the 5050-point bonus gives 10040, but only 5000 is taken off per call. The first
  // call ends at 5040 with 4 lives, the second at 40 with 5, and the third adds nothing.
  s.LifeProgress = 4990;
  s.Lives = 3;
  Carry(1010, 0, 0, 0);  // 5050 points
  OpenPortalUnderTamrek();
  CheckPlayer(s, ui);
  EXPECT_EQ(s.LifeProgress, 5040);
  EXPECT_EQ(s.Lives, 4);
  CheckPlayer(s, ui);
  EXPECT_EQ(s.LifeProgress, 40);
  EXPECT_EQ(s.Lives, 5);
  CheckPlayer(s, ui);
  EXPECT_EQ(s.Lives, 5);
}

TEST_F(CheckPlayerTest, ThePortalLoadsTheNextLevelInOrder) {
  LevelSpec next;
  next.Title = "Second";
  next.Number = "2";
  next.Music = "second.mid";
  Put(next.Ale, 10, 11, '1');  // a mug at the start cell is taken in the same call
  Write("m2", next);
  Carry(1, 0, 0, 0);
  s.AleCount = 2;
  OpenPortalUnderTamrek();
  CheckPlayer(s, ui);
  // On the portal: the score label, sound 3, all four timers off, then loading, the level reset
  // and its labels, music, title "Second - 2", pictures, timers 3 to 1 back on (not 4), and
  // unloading. Last comes the mug at the new start cell (10,11), taken with sound 4, which raises
  // AleCount from 2 to 3.
  const std::vector<std::string> expected = {
      "info 1 5",    "hear 3",      "timer 4 off", "timer 3 off", "timer 2 off", "timer 1 off", "loading", "events",
      "clear",       "info 8 0",    "info 7 0",    "info 5 0",    "info 6 0",    "sounds second.mid",
      "hear 0",      "info 0 Second - 2", "pictures", "info 1 5",  "info 2 300",  "info 4 3",
      "info 3 0",    "info 9 2",    "timer 3 on",  "timer 2 on",  "timer 1 on",  "hear 9",
      "unload loading", "hear 4",   "info 9 3"};
  EXPECT_EQ(ui.Log, expected);
  EXPECT_EQ(s.LevelIndex, 2);
  EXPECT_EQ(s.PlayerX, 288);
  EXPECT_EQ(s.PlayerY, 320);
  EXPECT_EQ(s.KeyGemTaken, 0);
  EXPECT_EQ(s.PortalShown, 0);
  EXPECT_EQ(s.AleCount, 3);
}

TEST_F(CheckPlayerTest, MissingNextLevelReportedAndStops) {
  // The mug sits at the cell where a loaded level would place Tamrek, and 4999 plus the 5-point
  // bonus would reach an extra life; the failed load must leave both untouched.
  OpenPortalUnderTamrek();
  s.AleMap(10, 11) = 1;
  s.LifeProgress = 4999;
  Carry(1, 0, 0, 0);
  CheckPlayer(s, ui);
  ASSERT_EQ(ui.Failures.size(), 1u);
  // The message names the missing file as the level folder joined with "m2.lvl".
  EXPECT_EQ(ui.Failures[0], dir.Path() + "/m2.lvl: the file is missing");
  EXPECT_EQ(ui.Log.back(), "unload loading");
  // After a failed load every game timer stays off.
  EXPECT_FALSE(ui.Timers[1] || ui.Timers[2] || ui.Timers[3] || ui.Timers[4]);
  EXPECT_EQ(s.AleCount, 0);  // steps 7 and 8 did not run
  EXPECT_EQ(s.Lives, 3);
}

TEST_F(CheckPlayerTest, ThePortalOfLevelFiftyWinsTheGame) {
  // Winning logs the score, sound 3, timers 3 to 1 off, the cleared arena and the initials,
  // without loading anything. All timers are already off while the initials are asked. The mug
  // under Tamrek and the extra life are skipped even though 4999 plus 5 reaches 5000.
  s.LevelIndex = 50;
  s.LifeProgress = 4999;
  s.AleMap(9, 9) = 1;
  Carry(0, 1, 0, 0);
  OpenPortalUnderTamrek();
  std::array<bool, 5> during{};
  ui.DuringInitials = [&] { during = ui.Timers; };
  CheckPlayer(s, ui);
  EXPECT_EQ(ui.Log, (std::vector<std::string>{"info 1 5", "hear 3", "timer 3 off", "timer 2 off", "timer 1 off",
                                              "clear", "initials"}));
  EXPECT_EQ(s.GameWon, kTrue);
  EXPECT_FALSE(during[1] || during[2] || during[3] || during[4]);
  EXPECT_EQ(s.LifeProgress, 5004);  // the extra-life step did not run
  EXPECT_EQ(s.AleMap(9, 9), 1);
  EXPECT_EQ(s.LevelIndex, 50);
  EXPECT_TRUE(ui.Failures.empty());
}

// A cave pack's last cave wins as cave 50 does; the caves before it lead on.
TEST_F(CheckPlayerTest, ThePortalOfAPacksLastCaveWinsTheGame) {
  // LastLevel() returns 3, so cave 3's portal wins instead of cave 50's.
  ui.Last = 3;
  s.LevelIndex = 3;
  OpenPortalUnderTamrek();
  CheckPlayer(s, ui);
  EXPECT_EQ(s.GameWon, kTrue);
  EXPECT_EQ(ui.Log.back(), "initials");
  EXPECT_EQ(s.LevelIndex, 3);
}

TEST_F(CheckPlayerTest, ThePortalBeforeAPacksLastCaveLeadsOn) {
  // Cave 2 is before the pack's last cave, so its portal moves on to cave 3 and tries to load m3.
  ui.Last = 3;
  s.LevelIndex = 2;
  OpenPortalUnderTamrek();
  CheckPlayer(s, ui);
  EXPECT_EQ(s.GameWon, kFalse);
  EXPECT_EQ(s.LevelIndex, 3);
  ASSERT_EQ(ui.Failures.size(), 1u);  // the fixture folder holds no m3.lvl: it was looked for
  EXPECT_EQ(ui.Failures[0], dir.Path() + "/m3.lvl: the file is missing");
}

TEST_F(CheckPlayerTest, DyingTamrekCannotEnterThePortal) {
  // A dying Tamrek on an open portal does nothing: the level stays at 1 and nothing is asked of
  // the window.
  OpenPortalUnderTamrek();
  s.PlayerDying = kTrue;
  CheckPlayer(s, ui);
  EXPECT_EQ(s.LevelIndex, 1);
  EXPECT_TRUE(ui.Log.empty());
}

TEST(RemoveMonster, KeepsTheOrderOfTheSurvivors) {
  // RemoveMonster takes a 1-based index and a list, 1 for trolls and 2 for rogues. A list or index
  // out of range is ignored, as is a removal from an empty list, and the survivors keep their
  // order.
  GameState s;
  for (int i = 1; i <= 4; ++i) {
    Actor a;
    a.X = static_cast<int16_t>(i * 32);
    a.StartX = static_cast<int16_t>(i * 100);
    a.StartY = static_cast<int16_t>(i);
    a.Dir = static_cast<int16_t>(i);
    s.Trolls.push_back(a);
    s.Rogues.push_back(a);
  }
  const std::vector<Actor> all = s.Trolls;
  RemoveMonster(s, 2, 1);
  // Removing index 2 from the trolls drops all[1] and leaves the rogues untouched.
  EXPECT_EQ(s.Trolls, (std::vector<Actor>{all[0], all[2], all[3]}));
  EXPECT_EQ(s.Rogues, all);
  RemoveMonster(s, 4, 2);
  EXPECT_EQ(s.Rogues, (std::vector<Actor>{all[0], all[1], all[2]}));
  RemoveMonster(s, 1, 3);  // no such list
  RemoveMonster(s, 9, 1);  // no such actor
  EXPECT_EQ(s.Trolls.size(), 3u);
  // Three removals at index 1 empty the three-troll list; a fourth on the empty list is ignored.
  RemoveMonster(s, 1, 1);
  RemoveMonster(s, 1, 1);
  RemoveMonster(s, 1, 1);
  EXPECT_TRUE(s.Trolls.empty());
  RemoveMonster(s, 1, 1);
  EXPECT_TRUE(s.Trolls.empty());
}

}  // namespace
}  // namespace quarrow::test
