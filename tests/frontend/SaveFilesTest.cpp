// What saves leave behind: the temporary files of saves that were killed go
// with the next save into their folder, and only those.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files/FileIo.h"
#include "frontend/Replays.h"
#include "frontend/Settings.h"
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

}  // namespace
}  // namespace frontend_test
