// What the player's folder may hold in place of the settings or the high
// scores: a named pipe, a link to a device, a folder, a file far too large.
// None may hang the game, exhaust it or lose what is stored.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/MuSolVar.h"
#include "files/FileRead.h"
#include "frontend/HighScores.h"
#include "frontend/Settings.h"
#include "platform/ui/Controls.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

namespace fs = std::filesystem;

// One kind of non-file for a path: a label for the trace, a function that builds it at the path,
// and text the resulting message must contain.
struct Hostile {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* why;  // a part of the message
};

// Builds the four cases for a size cap. The oversized one first writes a well-formed line and then
// grows the file to cap + 1 bytes, so only its size is wrong.
std::vector<Hostile> HostileFiles(size_t cap) {
  return {
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a named pipe"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a device"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "a folder"},
      {"a file over the cap",
       [cap](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "1,1,1\r\n";
         fs::resize_file(p, cap + 1);
       },
       "may be at most"},
  };
}

class HostileFilesTest : public FrontEndTest {
 protected:
  // remove_all also clears folders and the link left by the previous case, removing a link without
  // following it.
  void Clear(const fs::path& p) { fs::remove_all(p); }
};

// For each kind, LoadSettings returns false, leaves the three option values as set just before,
// and names both the path and the reason.
TEST_F(HostileFilesTest, NonFileSettingsKeepOptionsAndSaySo) {
  const fs::path path = Base() / "data" / "settings.txt";
  for (const Hostile& h : HostileFiles(files::MaxFileBytes(files::FileKind::Settings))) {
    SCOPED_TRACE(h.what);
    Clear(path);
    h.make(path);
    // Known values, so any change by the failed load would show.
    MuSolVar::MusicOn = -1;
    MuSolVar::SoundOn = 0;
    MuSolVar::Difficulty = 2;
    std::string problem;
    EXPECT_FALSE(frontend::LoadSettings(&problem));
    EXPECT_EQ(MuSolVar::MusicOn, -1);
    EXPECT_EQ(MuSolVar::SoundOn, 0);
    EXPECT_EQ(MuSolVar::Difficulty, 2);
    EXPECT_NE(problem.find("data/settings.txt"), std::string::npos) << problem;
    EXPECT_NE(problem.find(h.why), std::string::npos) << problem;
  }
}

// At start-up the player is told once, and the menu comes all the same.
TEST_F(HostileFilesTest, NamedPipeSettingsStillReachTheMenu) {
  // A FIFO opened for reading blocks until a writer appears; the start-up must neither wait on it
  // nor stop. After 3100 ms exactly one message names the pipe, and the main menu is visible.
  ASSERT_EQ(::mkfifo((Base() / "data" / "settings.txt").c_str(), 0600), 0);
  app().Load<frontend::frmSplash>().Show();
  app().RunFor(3100);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("settings.txt: it is a named pipe, not a file"), std::string::npos)
      << messages[0].text;
  ASSERT_NE(app().Find("frmMain"), nullptr);
  EXPECT_TRUE(app().Find("frmMain")->Visible());
}

TEST_F(HostileFilesTest, NonFileScoresEmptyTableNeverReplaced) {
  const fs::path path = Base() / "data" / "1.sco";
  for (const Hostile& h : HostileFiles(files::MaxFileBytes(files::FileKind::HighScores))) {
    SCOPED_TRACE(h.what);
    Clear(path);
    h.make(path);
    // The type, and for a regular file the size, are noted before the save so the checks below
    // prove the path was left as it was; the size is 0 for non-files and is then not compared.
    const auto type = fs::symlink_status(path).type();
    const auto size = fs::is_regular_file(fs::symlink_status(path)) ? fs::file_size(path) : 0;
    messages.clear();
    // Opening the table shows no rows and exactly one message naming both the file and the reason.
    app().Load<frontend::frmHighScores>().Show();
    EXPECT_EQ(Control<plat::Grid>("frmHighScores", "Grid")->RowCount(), 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("data/1.sco"), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[0].text.find(h.why), std::string::npos) << messages[0].text;
    app().Find("frmHighScores")->Unload();

    std::string error;
    // The save must fail for the same reason and must not put a regular file in place of the
    // non-file.
    EXPECT_FALSE(frontend::AppendHighScore({10, "1 - A", "B"}, &error));
    EXPECT_NE(error.find(h.why), std::string::npos) << error;
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    if (size) {
      EXPECT_EQ(fs::file_size(path), size);
    }
  }
}

// A record no row can show is kept in the file byte for byte, and shown cut.
TEST_F(HostileFilesTest, AHugeRecordIsKeptWholeAndShownCut) {
  // 2 << 20 gives 2097152 characters of level text, far beyond any row.
  const std::string level(2 << 20, 'L');
  const std::string player(5000, 'P');
  const std::string huge = "7,\"" + level + "\",\"" + player + "\"\r\n";
  WriteData("1.sco", huge + "980,\"7 - Deep Hall\",\"ABC\"\r\n");
  app().Load<frontend::frmHighScores>().Show();
  app().RunFor(50);  // painted
  auto* grid = Control<plat::Grid>("frmHighScores", "Grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->RowCount(), 2u);
  // Each overlong field is shown as kShownFieldChars - 1 of its characters followed by the marker
  // bytes.
  const std::string cutLevel = std::string(frontend::kShownFieldChars - 1, 'L') + "\xE2\x80\xA6";
  const std::string cutPlayer = std::string(frontend::kShownFieldChars - 1, 'P') + "\xE2\x80\xA6";
  EXPECT_EQ(grid->Row(0), "7          Level: " + cutLevel + "       Player: " + cutPlayer);
  EXPECT_EQ(grid->Row(1), "980          Level: 7 - Deep Hall       Player: ABC");
  // A large but well-formed record raises no message.
  EXPECT_TRUE(messages.empty());
  app().Find("frmHighScores")->Unload();

  ASSERT_TRUE(frontend::AppendHighScore({5, "2 - B", "C"}, nullptr));
  // The huge record is still stored byte for byte ahead of the new line.
  EXPECT_EQ(ReadData("1.sco"), huge + "980,\"7 - Deep Hall\",\"ABC\"\r\n5,\"2 - B\",\"C\"\r\n");
}

}  // namespace
}  // namespace frontend_test
