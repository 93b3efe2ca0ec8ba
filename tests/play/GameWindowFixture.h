// A game window test: a folder of its own with the build's pictures and
// sounds, fixture caves written by the test, the options on, a fixed seed,
// and the main menu counted instead of shown. The tests of the front end's
// pack games and of the cave editor start from it too, changing what they
// need after its SetUp.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "files/Folders.h"
#include "game/GameState.h"
#include "game/packs/CavePack.h"
#include "platform/ui/App.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "tests/game/TestLevels.h"
#include "tests/support/Headless.h"
#include "tests/support/TempFolder.h"

namespace quarrow::test {

class GameWindowFixture : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    HeadlessTest::SetUp();
    bin = files::BasePath();
    root = temp.Path();
    fs::create_directories(root / "data");
    fs::create_directory_symlink(bin / "gfx", root / "gfx");
    fs::create_directory_symlink(bin / "SOMU", root / "SOMU");
    files::SetBasePath(root.string());
    saved = Screens();
    Screens().showMainMenu = [this] { ++menus; };
    MuSolVar::MusicOn = -1;
    MuSolVar::SoundOn = -1;
    MuSolVar::Difficulty = 1;
    SeedRandom(7);
    MuSol().ClearPlayed();
    MuSolClass::ForgetFailuresTold();
  }
  void TearDown() override {
    app().Reset();
    MuSol().StopMusic();
    MuSol().CleanupAudio();
    Screens() = saved;
    packs::ActiveCaves() = packs::CaveSet{};
    files::SetBasePath("");
    files::ClearPlayerFolderForTests();
    MuSolVar::MusicOn = MuSolVar::SoundOn = MuSolVar::Difficulty = 0;
    HeadlessTest::TearDown();
  }
  // Writes data/<name>.lvl; the cave's music is one the build wrote.
  void Level(const std::string& name, LevelSpec level) {
    level.Music = "hall.mid";
    std::ofstream(root / "data" / (name + ".lvl")) << Render(level);
  }
  frmGame* Window() { return app().Find<frmGame>("frmGame"); }
  // The player's files in <root>/player, the game counted as installed or not.
  void PlayerFolder(bool installed) { files::SetPlayerFolderForTests(installed, (root / "player").string()); }

  testing_support::TempFolder temp;
  std::filesystem::path bin, root;
  ScreenHooks saved;
  int menus = 0;
};

}  // namespace quarrow::test
