// The level writer: what it writes, the reader reads back as the same level,
// and writing that again gives the same bytes; a level the reader would
// refuse or change is never written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/LevelFile.h"
#include "tests/game/TestLevels.h"

namespace quarrow::test {
namespace {

// The sample level as the reader gives it, with a negative value to write.
LevelData Sample() {
  LevelSpec l = SampleLevel();
  l.Extras = {{1, -2, 3}};
  return MustParse(Render(l));
}

// Our own caves are written in the writer's layout: each reads and writes
// back byte for byte, so the writer keeps every detail the reader sees.
TEST(LevelWriter, EveryShippedCaveWritesBackByteForByte) {
  for (int n = 1; n <= 50; ++n) {
    const std::string path = std::string(QUARROW_SOURCE_DIR) + "/data/" + LevelFileName(n) + ".lvl";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(FormatLevel(MustParse(bytes.str())), bytes.str()) << path;
  }
}

TEST(LevelWriter, SaveReadSaveGivesTheSameBytesAndLevel) {
  const LevelData level = Sample();
  std::string first, error;
  ASSERT_TRUE(WritableLevel(level, first, error)) << error;
  const LevelData back = MustParse(first);
  EXPECT_TRUE(back == level);
  std::string second;
  ASSERT_TRUE(WritableLevel(back, second, error)) << error;
  EXPECT_EQ(first, second);
}

// Texts that a bare item would lose something of are quoted, and come back whole.
TEST(LevelWriter, TextsComeBackExactly) {
  const struct {
    std::string title;
    std::string written;  // the first line of the file
  } kCases[] = {
      {"Plain Title", "Plain Title"},
      {"Gems, Ale and Trolls", "\"Gems, Ale and Trolls\""},
      {"", "\"\""},
      {"  leading blanks", "\"  leading blanks\""},
      {"trailing blank ", "\"trailing blank \""},
      {"a \"quoted\" word", "a \"quoted\" word"},
      {"ends, with quote\"", ""},  // needs quotes and holds one: cannot be written
  };
  for (const auto& c : kCases) {
    LevelData level = Sample();
    level.LevelName = c.title;
    std::string text, error;
    const bool ok = WritableLevel(level, text, error);
    if (c.written.empty()) {
      EXPECT_FALSE(ok) << c.title;
      EXPECT_NE(error.find("title"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(ok) << c.title << ": " << error;
    EXPECT_EQ(text.substr(0, text.find('\n')), c.written);
    EXPECT_EQ(MustParse(text).LevelName, c.title);
  }
}

// What the reader would refuse, or read as something else, is refused here.
TEST(LevelWriter, ALevelTheReaderWouldRefuseIsNotWritable) {
  struct Case {
    const char* what;
    void (*spoil)(LevelData&);
  };
  const Case kCases[] = {
      {"title with a line break", [](LevelData& d) { d.LevelName = "two\nlines"; }},
      {"music that leaves its folder", [](LevelData& d) { d.MusicFile = "../theme.mid"; }},
      {"music with a line break", [](LevelData& d) { d.MusicFile = "a\rb.mid"; }},
      {"more trolls than a count can say", [](LevelData& d) { d.Trolls.resize(40000); }},
  };
  for (const Case& c : kCases) {
    LevelData level = Sample();
    c.spoil(level);
    std::string text = "untouched", error;
    EXPECT_FALSE(WritableLevel(level, text, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(text, "untouched") << c.what;
  }
}

}  // namespace
}  // namespace quarrow::test
