// What saves leave behind: the temporary files of saves that were killed go
// with the next save into their folder, and only those; at the start, all
// that copies of the program that were killed left half-made goes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/FileIo.h"
#include "frontend/CaveList.h"
#include "frontend/Leftovers.h"
#include "frontend/Replays.h"
#include "frontend/Settings.h"
#include "game/packs/CavePack.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

namespace fs = std::filesystem;

class SaveFilesTest : public FrontEndTest {
 protected:
  void Put(const fs::path& p, const std::string& bytes = "half a save") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
};

TEST_F(SaveFilesTest, KilledSavesTempFilesGoWithTheNextSave) {
  const fs::path data = Base() / "data", replays = data / "replays";
  const char* ours[] = {"settings.txt.tmp", "1.sco.tmp", "m3.lvl.tmp"};
  for (const char* name : ours) Put(data / name);
  Put(data / "notes.txt.tmp", "the player's own");
  Put(data / "m07.lvl.tmp", "not a name the game gives");
  const std::string replay = "2025-01-31_14-03-22_1230_L9.replay";
  Put(replays / (replay + ".tmp"));
  Put(replays / "scores.txt.tmp");
  Put(replays / "mine.replay.tmp", "the player's own");
  // Another copy of the game is saving its options at this very moment.
  Put(data / "options.txt.tmp");
  const int other = ::open((data / "options.txt.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

  std::string error;
  ASSERT_TRUE(frontend::SaveSettings(&error)) << error;
  for (const char* name : ours) EXPECT_FALSE(fs::exists(data / name)) << name;
  EXPECT_TRUE(fs::exists(data / "options.txt.tmp"));  // being written
  EXPECT_EQ(ReadData("notes.txt.tmp"), "the player's own");
  EXPECT_TRUE(fs::exists(data / "m07.lvl.tmp"));
  EXPECT_TRUE(fs::exists(replays / (replay + ".tmp")));  // another folder: its own saves see to it
  ::close(other);

  quarrow::replay::Replay r;
  r.levels = {{1, 1}};
  ASSERT_FALSE(frontend::SaveReplay(r, 1700000000, &error).empty()) << error;
  EXPECT_FALSE(fs::exists(replays / (replay + ".tmp")));
  EXPECT_FALSE(fs::exists(replays / "scores.txt.tmp"));
  EXPECT_TRUE(fs::exists(replays / "mine.replay.tmp"));
  // The next save here finds nobody writing the options any more.
  ASSERT_TRUE(frontend::SaveSettings(&error)) << error;
  EXPECT_FALSE(fs::exists(data / "options.txt.tmp"));
}

// At its start the program removes what copies of it that were killed left
// half-made: saves' temporary files in every folder it saves into, packs
// being added or made, caves being tried; what a running copy is making, and
// what is not the program's, stays.
TEST_F(SaveFilesTest, LeftoversOfKilledCopiesGoAtTheStart) {
  const fs::path data = Base() / "data", caves = Base() / "home" / "caves", temp = Base() / "tmp";
  const char* savedTmp = std::getenv("TMPDIR");
  const std::string tmpBefore = savedTmp ? savedTmp : "";
  setenv("TMPDIR", temp.c_str(), 1);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child), running = std::to_string(::getppid());

  const fs::path half[] = {data / files::TempFileName("settings.txt", 1), data / "1.sco.tmp",
                           data / "replays" / files::TempFileName("scores.txt", 2),
                           caves / "mine" / files::TempFileName("m2.lvl", 3), caves / "mine" / "replays" / "scores.txt.tmp",
                           caves / (".adding-" + gone + "-far") / "m1.lvl", caves / (".mine..new-" + gone) / "pack.txt",
                           temp / ("quarrow-try-" + gone + "-aB3xY9") / "m1.lvl"};
  for (const fs::path& p : half) Put(p);
  const fs::path kept[] = {data / "notes.txt.tmp", caves / "mine" / "m1.lvl",
                           caves / (".adding-" + running + "-far") / "m1.lvl",
                           temp / ("quarrow-try-" + running + "-aB3xY9") / "m1.lvl"};
  for (const fs::path& p : kept) Put(p, "kept");
  fs::create_symlink(Base() / "victim", data / files::TempFileName("1.sco", 4));
  Put(Base() / "victim", "the player's own");

  frontend::RemoveLeftovers();
  if (savedTmp) setenv("TMPDIR", tmpBefore.c_str(), 1);
  else unsetenv("TMPDIR");

  for (const fs::path& p : half) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_FALSE(fs::exists(caves / (".adding-" + gone + "-far")));
  EXPECT_FALSE(fs::exists(caves / (".mine..new-" + gone)));
  EXPECT_FALSE(fs::exists(temp / ("quarrow-try-" + gone + "-aB3xY9")));
  for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / files::TempFileName("1.sco", 4))));
  EXPECT_EQ(testing_support::ReadAll((Base() / "victim").string()), "the player's own");
}

// A pack's replays/ comes with the pack: a link there is replaced by a
// folder of the pack's own, and the replay and its links file are written
// there, not where the link led.
TEST_F(SaveFilesTest, APacksReplaysLinkIsNotFollowed) {
  const fs::path caves = Base() / "home" / "caves", outside = Base() / "outside";
  Put(caves / "sent" / "m1.lvl", FixtureLevel("Sent One", 300, 300));
  Put(outside / "scores.txt", "the player's own");
  fs::create_symlink(outside, caves / "sent" / "replays");
  std::string error;
  ASSERT_TRUE(frontend::UseCaves("sent", &error)) << error;
  quarrow::replay::Replay r;
  r.levels = {{1, 1}};
  const std::string name = frontend::SaveReplay(r, 1700000000, &error);
  ASSERT_FALSE(name.empty()) << error;
  EXPECT_TRUE(frontend::LinkReplay(1, 0, name, &error)) << error;
  quarrow::packs::ActiveCaves() = quarrow::packs::CaveSet{};
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(caves / "sent" / "replays")));
  EXPECT_TRUE(fs::exists(caves / "sent" / "replays" / name));
  EXPECT_EQ(testing_support::ReadAll((outside / "scores.txt").string()), "the player's own");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace frontend_test
