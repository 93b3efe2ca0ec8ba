// A game of a cave pack in the real game window: its caves come from its
// folder, its scores go to its own file, and a broken pack is told once,
// naming the pack, the file and the problem, before the menu comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "files/Folders.h"
#include "frontend/HighScores.h"
#include "game/GameState.h"
#include "game/packs/CavePack.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "play/Screens.h"
#include "replay/Replay.h"
#include "tests/game/TestLevels.h"
#include "tests/play/GameWindowFixture.h"
#include "tests/support/TempFolder.h"

namespace quarrow::packs {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

class PackGameTest : public test::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    PlayerFolder(false);
    MuSolVar::MusicOn = MuSolVar::SoundOn = 0;
  }
  std::string Cave(const std::string& title, int number, const std::string& music = "hall.mid") {
    LevelData d = test::WalledCave();
    d.LevelName = title;
    d.LevelNumber = static_cast<int16_t>(number);
    d.MusicFile = music;
    return FormatLevel(d);
  }
  bool Play(const std::string& name) {
    Pack pack;
    Problem problem;
    if (!OpenPack((root / "caves").string(), name, pack, problem)) return false;
    ActiveCaves() = CavesOf(pack);
    ShowGameWindow();
    return true;
  }
};

TEST_F(PackGameTest, FirstCavePlayedScoresStayInPack) {
  WriteAll((root / "caves/mine/m1.lvl").string(), Cave("Pack One", 1));
  WriteAll((root / "caves/mine/m2.lvl").string(), Cave("Pack Two", 2));
  WriteAll((root / "data/1.sco").string(), "10,\"1 - Shipped\",\"AAA\"\r\n");
  ASSERT_TRUE(Play("mine"));
  for (auto& m : messages) ADD_FAILURE() << m.text;
  ASSERT_NE(app().Find("frmGame"), nullptr);
  EXPECT_EQ(Game().LevelName, "Pack One");
  EXPECT_EQ(frontend::HighScorePath(), (root / "caves/mine/1.sco").string());
  std::string error;
  ASSERT_TRUE(frontend::AppendHighScore({120, "1 - Pack One", "ANN"}, &error)) << error;
  EXPECT_EQ(ReadAll((root / "caves/mine/1.sco").string()), "120,\"1 - Pack One\",\"ANN\"\r\n");
  EXPECT_EQ(ReadAll((root / "data/1.sco").string()), "10,\"1 - Shipped\",\"AAA\"\r\n");
}

TEST_F(PackGameTest, BrokenPackToldOnceThenShippedMenu) {
  WriteAll((root / "caves/mine/m1.lvl").string(), Cave("Pack One", 1));
  WriteAll((root / "caves/mine/m2.lvl").string(), Cave("Pack Two", 2, "nothing.mid"));
  ASSERT_TRUE(Play("mine"));
  EXPECT_EQ(app().Find("frmGame"), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  const std::string& text = messages[0].text;
  EXPECT_NE(text.find("\"mine\""), std::string::npos) << text;
  EXPECT_NE(text.find("m2.lvl"), std::string::npos) << text;
  EXPECT_NE(text.find("nothing.mid"), std::string::npos) << text;
  EXPECT_EQ(menus, 1);
  EXPECT_TRUE(ActiveCaves().Folder.empty());
  EXPECT_EQ(frontend::HighScorePath(), (root / "data/1.sco").string());
}

// A pack's game is kept as a replay that names the pack, its number of
// caves and the hash of each cave it played; a try from the editor is not.
TEST_F(PackGameTest, APacksGameIsKeptNamingThePack) {
  const std::string one = Cave("Pack One", 1);
  WriteAll((root / "caves/mine/m1.lvl").string(), one);
  WriteAll((root / "caves/mine/m2.lvl").string(), Cave("Pack Two", 2));
  std::vector<replay::Replay> kept;
  Screens().keepReplay = [&kept](const replay::Replay& r) { kept.push_back(r); };
  ASSERT_TRUE(Play("mine"));
  script.Close(500, "frmGame");
  app().RunFor(600);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].pack, "mine");
  EXPECT_EQ(kept[0].packCaves, 2);
  ASSERT_EQ(kept[0].levels.size(), 1u);
  EXPECT_EQ(kept[0].levels[0].hash, replay::ContentHash(one));

  // Watched with the shipped caves chosen: the pack's cave is played, and
  // the shipped caves are chosen again afterwards.
  ActiveCaves() = CaveSet{};
  script.Close(app().NowMs() + 300, "frmGame");
  std::string watchedTitle;
  auto probe = std::make_unique<plat::Timer>(nullptr, 100, true, [&watchedTitle] { watchedTitle = Game().LevelName; });
  WatchReplay(kept[0], (root / "caves/mine").string());
  probe->SetEnabled(false);
  EXPECT_EQ(watchedTitle, "Pack One");
  EXPECT_TRUE(ActiveCaves().Folder.empty());
  for (auto& m : messages) ADD_FAILURE() << m.text;
}

TEST_F(PackGameTest, ATryFromTheEditorIsNotKept) {
  WriteAll((root / "try/m1.lvl").string(), Cave("Tried", 1));
  int kept = 0;
  Screens().keepReplay = [&kept](const replay::Replay&) { ++kept; };
  CaveSet trial;
  trial.Folder = (root / "try").string();
  trial.LastLevel = 1;
  trial.Trial = true;
  ActiveCaves() = trial;
  ShowGameWindow();
  ASSERT_NE(app().Find("frmGame"), nullptr);
  EXPECT_EQ(Game().LevelName, "Tried");
  script.Close(500, "frmGame");
  app().RunFor(600);
  EXPECT_EQ(app().Find("frmGame"), nullptr);
  EXPECT_EQ(kept, 0);
}

}  // namespace
}  // namespace quarrow::packs
