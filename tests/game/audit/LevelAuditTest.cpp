// The checker must catch each fault it promises to catch, and pass a fair
// cave untouched. Each case starts from one small fair cave and breaks one
// thing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/audit/LevelAudit.h"
#include "tests/support/TempFolder.h"

namespace quarrow::audit {
namespace {

using quarrow::ActorEntry;
using quarrow::LevelData;

// An open hall: solid rim, floor inside, one gem straight above the start,
// one troll far off in the top-left, a mug of ale beside the start.
LevelData FairCave() {
  LevelData level;
  level.LevelName = "Test Hall";
  level.LevelNumber = 3;
  level.MusicFile = "hall.mid";
  level.CaveStyle = 2;
  level.LevelTime = 300;
  level.TimeLeft = 300;
  for (int r = 1; r <= 18; ++r)
    for (int c = 1; c <= 18; ++c) level.Walls(c, r) = (r == 1 || r == 18 || c == 1 || c == 18) ? 1 : 0;
  level.Gems(10, 5) = 1;
  level.Ale(11, 11) = 1;
  level.Trolls.push_back({96, 96, 4});  // column 4, row 4
  return level;
}

// Walls a cell in on all four sides.
void Enclose(LevelData& level, int c, int r, int16_t value = 1) {
  level.Walls(c, r - 1) = value;
  level.Walls(c, r + 1) = value;
  level.Walls(c - 1, r) = value;
  level.Walls(c + 1, r) = value;
}

bool Mentions(const Audit& audit, const std::string& words) {
  for (const auto& fault : audit.Faults)
    if (fault.Text.find(words) != std::string::npos) return true;
  return false;
}

std::string Listed(const Audit& audit) {
  std::string all;
  for (const auto& fault : audit.Faults) all += "\n  " + fault.Text;
  return all.empty() ? " (none)" : all;
}

TEST(LevelAudit, FairCavePassesWithItsCounts) {
  const Audit audit = AuditLevel(FairCave(), 3);
  EXPECT_TRUE(audit.Faults.empty()) << Listed(audit);
  EXPECT_EQ(audit.Gems, 1);
  EXPECT_EQ(audit.Trolls, 1);
  EXPECT_EQ(audit.Rogues, 0);
  EXPECT_EQ(audit.Ale, 1);
}

TEST(LevelAudit, TourGoesGemWorstCornerThenOpposite) {
  // Start (10, 11) to the gem (10, 5): 6. From there the farthest key-gem
  // corner is (2, 17), 8 + 12 = 20 away, and its portal (17, 2) another 30.
  EXPECT_EQ(TourCells(FairCave()), 6 + 20 + 30);
}

TEST(LevelAudit, TourTakesTheNearestGemFirst) {
  LevelData level = FairCave();
  level.Gems(10, 5) = 0;
  level.Gems(10, 16) = 2;  // 5 from the start
  level.Gems(10, 8) = 3;   // 3 from the start: taken first, then 8 down to (10, 16)
  // From (10, 16) the worst corner is (2, 2): 8 + 14 = 22, then 30.
  EXPECT_EQ(TourCells(level), 3 + 8 + 22 + 30);
}

TEST(LevelAudit, TourAvoidsSecretPassagesYetTheyCount) {
  LevelData level = FairCave();
  // A wall across the hall from column 2 to 16 at row 8; its gap at column 10
  // is a secret passage, so the plain way goes round by column 17.
  for (int c = 2; c <= 16; ++c) level.Walls(c, 8) = 1;
  level.Walls(10, 8) = 2;
  EXPECT_EQ(PathCells(level, kStartCell, {10, 5}, false), 6);
  EXPECT_EQ(PathCells(level, kStartCell, {10, 5}, true), 7 + 6 + 7);
  const Audit audit = AuditLevel(level, 3);
  EXPECT_TRUE(audit.Faults.empty()) << Listed(audit);
}

TEST(LevelAudit, TimeMustLeaveFortyPercentOfHardSpare) {
  // 56 cells are 44.8 clock units: 0.6 x (115 - 40) = 45 is enough, 0.6 x 74 is not.
  LevelData level = FairCave();
  level.LevelTime = level.TimeLeft = 115;
  EXPECT_TRUE(AuditLevel(level, 3).Faults.empty());
  EXPECT_NEAR(Slack(115, 56), 0.2, 1e-9);
  level.LevelTime = level.TimeLeft = 114;
  const Audit audit = AuditLevel(level, 3);
  EXPECT_TRUE(Mentions(audit, "too short")) << Listed(audit);
}

TEST(LevelAudit, TheShorterOfTheTwoTimesCounts) {
  LevelData level = FairCave();
  level.LevelTime = 300;
  level.TimeLeft = 100;
  EXPECT_TRUE(Mentions(AuditLevel(level, 3), "too short"));
  level.LevelTime = 100;
  level.TimeLeft = 300;
  EXPECT_TRUE(Mentions(AuditLevel(level, 3), "too short"));
}

struct BrokenCase {
  const char* Name;
  std::function<void(LevelData&)> Break;
  const char* Words;  // a fault naming the problem contains these
};

class BrokenCave : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCave, IsReported) {
  LevelData level = FairCave();
  GetParam().Break(level);
  const Audit audit = AuditLevel(level, 3);
  EXPECT_TRUE(Mentions(audit, GetParam().Words)) << "faults:" << Listed(audit);
}

const BrokenCase kBroken[] = {
    {"WalledStart", [](LevelData& l) { l.Walls(10, 11) = 1; }, "start (column 10, row 11) is walled"},
    {"WalledCorner", [](LevelData& l) { l.Walls(17, 17) = 1; }, "corner column 17, row 17"},
    {"GemBehindWalls", [](LevelData& l) { Enclose(l, 10, 5); }, "gem at column 10, row 5 cannot be reached"},
    {"CornerBehindWalls",
     [](LevelData& l) {
       l.Walls(3, 2) = 1;
       l.Walls(2, 3) = 1;
     },
     "corner at column 2, row 2 cannot be reached"},
    {"AleBehindWalls", [](LevelData& l) { Enclose(l, 11, 11); }, "ale at column 11, row 11 cannot be reached"},
    {"GemOnlyThroughSecret", [](LevelData& l) { Enclose(l, 10, 5, 2); }, "only be reached through a secret passage"},
    {"GemKindOutOfRange", [](LevelData& l) { l.Gems(10, 5) = 5; }, "gem value 5"},
    {"GemInCorner", [](LevelData& l) { l.Gems(2, 17) = 4; }, "gem lies in the corner"},
    {"TrollInOuterRing", [](LevelData& l) { l.Trolls[0] = {0, 96, 2}; }, "troll 1 starts in the outer ring"},
    {"RogueInOuterRing", [](LevelData& l) { l.Rogues.push_back({160, 544, 1}); }, "rogue 1 starts in the outer ring"},
    {"TrollBetweenCells", [](LevelData& l) { l.Trolls[0] = {100, 96, 2}; }, "does not stand on a cell"},
    {"TrollOffTheField", [](LevelData& l) { l.Trolls[0] = {576, 96, 2}; }, "does not stand on a cell"},
    {"TrollInsideWall",
     [](LevelData& l) { l.Walls(4, 4) = 1; },
     "troll 1 starts inside a wall"},
    {"TrollBesideStart", [](LevelData& l) { l.Trolls[0] = {320, 352, 3}; }, "troll 1 starts 2 cells from"},
    {"RogueBesideStart", [](LevelData& l) { l.Rogues.push_back({288, 256, 1}); }, "rogue 1 starts 2 cells from"},
    {"TrollInLineOfStart", [](LevelData& l) { l.Trolls[0] = {288, 128, 2}; }, "open line of Tamrek's start"},
    {"BadDirection", [](LevelData& l) { l.Trolls[0].Dir = 7; }, "direction 7"},
    {"OpenRim", [](LevelData& l) { l.Walls(18, 9) = 2; }, "outer ring is open at column 18, row 9"},
    {"WrongNumber", [](LevelData& l) { l.LevelNumber = 4; }, "shows number 4 but is level 3"},
    {"NoTitle", [](LevelData& l) { l.LevelName.clear(); }, "no title"},
    {"TitleMusic", [](LevelData& l) { l.MusicFile = "theme.mid"; }, "title music"},
    {"NoStyle", [](LevelData& l) { l.CaveStyle = 0; }, "cave style 0"},
    {"TooLittleTime", [](LevelData& l) { l.LevelTime = l.TimeLeft = 60; }, "too short"},
};

INSTANTIATE_TEST_SUITE_P(Faults, BrokenCave, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LevelAudit, OnlyASolidWallBlocksATrollsLineOfSight) {
  LevelData level = FairCave();
  level.Trolls[0] = {128, 320, 4};  // column 5, row 11: five cells left of the start
  EXPECT_TRUE(Mentions(AuditLevel(level, 3), "open line"));
  level.Walls(7, 11) = 2;  // a secret passage hides nothing
  EXPECT_TRUE(Mentions(AuditLevel(level, 3), "open line"));
  level.Walls(7, 11) = 1;
  const Audit audit = AuditLevel(level, 3);
  EXPECT_TRUE(audit.Faults.empty()) << Listed(audit);
}

class AssetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.Path();
    std::filesystem::create_directories(root_ / "SOMU");
    std::filesystem::create_directories(root_ / "gfx");
    for (const char* name : {"SOMU/hall.mid", "gfx/cavewall2.bmp", "gfx/background2.bmp"})
      std::ofstream(root_ / name) << "x";
  }
  testing_support::TempFolder temp_;
  std::filesystem::path root_;
};

TEST_F(AssetFolder, AllThreeFilesThereIsFine) {
  EXPECT_TRUE(AuditAssets(FairCave(), root_.string()).empty());
}

TEST_F(AssetFolder, EachMissingOrEmptyFileIsNamed) {
  std::filesystem::remove(root_ / "SOMU/hall.mid");
  std::ofstream(root_ / "gfx/background2.bmp", std::ios::trunc).close();
  LevelData level = FairCave();
  const auto faults = AuditAssets(level, root_.string());
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].find("hall.mid"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("background2.bmp"), std::string::npos) << faults[1];

  level.CaveStyle = 5;  // no pictures of style 5
  EXPECT_EQ(AuditAssets(level, root_.string()).size(), 3u);
}

}  // namespace
}  // namespace quarrow::audit
