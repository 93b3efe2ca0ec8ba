// The settings file: what a read does to the three options, and what a save writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "audio/MuSolVar.h"
#include "frontend/Settings.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

// One option state in the order music, sound, difficulty; the defaulted equality compares all
// three, so a whole state can be checked with one EXPECT_EQ.
struct Options {
  int16_t music, sound, difficulty;
  bool operator==(const Options&) const = default;
};

// Writes all three options into the MuSolVar globals, so each case starts from a known memory
// state before a load or a save.
void Set(Options o) {
  MuSolVar::MusicOn = o.music;
  MuSolVar::SoundOn = o.sound;
  MuSolVar::Difficulty = o.difficulty;
}

// Reads the globals back in the same field order as Set, so Now() == c.after compares like with
// like.
Options Now() { return {MuSolVar::MusicOn, MuSolVar::SoundOn, MuSolVar::Difficulty}; }

// gtest calls this to print an Options value on a failed comparison, as "music,sound,difficulty".
void PrintTo(const Options& o, std::ostream* os) { *os << o.music << "," << o.sound << "," << o.difficulty; }

// One load case: the file text (or none), the options in memory before LoadSettings, and the
// options expected after it.
struct LoadCase {
  const char* what;
  std::optional<std::string> file;  // nullopt: no file at all
  Options before, after;
};

class SettingsTest : public FrontEndTest {};

TEST_F(SettingsTest, ReadingTheFileSetsTheOptions) {
  // In memory a flag is -1 for on and 0 for off, while the file holds 1 or 0. A field that is not
  // 0 or 1 leaves its flag as it was: "2,1,0" over {0,0,2} gives {0,-1,0}. A difficulty outside
  // 0..2 becomes 1, but one too large for 16 bits, or a field that is not an integer, leaves the
  // option unchanged. Fewer than three numbers leaves all three options as they were.
  const LoadCase cases[] = {
      {"all on, Normal", "1,1,1\r\n", {0, 0, 0}, {-1, -1, 1}},
      {"all off, Easy", "0,0,0\r\n", {-1, -1, 2}, {0, 0, 0}},
      {"music on, sound off, Hard", "1,0,2\r\n", {0, -1, 0}, {-1, 0, 2}},
      {"a flag field of 2 leaves that flag", "2,1,0\r\n", {0, 0, 2}, {0, -1, 0}},
      {"a flag field of 2 leaves a flag that was on", "1,2,0\r\n", {0, -1, 1}, {-1, -1, 0}},
      {"three lines read like one", "1\r\n0\r\n2\r\n", {0, -1, 0}, {-1, 0, 2}},
      {"blanks around the numbers", "  1 , 1 ,\t2 \r\n", {0, 0, 0}, {-1, -1, 2}},
      {"line feeds alone", "0\n1\n1\n", {-1, 0, 0}, {0, -1, 1}},
      {"no line break at the end", "1,1,2", {0, 0, 0}, {-1, -1, 2}},
      {"lines after the first are not read", "1,1,1\r\n0,0,0\r\n", {0, 0, 0}, {-1, -1, 1}},
      {"missing file keeps memory", std::nullopt, {-1, 0, 2}, {-1, 0, 2}},
      {"empty file keeps memory", "", {-1, 0, 2}, {-1, 0, 2}},
      {"short file keeps memory", "0,0\r\n", {-1, -1, 2}, {-1, -1, 2}},
      {"blank lines only keep memory", "\r\n\r\n", {-1, 0, 1}, {-1, 0, 1}},
      {"a difficulty above 2 is read as Normal", "0,0,7\r\n", {0, 0, 2}, {0, 0, 1}},
      {"a negative difficulty is read as Normal", "0,0,-3\r\n", {0, 0, 0}, {0, 0, 1}},
      {"a word in place of a flag leaves it", "on,1,1\r\n", {0, 0, 0}, {0, -1, 1}},
      {"a difficulty beyond 16 bits leaves it", "1,1,99999\r\n", {0, 0, 2}, {-1, -1, 2}},
      {"flags beyond 8 bits leave them", "257,-1,0\r\n", {-1, 0, 2}, {-1, 0, 0}},
      {"a fraction is no number", "1.0,1,1\r\n", {0, 0, 0}, {0, -1, 1}},
      {"an empty field is no number", "1,,2\r\n", {0, -1, 0}, {-1, -1, 2}},
  };
  for (const LoadCase& c : cases) {
    // The file is removed first, so a nullopt case cannot read the file written by the case before
    // it.
    std::filesystem::remove(Base() / "data" / "settings.txt");
    if (c.file) WriteData("settings.txt", *c.file);
    Set(c.before);
    // Each case checks memory after the load, so every expected state depends on the before state
    // set just above.
    frontend::LoadSettings();
    EXPECT_EQ(Now(), c.after) << c.what;
  }
}

// Saving writes 1 only for a flag of exactly -1 and 0 for any other value. The difficulty is
// written as it is, so 7 is saved as 7 even though a later load would read it as Normal.
TEST_F(SettingsTest, SavingWritesOneLineOfZerosAndOnes) {
  struct SaveCase {
    Options options;
    const char* line;
  } cases[] = {
      {{-1, 0, 2}, "1,0,2\r\n"},
      {{0, -1, 0}, "0,1,0\r\n"},
      {{-1, -1, 1}, "1,1,1\r\n"},
      {{5, 1, 1}, "0,0,1\r\n"},  // only -1 counts as on
      {{0, 0, 7}, "0,0,7\r\n"},
  };
  for (const auto& c : cases) {
    // The file starts with three lines, so an exact match with one line shows that the save
    // replaces the whole file rather than only its first line.
    WriteData("settings.txt", "1,1,1\r\n0,0,0\r\nsomething else\r\n");
    Set(c.options);
    ASSERT_TRUE(frontend::SaveSettings());
    EXPECT_EQ(ReadData("settings.txt"), c.line);
  }
  // After five successful saves no temporary file is left in the data folder.
  EXPECT_FALSE(DataExists("settings.txt.tmp"));
}

TEST_F(SettingsTest, ASaveCreatesAMissingFile) {
  Set({-1, -1, 0});
  ASSERT_FALSE(DataExists("settings.txt"));
  ASSERT_TRUE(frontend::SaveSettings());
  EXPECT_EQ(ReadData("settings.txt"), "1,1,0\r\n");
}

// Each line is loaded over all-zero options and then saved; writing back the same text shows that
// load and save use the same 1/0 mapping for all three fields.
TEST_F(SettingsTest, ReadThenSaveWritesTheSameNumbers) {
  for (const char* line : {"0,1,2\r\n", "1,0,0\r\n", "1,1,1\r\n", "0,0,2\r\n"}) {
    WriteData("settings.txt", line);
    Set({0, 0, 0});
    frontend::LoadSettings();
    ASSERT_TRUE(frontend::SaveSettings());
    EXPECT_EQ(ReadData("settings.txt"), line);
  }
}

TEST_F(SettingsTest, AFailedSaveSaysWhyAndLeavesNothingBehind) {
  // Without the data folder the save cannot write, so it must fail and fill the error text.
  std::filesystem::remove_all(Base() / "data");
  std::string error;
  EXPECT_FALSE(frontend::SaveSettings(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(DataExists("settings.txt.tmp"));
}

// DifficultyShown keeps 0, 1 and 2 and maps any other value, above or below that range, to 1.
TEST_F(SettingsTest, OnlyEasyNormalAndHardCanBeShown) {
  EXPECT_EQ(frontend::DifficultyShown(0), 0);
  EXPECT_EQ(frontend::DifficultyShown(1), 1);
  EXPECT_EQ(frontend::DifficultyShown(2), 2);
  EXPECT_EQ(frontend::DifficultyShown(3), 1);
  EXPECT_EQ(frontend::DifficultyShown(-1), 1);
}

}  // namespace
}  // namespace frontend_test
