// options.txt: the volumes and fullscreen written and read back, and every
// damaged form of the file read as the defaults, never as an error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "audio/MuSolVar.h"
#include "files/Folders.h"
#include "frontend/Options.h"
#include "frontend/Settings.h"
#include "platform/sound/Sound.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

// These are the three option values the file holds, compared as one so that every assertion checks
// all three together.
struct Comforts {
  int16_t music, sound;
  bool fullscreen;
  bool operator==(const Comforts&) const = default;
};
// PrintTo lets gtest show a failing Comforts as "music%, sound%, fullscreen" instead of raw bytes.
void PrintTo(const Comforts& c, std::ostream* os) { *os << c.music << "%, " << c.sound << "%, " << c.fullscreen; }

Comforts Now() { return {MuSolVar::MusicVolume, MuSolVar::SoundVolume, MuSolVar::GameFullscreen}; }
void Set(Comforts c) {
  MuSolVar::MusicVolume = c.music;
  MuSolVar::SoundVolume = c.sound;
  MuSolVar::GameFullscreen = c.fullscreen;
}

class OptionsFileTest : public FrontEndTest {
 protected:
  // The defaults and full device levels are restored, so each later test starts from 100, 100,
  // windowed.
  void TearDown() override {
    Set({100, 100, false});
    plat::SoundDevice::SetLevels(128, 128);
    FrontEndTest::TearDown();
  }
};

TEST_F(OptionsFileTest, WrittenAndReadBack) {
  const Comforts cases[] = {{100, 100, false}, {0, 0, true}, {70, 30, false}, {10, 100, true}};
  for (const Comforts& c : cases) {
    Set(c);
    ASSERT_TRUE(frontend::SaveOptions());
    // Each field is set away from the case's value before loading, so a load that left a field
    // alone would fail.
    Set({50, 50, !c.fullscreen});
    frontend::LoadOptions();
    EXPECT_EQ(Now(), c);
    // Device levels are the volume scaled to 128 with integer division; for example, 70 gives 8960
    // / 100 = 89, and 30 gives 38.
    EXPECT_EQ(plat::SoundDevice::MusicLevel(), c.music * 128 / 100);
    EXPECT_EQ(plat::SoundDevice::EffectsLevel(), c.sound * 128 / 100);
  }
  // Only the last case's save is left in the file, written with CRLF line ends in a fixed name
  // order.
  EXPECT_EQ(ReadData("options.txt"), "music-volume=10\r\nsound-volume=100\r\nfullscreen=1\r\n");
}

TEST_F(OptionsFileTest, AMissingOrDamagedFileMeansTheDefaults) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: no file
    Comforts after;
  } cases[] = {
      {"no file", std::nullopt, {100, 100, false}},
      {"empty", "", {100, 100, false}},
      {"line breaks of one kind", "music-volume=40\nsound-volume=60\nfullscreen=1\n", {40, 60, true}},
      {"blanks round the names", "  music-volume = 40 \r\n", {40, 100, false}},
      {"another order, names unknown to us", "x=1\r\nfullscreen=1\r\nsound-volume=0\r\n", {100, 0, true}},
      {"between the steps: the nearest", "music-volume=44\r\nsound-volume=95\r\n", {40, 100, false}},
      {"too loud", "music-volume=110\r\nsound-volume=-10\r\n", {100, 100, false}},
      {"no number", "music-volume=loud\r\nsound-volume=\r\nfullscreen=yes\r\n", {100, 100, false}},
      {"a number and more", "music-volume=30%\r\nsound-volume=0x10\r\n", {100, 100, false}},
      {"a huge number", "music-volume=99999999999999999999\r\n", {100, 100, false}},
      {"no equals signs", "music-volume 30\r\nfullscreen\r\n", {100, 100, false}},
      {"binary", std::string("\0\xff\x01music-volume=\0", 18), {100, 100, false}},
      {"the settings line by mistake", "1,1,1\r\n", {100, 100, false}},
      {"far too long", "music-volume=20\r\n" + std::string(10000, '#'), {100, 100, false}},
  };
  for (const Case& c : cases) {
    // No case expects {30, 30, true}, so every field that a load failed to reset would show up;
    // fields absent from the file come back as their defaults.
    Set({30, 30, true});
    // remove_all also clears a directory, should one be left in the file's place.
    std::filesystem::remove_all(Base() / "data" / "options.txt");
    if (c.file) WriteData("options.txt", *c.file);
    frontend::LoadOptions();
    EXPECT_EQ(Now(), c.after) << c.what;
  }
  // A damaged file must be read silently, without any message box.
  EXPECT_TRUE(messages.empty());
}

// The pack chosen on the Caves screen: written after the other lines,
// only when there is one, and read back only as a plain folder name.
TEST_F(OptionsFileTest, TheChosenCavesAreKept) {
  // A name with a space and an apostrophe is kept exactly as it is given.
  frontend::CavesChoice() = "Ann's caves";
  ASSERT_TRUE(frontend::SaveOptions());
  EXPECT_EQ(ReadData("options.txt"), "music-volume=100\r\nsound-volume=100\r\nfullscreen=0\r\ncaves=Ann's caves\r\n");
  frontend::CavesChoice().clear();
  frontend::LoadOptions();
  EXPECT_EQ(frontend::CavesChoice(), "Ann's caves");
  const struct {
    const char* line;
    const char* chosen;
  } cases[] = {
      {"caves=deep\r\n", "deep"}, {"caves=../up\r\n", ""}, {"caves=a/b\r\n", ""},
      {"caves=\r\n", ""},         {"caves=..\r\n", ""},    {"fullscreen=1\r\n", ""},
  };
  // Each case starts from "before", so a file without a caves line must clear the choice, and a
  // rejected name leaves it empty.
  for (const auto& c : cases) {
    frontend::CavesChoice() = "before";
    WriteData("options.txt", c.line);
    frontend::LoadOptions();
    EXPECT_EQ(frontend::CavesChoice(), c.chosen) << c.line;
  }
  frontend::CavesChoice().clear();
  ASSERT_TRUE(frontend::SaveOptions());
  // An empty choice writes no caves line at all.
  EXPECT_EQ(ReadData("options.txt").find("caves"), std::string::npos);
}

TEST_F(OptionsFileTest, NonFileInItsPlaceReadAsNothingAtOnce) {
  // A folder, and a pipe nobody writes to: reading must neither fail loudly
  // nor hang the start of the game.
  const auto path = Base() / "data" / "options.txt";
  // With a directory in the file's place, LoadOptions must fall back to the defaults.
  std::filesystem::create_directory(path);
  Set({30, 30, true});
  frontend::LoadOptions();
  EXPECT_EQ(Now(), (Comforts{100, 100, false}));
  std::filesystem::remove(path);
  // A FIFO with no writer: the test only passes if LoadOptions returns instead of waiting for
  // data.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  Set({30, 30, true});
  frontend::LoadOptions();
  EXPECT_EQ(Now(), (Comforts{100, 100, false}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsFileTest, TheSettingsFileKeepsItsOneLine) {
  WriteData("settings.txt", "1,0,2\r\n");
  frontend::LoadSettings();
  Set({20, 80, true});
  ASSERT_TRUE(frontend::SaveOptions());
  // Saving the options beside the settings must leave the settings file as its single line.
  ASSERT_TRUE(frontend::SaveSettings());
  EXPECT_EQ(ReadData("settings.txt"), "1,0,2\r\n");
  // And the settings reader is not thrown by the options beside them.
  frontend::ApplySettingsText(ReadData("options.txt"));
  EXPECT_EQ(MuSolVar::MusicOn, -1);
  EXPECT_EQ(MuSolVar::Difficulty, 2);
}

TEST_F(OptionsFileTest, InstalledThePlayersFolderKeepsIt) {
  const auto home = Base() / "elsewhere";
  // In installed mode the player's own folder is home, while the data folder keeps the copy that
  // is read first.
  files::SetPlayerFolderForTests(true, home.string());
  WriteData("options.txt", "music-volume=50\r\n");  // as installed: read, then copied
  frontend::LoadOptions();
  EXPECT_EQ(MuSolVar::MusicVolume, 50);
  MuSolVar::MusicVolume = 90;
  ASSERT_TRUE(frontend::SaveOptions());
  // The save goes to the player's folder, and the installed copy keeps its old line.
  EXPECT_EQ(ReadData("options.txt"), "music-volume=50\r\n");  // the installed copy untouched
  std::ifstream in(home / "options.txt", std::ios::binary);
  std::string line;
  std::getline(in, line);
  // getline on a binary stream keeps the '\r' of the CRLF line end.
  EXPECT_EQ(line, "music-volume=90\r");
}

TEST_F(OptionsFileTest, VolumesGoByTensFromSilenceToFull) {
  struct Case {
    int16_t from;
    int steps;
    int16_t to;
  } cases[] = {{100, 1, 100}, {100, -1, 90}, {0, -1, 0}, {0, 1, 10}, {45, 0, 50}, {-20, 1, 10}, {300, -1, 90}};
  for (const Case& c : cases) EXPECT_EQ(frontend::StepVolume(c.from, c.steps), c.to) << c.from << " " << c.steps;
}

}  // namespace
}  // namespace frontend_test
