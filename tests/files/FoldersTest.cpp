// Where the game finds its own files and where the player's settings and
// scores are kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/Folders.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Folders of a fake disk, relative to a temporary root.
struct LayoutCase {
  const char* name;
  std::vector<const char*> folders;
  const char* executable;
  const char* files;
  bool installed;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, FoundFromTheExecutable) {
  const LayoutCase& c = GetParam();
  const TempFolder temp;
  const fs::path root = temp.Path();
  for (const char* f : c.folders) fs::create_directories(root / f);
  const files::Layout layout = files::FindLayout((root / c.executable).string());
  EXPECT_EQ(layout.files, (root / c.files).string());
  EXPECT_EQ(layout.installed, c.installed);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LayoutTest,
    ::testing::Values(
        LayoutCase{"BuildTree", {"build/bin/data", "build/bin/gfx"}, "build/bin", "build/bin", false},
        LayoutCase{"Installed", {"usr/games", "usr/share/games/quarrow/data"}, "usr/games", "usr/share/games/quarrow", true},
        LayoutCase{"LocalPrefix", {"opt/q/games", "opt/q/share/games/quarrow/data"}, "opt/q/games", "opt/q/share/games/quarrow", true},
        // Files beside the executable win: a copy unpacked into a games/ folder stays a copy.
        LayoutCase{"BesideWins", {"usr/games/data", "usr/share/games/quarrow/data"}, "usr/games", "usr/games", false},
        LayoutCase{"Nothing", {"usr/games"}, "usr/games", "usr/games", false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

struct DataHomeCase {
  const char* name;
  const char* xdg;
  const char* home;
  const char* folder;
};

class DataHome : public ::testing::TestWithParam<DataHomeCase> {};

TEST_P(DataHome, FollowsTheXdgRules) {
  const DataHomeCase& c = GetParam();
  EXPECT_EQ(files::PlayerDataFolder(c.xdg, c.home), c.folder);
}

INSTANTIATE_TEST_SUITE_P(
    Env, DataHome,
    ::testing::Values(DataHomeCase{"XdgSet", "/x/data", "/home/a", "/x/data/quarrow"},
                      DataHomeCase{"XdgTrailingSlash", "/x/data/", "/home/a", "/x/data/quarrow"},
                      DataHomeCase{"XdgUnset", nullptr, "/home/a", "/home/a/.local/share/quarrow"},
                      DataHomeCase{"XdgEmpty", "", "/home/a", "/home/a/.local/share/quarrow"},
                      DataHomeCase{"XdgRelative", "data", "/home/a", "/home/a/.local/share/quarrow"},
                      DataHomeCase{"NoHome", nullptr, nullptr, ""},
                      DataHomeCase{"RelativeHome", nullptr, "home", ""}),
    [](const ::testing::TestParamInfo<DataHomeCase>& info) { return std::string(info.param.name); });

class PlayerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = temp.Path();
    fs::create_directories(root / "install" / "data");
    std::ofstream(root / "install" / "data" / "settings.txt", std::ios::binary) << "1,1,1\r\n";
    files::SetBasePath((root / "install").string());
    // Files of earlier versions are looked for under the data home: never the real one.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg) savedXdg = xdg;
    hadXdg = xdg != nullptr;
    setenv("XDG_DATA_HOME", (root / "xdg").string().c_str(), 1);
  }
  void TearDown() override {
    if (hadXdg) {
      setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    files::ClearPlayerFolderForTests();
    files::SetBasePath("");
  }
  TempFolder temp;
  fs::path root;
  std::string savedXdg;
  bool hadXdg = false;
};

TEST_F(PlayerFiles, ABuildTreeKeepsThemBesideTheExecutable) {
  files::SetPlayerFolderForTests(false, (root / "home").string());
  EXPECT_EQ(files::PlayerFile("settings.txt"), (root / "install" / "data" / "settings.txt").string());
  EXPECT_EQ(files::PlayerFilesFolder(), (root / "install" / "data").string());
  EXPECT_FALSE(fs::exists(root / "home"));
  // Cave packs are the player's whichever way the game runs.
  EXPECT_EQ(files::PlayerFolder(), (root / "home").string());
}

TEST_F(PlayerFiles, PackAndReplayFolders) {
  files::SetPlayerFolderForTests(false, (root / "home").string());
  EXPECT_EQ(files::CavesFolderPath(), (root / "home" / "caves").string());
  EXPECT_FALSE(fs::exists(root / "home"));  // named, not made
  EXPECT_EQ(files::CavesFolder(), (root / "home" / "caves").string());
  // No home at all: no folder, rather than one at the root of the disk.
  files::SetPlayerFolderForTests(false, "");
  EXPECT_EQ(files::CavesFolder(), "");
  EXPECT_EQ(files::CavesFolderPath(), "");
  files::SetPlayerFolderForTests(false, (root / "home").string());
  EXPECT_EQ(files::ReplayFolderBeside((root / "install" / "data" / "1.sco").string()),
            (root / "install" / "data" / "replays").string());
  EXPECT_EQ(files::ReplayFolderBeside((root / "home" / "caves" / "mine" / "1.sco").string()),
            (root / "home" / "caves" / "mine" / "replays").string());
}

TEST_F(PlayerFiles, InstalledTheyStartFromTheInstalledCopy) {
  files::SetPlayerFolderForTests(true, (root / "home").string());
  const std::string own = files::PlayerFile("settings.txt");
  EXPECT_EQ(own, (root / "home" / "settings.txt").string());
  EXPECT_EQ(Slurp(own), "1,1,1\r\n");
  // Once there, the player's copy is his: the installed one never overwrites it,
  // and his never reaches the installation (which root could write).
  std::ofstream(own, std::ios::binary) << "0,1,2\r\n";
  EXPECT_EQ(Slurp(files::PlayerFile("settings.txt")), "0,1,2\r\n");
  EXPECT_EQ(Slurp(root / "install" / "data" / "settings.txt"), "1,1,1\r\n");
  // A file the installation does not have starts missing (a first save creates it).
  EXPECT_FALSE(fs::exists(files::PlayerFile("1.sco")));
  EXPECT_EQ(files::PlayerFilesFolder(), (root / "home").string());
}

TEST_F(PlayerFiles, InstalledTheyComeFromEarlierVersions) {
  fs::create_directories(root / "xdg" / "Quarrow" / "quarrow");
  std::ofstream(root / "xdg" / "Quarrow" / "quarrow" / "settings.txt", std::ios::binary) << "0,0,2\r\n";
  files::SetPlayerFolderForTests(true, (root / "xdg" / "quarrow").string());
  EXPECT_EQ(Slurp(files::PlayerFile("settings.txt")), "0,0,2\r\n");
  EXPECT_EQ(Slurp(root / "xdg" / "quarrow" / "settings.txt"), "0,0,2\r\n");
}

}  // namespace
