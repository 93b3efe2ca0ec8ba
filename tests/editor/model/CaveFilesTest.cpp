// Saving caves and packs: the bytes the reader reads back, the one-step
// replacement, the refusals, and what a pack folder looks like afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "editor/model/CaveFiles.h"
#include "editor/model/CaveModel.h"
#include "files/FileIo.h"
#include "game/packs/CavePack.h"
#include "tests/support/TempFolder.h"

namespace quarrow::editor {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;
namespace fs = std::filesystem;

LevelData SmallCave() {
  CaveModel m;
  m.SetTitle("Gems, Ale and Trolls");
  m.Paint(10, 5, Tool::Ruby, 1);
  m.Paint(4, 4, Tool::Troll, 4);
  m.Paint(15, 15, Tool::Rogue, 3);
  m.Paint(11, 11, Tool::Ale, 1);
  return m.Level();
}

TEST(CaveFiles, SaveReadSaveGivesTheSameBytes) {
  TempFolder dir;
  const LevelData cave = SmallCave();
  std::string error;
  ASSERT_TRUE(SaveCave(dir / "a.lvl", cave, error)) << error;
  LevelData back;
  ASSERT_TRUE(ReadLevelFile(dir / "a.lvl", back, error)) << error;
  EXPECT_TRUE(back == cave);
  ASSERT_TRUE(SaveCave(dir / "b.lvl", back, error)) << error;
  EXPECT_EQ(ReadAll(dir / "a.lvl"), ReadAll(dir / "b.lvl"));
  EXPECT_EQ(ReadAll(dir / "a.lvl"), FormatLevel(cave));
}

TEST(CaveFiles, ARefusedCaveIsNeverWrittenAndTheOldFileStays) {
  TempFolder dir;
  WriteAll(dir / "cave.lvl", "the old bytes");
  LevelData cave = SmallCave();
  cave.LevelName = "a, \"broken\" title";  // needs quotes and holds them
  std::string error;
  EXPECT_FALSE(SaveCave(dir / "cave.lvl", cave, error));
  EXPECT_NE(error.find("cannot be saved"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(dir / "cave.lvl"), "the old bytes");
  EXPECT_FALSE(fs::exists(dir / "cave.lvl.tmp"));
  EXPECT_FALSE(SaveCave(dir / "new.lvl", cave, error));
  EXPECT_FALSE(fs::exists(dir / "new.lvl"));
}

TEST(CaveFiles, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
  TempFolder dir;
  WriteAll(dir / "cave.lvl", "the old bytes");
  files::beforeReplaceHook = [](const std::string&) { return false; };
  std::string error;
  EXPECT_FALSE(SaveCave(dir / "cave.lvl", SmallCave(), error));
  files::beforeReplaceHook = nullptr;
  EXPECT_EQ(ReadAll(dir / "cave.lvl"), "the old bytes");
  EXPECT_NE(error.find(dir / "cave.lvl"), std::string::npos) << error;
}

TEST(CaveFiles, SaveAsPackMakesThePackAndItsCaveByNumber) {
  TempFolder caves;
  LevelData cave = SmallCave();
  cave.LevelNumber = 2;
  std::string path, error;
  ASSERT_TRUE(SaveCaveToPack(caves.Path(), "mine", "Ann", cave, "", path, error)) << error;
  EXPECT_EQ(path, caves / "mine/m2.lvl");
  EXPECT_EQ(ReadAll(caves / "mine/m2.lvl"), FormatLevel(cave));
  EXPECT_EQ(ReadAll(caves / "mine/pack.txt"), "mine\nAnn\n");
  // A pack.txt the player wrote stays as it is.
  WriteAll(caves / "mine/pack.txt", "My Own Caves\nAnn B.\n");
  cave.LevelNumber = 1;
  ASSERT_TRUE(SaveCaveToPack(caves.Path(), "mine", "", cave, "", path, error)) << error;
  EXPECT_EQ(ReadAll(caves / "mine/pack.txt"), "My Own Caves\nAnn B.\n");
}

TEST(CaveFiles, SaveAsPackNeverReplacesAnotherCave) {
  TempFolder caves;
  WriteAll(caves / "mine/m1.lvl", "someone's cave");
  const LevelData cave = SmallCave();  // number 1
  std::string path, error;
  EXPECT_FALSE(SaveCaveToPack(caves.Path(), "mine", "", cave, "", path, error));
  EXPECT_NE(error.find("already has a cave 1"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(caves / "mine/m1.lvl"), "someone's cave");
  // ... but the cave being edited is saved again in its place.
  ASSERT_TRUE(SaveCaveToPack(caves.Path(), "mine", "", cave, caves / "mine/m1.lvl", path, error)) << error;
  EXPECT_EQ(ReadAll(caves / "mine/m1.lvl"), FormatLevel(cave));
}

TEST(CaveFiles, APackNameIsAPlainFolderName) {
  TempFolder caves;
  for (const std::string& bad : std::vector<std::string>{"", "..", "../up", "a/b", "a\\b", ".", "tab\there", std::string(65, 'x')}) {
    std::string path, error;
    EXPECT_FALSE(SaveCaveToPack(caves.Path(), bad, "", SmallCave(), "", path, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(fs::is_empty(caves.Path()));
  EXPECT_FALSE(fs::exists(fs::path(caves.Path()).parent_path() / "up"));
}

TEST(CaveFiles, ARefusedCaveLeavesNoPackBehind) {
  TempFolder caves;
  LevelData cave = SmallCave();
  cave.MusicFile = "../x.mid";
  std::string path, error;
  EXPECT_FALSE(SaveCaveToPack(caves.Path(), "mine", "", cave, "", path, error));
  EXPECT_FALSE(fs::exists(caves / "mine"));
}

// A save as a new pack stopped at any of its steps (each file written and
// about to take its name, where a kill would leave things as they are) leaves
// either no pack or a pack that opens with its cave; and what a stopped save
// left aside is gone after the next one.
TEST(CaveFiles, SaveAsNewPackIsOneStep) {
  TempFolder caves;
  const std::string root = caves.Path();
  WriteAll(caves / ".mine..new/pack.txt", "mine\nleft by a save that was killed\n");
  int steps = 0;
  files::beforeReplaceHook = [&](const std::string& temp) {
    ++steps;
    packs::Pack pack;
    packs::Problem problem;
    const bool there = fs::exists(caves / "mine");
    EXPECT_TRUE(!there || packs::OpenPack(root, "mine", pack, problem))
        << "at " << temp << ": " << problem.File << ": " << problem.What;
    return true;
  };
  std::string path, error;
  const bool saved = SaveCaveToPack(root, "mine", "Ann", SmallCave(), "", path, error);
  files::beforeReplaceHook = nullptr;
  ASSERT_TRUE(saved) << error;
  EXPECT_GE(steps, 2);  // pack.txt and the cave
  packs::Pack pack;
  packs::Problem problem;
  ASSERT_TRUE(packs::OpenPack(root, "mine", pack, problem)) << problem.What;
  EXPECT_EQ(pack.Caves, 1);
  EXPECT_EQ(pack.Author, "Ann");
  EXPECT_EQ(path, caves / "mine/m1.lvl");
  EXPECT_EQ(ReadAll(caves / "mine/m1.lvl"), FormatLevel(SmallCave()));
  EXPECT_EQ(std::distance(fs::directory_iterator(caves.Path()), fs::directory_iterator()), 1);  // only the pack
}

// A pack someone sent, unpacked into the caves folder, holding links where
// the editor's saves write: at the old temporary names, at the caves and
// pack.txt themselves. A save writes the pack's own files and nothing a link
// leads to: a link at a cave's name becomes the cave.
TEST(CaveFiles, APackHoldingLinksIsSavedIntoNeverThrough) {
  TempFolder caves, home;
  const std::string victim = (home / "victim.txt").string();
  WriteAll(victim, "the player's own\n");
  WriteAll((caves / "sent/m1.lvl").string(), FormatLevel(SmallCave()));
  fs::create_symlink(victim, caves / "sent/m1.lvl.tmp");
  fs::create_symlink(victim, caves / "sent/m2.lvl");
  fs::create_symlink(victim, caves / "sent/pack.txt.tmp");
  fs::create_symlink(home / "nothing", caves / "sent/pack.txt");
  LevelData cave = SmallCave();
  std::string path, error;
  for (int16_t n : {1, 2}) {
    cave.LevelNumber = n;
    ASSERT_TRUE(SaveCaveToPack(caves.Path(), "sent", "Ann", cave, caves.Path() + "/sent/m" + std::to_string(n) + ".lvl",
                               path, error))
        << error;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
    EXPECT_EQ(ReadAll(path), FormatLevel(cave));
  }
  EXPECT_EQ(ReadAll(victim), "the player's own\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(home / "nothing")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(caves / "sent/m1.lvl.tmp")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(caves / "sent/pack.txt.tmp")));
  // Saved as a cave file of its own, too.
  ASSERT_TRUE(SaveCave(caves.Path() + "/sent/m1.lvl.tmp", cave, error)) << error;
  EXPECT_EQ(ReadAll(victim), "the player's own\n");
}

// A save that fails half-way through a new pack leaves nothing behind.
TEST(CaveFiles, NewPackThatFailsLeavesNothing) {
  TempFolder caves;
  for (int failAt : {1, 2}) {
    int step = 0;
    files::beforeReplaceHook = [&](const std::string&) { return ++step != failAt; };
    std::string path, error;
    EXPECT_FALSE(SaveCaveToPack(caves.Path(), "mine", "", SmallCave(), "", path, error)) << failAt;
    files::beforeReplaceHook = nullptr;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_empty(caves.Path())) << failAt;
  }
}

}  // namespace
}  // namespace quarrow::editor
