// Where the player's settings and scores are kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Basics.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class PlayerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("quarrow-player-" + std::to_string(::getpid()));
    fs::create_directories(root / "install" / "data");
    std::ofstream(root / "install" / "data" / "settings.txt", std::ios::binary) << "1,1,1\r\n";
    plat::SetBasePath((root / "install").string());
  }
  void TearDown() override {
    plat::ClearPlayerFolderForTests();
    plat::SetBasePath("");
    fs::remove_all(root);
  }
  fs::path root;
};

TEST_F(PlayerFiles, AWritableDataFolderBesideTheExecutableKeepsEverything) {
  plat::SetPlayerFolderForTests(true, (root / "home").string());
  EXPECT_EQ(plat::PlayerFile("settings.txt"), (root / "install" / "data" / "settings.txt").string());
  EXPECT_FALSE(fs::exists(root / "home"));
}

TEST_F(PlayerFiles, AnInstalledGameKeepsThePlayersFilesInHisOwnFolderStartedFromTheInstalledCopy) {
  plat::SetPlayerFolderForTests(false, (root / "home").string());
  const std::string own = plat::PlayerFile("settings.txt");
  EXPECT_EQ(own, (root / "home" / "settings.txt").string());
  EXPECT_EQ(Slurp(own), "1,1,1\r\n");
  // Once there, the player's copy is his: the installed one never overwrites it.
  std::ofstream(own, std::ios::binary) << "0,1,2\r\n";
  EXPECT_EQ(Slurp(plat::PlayerFile("settings.txt")), "0,1,2\r\n");
  // A file the installation does not have starts missing (a first save creates it).
  EXPECT_FALSE(fs::exists(plat::PlayerFile("1.sco")));
}

}  // namespace
