// The replays the player keeps: where and under which names, which stay,
// how a saved score finds its replay, and watching one from the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "files/FileIo.h"
#include "frontend/CaveList.h"
#include "frontend/Replays.h"
#include "game/GameState.h"
#include "game/packs/CavePack.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "replay/Check.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

namespace fs = std::filesystem;
using quarrow::replay::Replay;

class ReplaysTest : public FrontEndTest {
 protected:
  void TearDown() override {
    quarrow::packs::ActiveCaves() = quarrow::packs::CaveSet{};
    FrontEndTest::TearDown();
  }
  bool PlayAndWatchAgain();
  std::string watchedLevel, tableHeading;
  fs::path Folder() const { return Base() / "data" / "replays"; }
  std::set<std::string> Names() const {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder(), ec)) out.insert(e.path().filename().string());
    return out;
  }
  static Replay WithScore(int32_t score, int16_t level = 3) {
    Replay r;
    r.levels = {{1, 1}};
    r.result.score = score;
    r.result.level = level;
    return r;
  }
};

TEST_F(ReplaysTest, NamesSayWhenTheGameEndedItsScoreAndItsLevel) {
  const std::time_t when = 1700000000;  // 2023-11-14, 22:13:20 UTC
  std::tm tm{};
  localtime_r(&when, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &tm);
  EXPECT_EQ(frontend::ReplayName(1230, 9, when), std::string(stamp) + "_1230_L9.replay");
  EXPECT_EQ(frontend::ReplayName(-5, 1, when, 3), std::string(stamp) + "_-5_L1_3.replay");
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"2025-01-31_14-03-22_1230_L9.replay", true},  {"2025-01-31_14-03-22_-5_L1_2.replay", true},
      {"2025-01-31_14-03-22_1230_L9.replay.tmp", false}, {"../2025-01-31_14-03-22_1230_L9.replay", false},
      {"2025-01-31_14-03-22_1230_L9/x.replay", false}, {"2025-01-31_14-03-22_01230_L9.replay", false},
      {"2025-01-31_14-03-22_1230_L9_1.replay", false}, {"2025-1-31_14-03-22_1230_L9.replay", false},
      {"scores.txt", false},                          {"2025-01-31_14-03-22_1230_L.replay", false},
  };
  for (const Case& c : cases) EXPECT_EQ(frontend::IsReplayName(c.name), c.ok) << c.name;
}

TEST_F(ReplaysTest, TheNewestFiftyAndTheBestTwentyStay) {
  struct Game {
    int32_t score;
    std::time_t when;
  };
  const std::time_t t = 1700000000;
  const struct Case {
    const char* games;
    std::vector<Game> saved;  // in the order the games ended
    size_t kept;              // of them, by the rule
  } cases[] = {
      // The scores rise and fall so that the best are spread over old and
      // new games; the last two end in the same second with the same score.
      {"90 games a minute apart, then two in one second",
       [&] {
         std::vector<Game> games;
         for (int i = 0; i < 90; ++i) games.push_back({(i * 37) % 101, t + 60 * i});
         games.push_back({7, t + 60 * 90});
         games.push_back({7, t + 60 * 90});
         return games;
       }(),
       59},
      // Of two games saved in one second the later is the newer: the first
      // of them is the one that goes.
      {"51 games of one score, the two oldest in one second",
       [&] {
         std::vector<Game> games{{40, t}, {40, t}};
         for (int i = 1; i < 50; ++i) games.push_back({40, t + 60 * i});
         return games;
       }(),
       50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.games);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    std::ofstream(Folder() / "notes.txt") << "mine";
    std::ofstream(Folder() / "old-game.replay") << "not one of ours by its name";
    std::vector<std::string> names;  // in the order saved, so from the oldest
    for (const Game& g : c.saved) {
      std::string error;
      names.push_back(frontend::SaveReplay(WithScore(g.score), g.when, &error));
      ASSERT_FALSE(names.back().empty()) << error;
    }
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());

    // The rule, in the order the games ended: the newest 50, and the best 20
    // by score, the newer first among equal scores.
    std::set<std::string> expected{"notes.txt", "old-game.replay"};
    for (size_t i = names.size() > 50 ? names.size() - 50 : 0; i < names.size(); ++i) expected.insert(names[i]);
    std::vector<size_t> byScore(names.size());
    for (size_t i = 0; i < names.size(); ++i) byScore[i] = i;
    std::stable_sort(byScore.begin(), byScore.end(), [&](size_t x, size_t y) {
      return c.saved[x].score != c.saved[y].score ? c.saved[x].score > c.saved[y].score : x > y;
    });
    for (size_t i = 0; i < 20 && i < byScore.size(); ++i) expected.insert(names[byScore[i]]);
    EXPECT_EQ(Names(), expected);
    // The case is what it says: how many the rule keeps, with our two others.
    EXPECT_EQ(expected.size(), c.kept + 2);
  }
}

TEST_F(ReplaysTest, OnlyALinkedPresentReplayMarksARow) {
  WriteData("1.sco", "10,\"1 - A\",\"AAA\"\r\n20,\"2 - B\",\"BBB\"\r\n30,\"3 - C\",\"CCC\"\r\n");
  const std::string kept = frontend::SaveReplay(WithScore(20), 1700000000, nullptr);
  const std::string gone = frontend::SaveReplay(WithScore(30), 1700000100, nullptr);
  fs::remove(Folder() / gone);
  ASSERT_TRUE(frontend::LinkReplay(2, 20, kept, nullptr));
  ASSERT_TRUE(frontend::LinkReplay(3, 30, gone, nullptr));
  EXPECT_FALSE(frontend::LinkReplay(1, 10, "../1.sco", nullptr));
  // Links written by hand or by another copy of the game.
  std::ofstream(Folder() / "scores.txt", std::ios::app) << "1,10,../../etc/passwd\n1,11," << kept
                                                       << "\n9,20," << kept << "\nx\n1,10\n";
  const auto links = frontend::LinkedReplays(frontend::ReadHighScores());
  EXPECT_EQ(links, (std::vector<std::string>{"", kept, ""}));
}

// A whole game from the menu, its initials by Enter, then Tab and Enter in
// the table that follows: the game is watched again in the game window,
// and then the table is closed. Whether the row was marked and chosen.
bool ReplaysTest::PlayAndWatchAgain() {
  app().Load<frontend::frmMain>().Show();
  script.Click(app().NowMs() + 10, "frmMain", "imgButton", 0);

  bool typed = false, watching = false, closed = false, marked = false, gameUnderTable = false;
  plat::Timer watch(nullptr, 50, true, [&] {
    const int64_t now = app().NowMs();
    if (!typed && app().Find("frmInitials")) {
      typed = true;
      script.KeyDown(now + 10, plat::Key::Enter);
    }
    auto* grid = Control<plat::Grid>("frmHighScores", "Grid");
    if (grid && !watching) {
      watching = true;
      marked = grid->RowCount() == 1 && grid->Marked(0) && grid->Selected() == 0;
      if (auto* heading = Control<plat::Label>("frmHighScores", "Label2", 2)) tableHeading = heading->Caption();
      // The close button has the focus; Tab reaches the rows, where the
      // newest is chosen already.
      script.KeyDown(now + 10, plat::Key::Tab);
      script.KeyDown(now + 20, plat::Key::Enter);
    }
    if (watching && !gameUnderTable && app().Find("frmGame")) {
      gameUnderTable = app().Find("frmHighScores") != nullptr;
      watchedLevel = quarrow::Game().LevelName;
    }
    if (watching && gameUnderTable && !closed && !app().Find("frmGame")) {
      closed = true;
      script.Click(now + 10, "frmHighScores", "imgButton", 5);
    }
  });
  const bool done = app().RunUntil([&] { return closed && !app().Find("frmHighScores"); }, 60000);
  EXPECT_TRUE(done) << "initials " << typed << ", table " << watching << ", game again " << gameUnderTable;
  return marked;
}

// A whole game on a cave whose clock starts at 0: kept as a replay, its
// score saved with it, its row marked, and Enter in the table plays it in
// the game window; the table is there again afterwards.
TEST_F(ReplaysTest, FinishedGameIsWatchedFromItsRow) {
  WriteData("m1.lvl", FixtureLevel("Fixture Hall", 0, 0));
  MuSolVar::Difficulty = 1;
  EXPECT_TRUE(PlayAndWatchAgain());
  EXPECT_EQ(watchedLevel, "Fixture Hall");
  EXPECT_EQ(tableHeading, "High Scores");
  EXPECT_NE(app().Find("frmMain"), nullptr);
  EXPECT_EQ(quarrow::MuSol().TrackFiles().at(0), "theme.mid");  // the menu's music is back
  for (const auto& m : messages) ADD_FAILURE() << "message box: " << m.text;

  // The replay file, named after the game, checks to the score and level the table shows.
  const auto links = frontend::LinkedReplays(frontend::ReadHighScores());
  ASSERT_EQ(links.size(), 1u);
  EXPECT_NE(links[0].find("_0_L1.replay"), std::string::npos) << links[0];
  Replay r;
  std::string error;
  ASSERT_TRUE(quarrow::replay::ReadReplayFile((Folder() / links[0]).string(), r, error)) << error;
  quarrow::replay::Result result;
  ASSERT_TRUE(quarrow::replay::Check(r, (Base() / "data").string(), result, error)) << error;
  EXPECT_EQ(result, r.result);
  EXPECT_EQ(result.score, 0);
  EXPECT_EQ(result.level, 1);
  EXPECT_EQ(result.lives, 0);
}

// Where no replay can be saved (here the folder's name is taken by a file),
// the player is told once, as for a score; later games say nothing more.
TEST_F(ReplaysTest, UnsavableReplayToldOnce) {
  std::ofstream(Folder()) << "not a folder";
  for (int game = 0; game < 2; ++game) quarrow::Screens().keepReplay(WithScore(100 + game));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind("The replay of this game could not be saved: " + Folder().string(), 0), 0u)
      << messages[0].text;
  EXPECT_EQ(messages[0].title, "Quarrow");
  EXPECT_TRUE(frontend::LastReplay().empty());
  EXPECT_EQ(ReadData("replays"), "not a folder");
}

// In the browser a save is written through to the browser's own storage
// once the file is replaced (files::afterReplaceHook); a browser that refuses
// makes the save fail, and the player is told why as for any other failure.
TEST_F(ReplaysTest, RefusedWriteThroughIsTold) {
  std::vector<std::string> asked;
  files::afterReplaceHook = [&](const std::string& path, std::string* error) {
    asked.push_back(path);
    *error = "this browser did not keep it";
    return false;
  };
  quarrow::Screens().keepReplay(WithScore(100));
  files::afterReplaceHook = nullptr;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(fs::path(asked[0]).parent_path(), Folder());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind("The replay of this game could not be saved: ", 0), 0u) << messages[0].text;
  EXPECT_NE(messages[0].text.find("this browser did not keep it"), std::string::npos) << messages[0].text;
}

// The same with a cave pack chosen: the replay names the pack and lives in
// the pack's own replays folder, linked from the pack's own table, and is
// played on the pack's cave.
TEST_F(ReplaysTest, APacksGameIsWatchedFromThePacksTable) {
  WriteData("m1.lvl", FixtureLevel("Shipped Hall", 300, 300));
  const fs::path pack = Base() / "home" / "caves" / "alpha";
  fs::create_directories(pack);
  std::ofstream(pack / "m1.lvl", std::ios::binary) << FixtureLevel("Alpha Hall", 0, 0);
  std::string error;
  ASSERT_TRUE(frontend::UseCaves("alpha", &error)) << error;
  MuSolVar::Difficulty = 1;
  EXPECT_TRUE(PlayAndWatchAgain());
  EXPECT_EQ(watchedLevel, "Alpha Hall");
  EXPECT_EQ(tableHeading, "High Scores: alpha");
  for (const auto& m : messages) ADD_FAILURE() << "message box: " << m.text;
  EXPECT_FALSE(fs::exists(Folder()));
  const auto links = frontend::LinkedReplays(frontend::ReadHighScores());
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(frontend::ReplayFolder(), (pack / "replays").string());
  Replay r;
  ASSERT_TRUE(quarrow::replay::ReadReplayFile((pack / "replays" / links[0]).string(), r, error)) << error;
  EXPECT_EQ(r.pack, "alpha");
  EXPECT_EQ(r.packCaves, 1);
  // --check-replay finds the pack's caves by the name the replay gives.
  const std::string out = (Base() / "out").string(), err = (Base() / "err").string();
  std::FILE* o = std::fopen(out.c_str(), "w");
  std::FILE* e = std::fopen(err.c_str(), "w");
  EXPECT_EQ(quarrow::replay::CheckReplayCommand((pack / "replays" / links[0]).string(), (Base() / "data").string(),
                                                (Base() / "home" / "caves").string(), o, e),
            0);
  std::fclose(o);
  std::fclose(e);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, quarrow::replay::ResultLine(r.result));
}

TEST_F(ReplaysTest, UnplayableReplaySaysWhyOnce) {
  WriteData("m1.lvl", FixtureLevel("Fixture Hall", 0, 0));
  WriteData("1.sco", "0,\"1 - Fixture Hall\",\"AAA\"\r\n");
  // A real replay of that cave, made by the headless game.
  Replay good;
  {
    quarrow::GameState s;
    good = WithScore(0, 1);
    std::string bytes, error;
    ASSERT_TRUE(quarrow::replay::ReadSmallFile((Base() / "data" / "m1.lvl").string(), 1 << 20, bytes, error));
    good.levels = {{1, quarrow::replay::ContentHash(bytes)}};
    good.program = quarrow::replay::ProgramVersion();
    good.ending = quarrow::replay::Ending::Closed;
    good.delivered = 10;
    good.result.ticks = 5;
  }
  struct Case {
    const char* what;
    std::string file;  // what the replay file holds
    const char* says;
    bool doubleClick = false;  // else Tab to the rows and Enter
  } cases[] = {
      {"damaged", "quarrow replay 1\nprogram 1.0.0\n", "damaged"},
      {"newer", [&] {
         Replay r = good;
         r.program.major += 1;
         return quarrow::replay::Write(r);
       }(),
       "newer"},
      {"changed level", [&] {
         Replay r = good;
         r.levels[0].hash ^= 1;
         return quarrow::replay::Write(r);
       }(),
       "m1.lvl has changed"},
      {"changed level, by a double click", [&] {
         Replay r = good;
         r.levels[0].hash ^= 1;
         return quarrow::replay::Write(r);
       }(),
       "m1.lvl has changed", true},
  };
  for (const Case& c : cases) {
    app().Reset();
    messages.clear();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    const std::string name = frontend::SaveReplay(good, 1700000000, nullptr);
    ASSERT_FALSE(name.empty());
    std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc) << c.file;
    ASSERT_TRUE(frontend::LinkReplay(1, 0, name, nullptr));
    bool sawGame = false;
    auto& table = app().Load<frontend::frmHighScores>();
    plat::Timer look(nullptr, 5, true, [&] { sawGame = sawGame || app().Find("frmGame"); });
    const int64_t t = app().NowMs();
    if (c.doubleClick) {
      // Twice on the first row, in the window's own pixels.
      for (int64_t at : {t + 5, t + 200}) {
        script.MouseDown(at, "frmHighScores", 200, 40);
        script.MouseUp(at + 30, "frmHighScores", 200, 40);
      }
    } else {
      script.KeyDown(t + 5, plat::Key::Tab);
      script.KeyDown(t + 10, plat::Key::Enter);
    }
    script.Click(t + 400, "frmHighScores", "imgButton", 5);
    table.ShowModal();
    EXPECT_FALSE(sawGame) << c.what;
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_NE(messages[0].text.find(c.says), std::string::npos) << c.what << ": " << messages[0].text;
  }
}

}  // namespace
}  // namespace frontend_test
