// The level file reader: the text syntax, the order of the items, and a clear
// one-line message for every kind of bad file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "game/LevelFile.h"
#include "tests/game/TestLevels.h"
#include "tests/support/TempFolder.h"

namespace quarrow::test {
namespace {

std::string ParseError(const std::string& text) {
  LevelData d;
  std::string error;
  EXPECT_FALSE(ParseLevel(text, d, error));
  EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
  return error;
}

void ExpectSample(const LevelData& d) {
  EXPECT_EQ(d.LevelName, "Deep Hall");
  EXPECT_EQ(d.LevelNumber, 7);
  EXPECT_EQ(d.MusicFile, "deep.mid");
  EXPECT_EQ(d.CaveStyle, 3);
  EXPECT_EQ(d.LevelTime, 250);
  EXPECT_EQ(d.TimeLeft, 240);
  EXPECT_EQ(d.Trolls, (std::vector<ActorEntry>{{64, 96, 4}, {160, 224, 1}}));
  EXPECT_EQ(d.Rogues, (std::vector<ActorEntry>{{320, 32, 3}}));
  EXPECT_EQ(d.Extras, (std::vector<ActorEntry>{{1, 2, 3}}));
  // Grid rows are rows from the top, their values columns from the left.
  EXPECT_EQ(d.Walls(1, 1), 1);
  EXPECT_EQ(d.Walls(5, 6), 2);
  EXPECT_EQ(d.Walls(6, 5), 0);
  EXPECT_EQ(d.Walls(18, 9), 1);
  EXPECT_EQ(d.Walls(9, 18), 1);
  EXPECT_EQ(d.Gems(2, 3), 1);
  EXPECT_EQ(d.Gems(3, 2), 0);
  EXPECT_EQ(d.Gems(17, 16), 4);
  EXPECT_EQ(d.Gems(9, 9), 5);
  EXPECT_EQ(d.Ale(4, 12), 1);
  EXPECT_EQ(d.Ale(12, 4), 0);
}

TEST(LevelFile, ReadsEveryItemInOrder) { ExpectSample(MustParse(Render(SampleLevel()))); }

TEST(LevelFile, AcceptsEveryKindOfLineBreak) {
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::Message() << "line break " << (eol[0] == '\n' ? "LF" : eol[1] ? "CRLF" : "CR"));
    ExpectSample(MustParse(Render(SampleLevel(), eol)));
  }
}

// The text with the line break after line n (from 1) made a comma: two
// lines become one.
std::string JoinedAfter(std::string text, int n) {
  size_t at = 0;
  for (int i = 0; i < n; ++i) at = text.find('\n', at) + 1;
  text[at - 1] = ',';
  return text;
}

// The first value of line n + 1 moved to the end of line n: a row of 19
// values followed by one of 17.
std::string FirstValueMovedUp(std::string text, int n) {
  size_t at = 0;
  for (int i = 0; i < n; ++i) at = text.find('\n', at) + 1;
  const size_t comma = text.find(',', at);
  const std::string value = text.substr(at, comma - at);
  text.erase(at, comma - at + 1);
  text.insert(at - 1, "," + value);
  return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Items are separated by commas or line breaks, so how they are spread over
// lines changes nothing. Lines of the sample: 14 "Walls", 15..32 the wall
// rows, 33 "Gems", 34..51 the gem rows, 52 "Ale", 53..70 the ale rows.
TEST(LevelFile, LineLayoutIsFree) {
  const std::string text = Render(SampleLevel());
  const struct {
    const char* layout;
    std::string text;
  } cases[] = {
      {"the whole level on one line", Replaced(text.substr(0, text.size() - 1), "\n", ",")},
      {"every item on a line of its own", Replaced(text, ",", "\n")},
      {"a grid row split over two lines", Replaced(text, "Gems\n0,0,0,0,0,0,0,0,0,", "Gems\n0,0,0,0,0,0,0,0,0\n")},
      {"two grid rows on one line", JoinedAfter(text, 16)},
      {"every two gem rows on one line", [&] {
         std::string t = text;
         for (int line = 50; line >= 34; line -= 2) t = JoinedAfter(t, line);
         return t;
       }()},
      {"a wall row of 19 values and one of 17", FirstValueMovedUp(text, 16)},
      {"an ale row of 19 values and the last of 17", FirstValueMovedUp(text, 69)},
      {"an empty line where each heading stands",
       Replaced(Replaced(Replaced(text, "\nWalls\n", "\n\n"), "\nGems\n", "\n\n"), "\nAle\n", "\n  \n")},
      {"empty lines where a heading stands", Replaced(text, "\nGems\n", "\n\n\n\t\n")},
      {"empty lines before a heading", Replaced(text, "\nAle\n", "\n\n\nAle\n")},
      {"empty lines before the title and the music name", Replaced("\n\n" + text, "\ndeep.mid\n", "\n\ndeep.mid\n")},
      {"a heading written as a number", Replaced(text, "\nGems\n", "\n0\n")},
      {"a heading on the line of the first row", Replaced(text, "\nWalls\n", "\nWalls,")},
      {"a trailing comma on each wall row", Replaced(text, "1\n", "1,\n")},
      // A comma that ends a line is the same rule on every line, the last included.
      {"a comma at the end of every line", Replaced(text, "\n", ",\n")},
      {"a comma and blanks at the end of every line", Replaced(text, "\n", ", \t\n")},
      {"a comma at the end of the last line, without a line break", text.substr(0, text.size() - 1) + ","},
      {"a comma at the end of every line and empty lines where the headings stand",
       Replaced(Replaced(Replaced(Replaced(text, "\nWalls\n", "\n\n"), "\nGems\n", "\n\n"), "\nAle\n", "\n\n"), "\n",
                ",\n")},
  };
  for (const auto& c : cases) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
      SCOPED_TRACE(testing::Message() << c.layout << (eol[0] == '\n' ? ", LF" : eol[1] ? ", CRLF" : ", CR"));
      ExpectSample(MustParse(Replaced(c.text, "\n", eol)));
    }
  }
}

TEST(LevelFile, BlanksEmptyLinesAndAByteOrderMarkAreSkipped) {
  LevelSpec l = SampleLevel();
  l.Title = "\xEF\xBB\xBF   Deep Hall   ";  // blanks before an item skipped, after a text dropped
  l.Number = "\t+7 ";
  l.Music = "deep.mid\t";
  std::string text = Render(l);
  // Blanks after a number end it just like the comma that follows them.
  size_t at = text.find("64,96,4");
  text.replace(at, 7, "64 , 96\t,  4");
  // Empty lines between the sections and at the end.
  at = text.find("Gems");
  text.insert(at, "\n\n  \n");
  text += "\n\n   \n";
  ExpectSample(MustParse(text));
}

TEST(LevelFile, BlankSeparatedNumbersAreSeparateItems) {
  std::string text = Render(SampleLevel());
  const size_t at = text.find("Ale\n") + 4;
  const size_t end = text.find('\n', at);
  std::string row = text.substr(at, end - at);
  for (char& ch : row) {
    if (ch == ',') ch = ' ';
  }
  text.replace(at, end - at, row);
  ExpectSample(MustParse(text));
}

TEST(LevelFile, QuotedTextKeepsCommasAndDropsQuotes) {
  LevelSpec l = SampleLevel();
  l.Title = "  \"Hall, of the \"\"Kings\"  ";
  LevelData d;
  std::string error;
  // The quoted item ends at the first closing quote; what follows it must be a separator.
  EXPECT_FALSE(ParseLevel(Render(l), d, error));
  EXPECT_NE(error.find("line 1: title"), std::string::npos) << error;

  l.Title = "  \"Hall, of Kings\"  ";
  EXPECT_EQ(MustParse(Render(l)).LevelName, "Hall, of Kings");
  l.Title = "\"\"";
  EXPECT_EQ(MustParse(Render(l)).LevelName, "");
  // An unquoted text keeps inner quotes and blanks.
  l.Title = "The \"Old\"  Mine";
  EXPECT_EQ(MustParse(Render(l)).LevelName, "The \"Old\"  Mine");
}

TEST(LevelFile, NegativeCountsMeanEmptyLists) {
  LevelSpec l = SampleLevel();
  std::string text = Render(l);
  // Replace the troll count and its two entries by -3.
  const size_t at = text.find("2\n64,96,4\n160,224,1\n");
  text.replace(at, std::string("2\n64,96,4\n160,224,1\n").size(), "-3\n");
  LevelData d = MustParse(text);
  EXPECT_TRUE(d.Trolls.empty());
  EXPECT_EQ(d.Rogues.size(), 1u);
}

TEST(LevelFile, LimitsOfEachType) {
  LevelSpec l = SampleLevel();
  l.Number = "-32768";
  l.Style = std::to_string(kMaxCaveStyle);
  l.LevelTime = "2147483647";
  l.TimeLeft = "-2147483648";
  Put(l.Walls, 3, 3, '9');
  std::string text = Render(l);
  LevelData d = MustParse(text);
  EXPECT_EQ(d.LevelNumber, -32768);
  EXPECT_EQ(d.CaveStyle, kMaxCaveStyle);
  EXPECT_EQ(d.LevelTime, 2147483647);
  EXPECT_EQ(d.TimeLeft, -2147483647 - 1);
  // 255 is the largest gem or ale value.
  const size_t at = text.rfind("0,0\n");
  text.replace(at, 4, "0,255\n");
  EXPECT_EQ(MustParse(text).Ale(18, 18), 255);
}

struct BadCase {
  const char* Name;
  std::string Text;
  std::string Expected;  // the whole message
};

std::string WithReplaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(LevelFile, BadFilesGiveOneLineNamingItemAndLine) {
  const std::string good = Render(SampleLevel());
  // Lines: 1 title, 2 number, 3 music, 4 style, 5 time, 6 clock, 7 troll count,
  // 8 and 9 trolls, 10 rogue count, 11 rogue, 12 third-list count, 13 entry,
  // 14 heading, 15..32 wall rows, 33 heading, 34..51 gem rows, 52 heading, 53..70 ale rows.
  const size_t wallRow7 = [&] {
    size_t p = 0;
    for (int i = 0; i < 20; ++i) p = good.find('\n', p) + 1;
    return p;
  }();
  const std::string kNotPlain = " is not a plain file name (no '/', '\\', '..' or control characters)";
  const std::vector<BadCase> cases = {
      {"direction too big", WithReplaced(good, "160,224,1", "160,224,70000"),
       "line 9: troll 2 direction: '70000' does not fit a 16-bit number"},
      {"number not a number", WithReplaced(good, "\n7\n", "\nseven\n"),
       "line 2: level number: 'seven' is not a number"},
      {"sign alone", WithReplaced(good, "\n3\n250", "\n-\n250"), "line 4: cave style: '-' is not a number"},
      {"digits then letters", WithReplaced(good, "320,32,3", "320,32x,3"),
       "line 11: rogue 1 y: '32x' is not a number"},
      {"time too big", WithReplaced(good, "\n250\n", "\n2147483648\n"),
       "line 5: level time: '2147483648' does not fit a 32-bit number"},
      {"clock far too big", WithReplaced(good, "\n240\n", "\n-99999999999999999999999\n"),
       "line 6: starting clock: '-99999999999999999999999' does not fit a 32-bit number"},
      {"gem 256", WithReplaced(good, "Gems\n0,0", "Gems\n0,256"),
       "line 34: gem row 1 column 2: '256' does not fit an 8-bit unsigned number"},
      {"negative ale", WithReplaced(good, "Ale\n0", "Ale\n-1"),
       "line 53: ale row 1 column 1: '-1' does not fit an 8-bit unsigned number"},
      {"missing number", WithReplaced(good, "1,2,3", "1,,3"),
       "line 13: third-list entry 1 y: a number is missing"},
      {"ends in the walls", good.substr(0, wallRow7), "ends early at line 21: expected wall row 7 column 1"},
      {"ends in a row", good.substr(0, wallRow7 + 8), "ends early at line 21: expected wall row 7 column 5"},
      {"no title", "", "line 1: title: the file is empty"},
      {"only blank lines", " \r\n\n\t\n", "line 1: title: the file is empty"},
      {"open quote", WithReplaced(good, "Deep Hall", "\"Deep, Hall"),
       "line 1: title: the closing double quote is missing"},
      {"text after quote", WithReplaced(good, "Deep Hall", "\"Deep\" Hall"),
       "line 1: title: 'Hall' follows the closing double quote"},
      {"data after the ale rows", good + "\nmore\n",
       "line 72: end of the file expected after the last ale row, but 'more' follows"},
      {"two commas after the last row", good.substr(0, good.size() - 1) + ",,\n",
       "line 70: end of the file expected after the last ale row, but ',,' follows"},
      {"two commas after a wall row", WithReplaced(good, "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,,\n"),
       "line 16: wall row 3 column 1: a number is missing"},
      {"a 19th value in the last row", good.substr(0, good.size() - 1) + ",0\n",
       "line 70: end of the file expected after the last ale row, but ',0' follows; the ale rows hold more than 324 "
       "values"},
      {"a 19th value in an ale row", WithReplaced(good, "Ale\n0,", "Ale\n0,0,"),
       "line 70: end of the file expected after the last ale row, but ',0' follows; the ale rows hold more than 324 "
       "values (line 53 holds 19 values)"},
      {"a 19th ale row", good + "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n",
       "line 71: end of the file expected after the last ale row, but '0,0,0,0,0,0,0,0,0,0,0,0,...' follows; the ale "
       "rows hold more than 324 values"},
      {"music with a slash", WithReplaced(good, "deep.mid", "sub/deep.mid"),
       std::string("line 3: music file: 'sub/deep.mid'") + kNotPlain},
      {"music with a backslash", WithReplaced(good, "deep.mid", "sub\\deep.mid"),
       std::string("line 3: music file: 'sub\\deep.mid'") + kNotPlain},
      {"music leaving the folder", WithReplaced(good, "deep.mid", "..deep.mid"),
       std::string("line 3: music file: '..deep.mid'") + kNotPlain},
      {"music with a control byte", WithReplaced(good, "deep.mid", std::string("de\0p.mid", 8)),
       std::string("line 3: music file: 'de?p.mid'") + kNotPlain},
      {"huge troll count", "T\n1\nm.mid\n1\n300\n300\n30000\n32,32,1\n",
       "ends early at line 9: expected troll 2 x"},
      {"cave style below 1", WithReplaced(good, "\n3\n250", "\n-3\n250"),
       "line 4: cave style: -3 is no cave style; styles are numbered 1 to 99"},
      {"cave style 0", WithReplaced(good, "\n3\n250", "\n0\n250"), "line 4: cave style: 0 is no cave style; styles are numbered 1 to 99"},
      {"cave style one above the largest", WithReplaced(good, "\n3\n250", "\n100\n250"),
       "line 4: cave style: 100 is no cave style; styles are numbered 1 to 99"},
      {"cave style far too big", WithReplaced(good, "\n3\n250", "\n32767\n250"),
       "line 4: cave style: 32767 is no cave style; styles are numbered 1 to 99"},
      {"a title no screen can show", WithReplaced(good, "Deep Hall", std::string(kMaxTitleChars + 1, 'W')),
       "line 1: title: it has 101 characters, more than any screen can show; a title has at most 100"},
      {"a title with a NUL", WithReplaced(good, "Deep Hall", std::string("Deep\0Hall", 9)),
       "line 1: title: it holds a NUL character (a zero byte), where a screen's text ends"},
      {"a music name no file can have", WithReplaced(good, "deep.mid", std::string(300, 'm') + ".mid"),
       "line 3: music file: 'mmmmmmmmmmmmmmmmmmmmmmmm...' is longer than a file name can be"},
      // A grid is 324 values however they are laid out; one that holds more or
      // fewer meets a heading where a value belongs, or a value where a heading
      // does. The message says which, and where a row is off.
      {"20 values in a wall row", WithReplaced(good, "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0\n"),
       "line 33: gem row 1 column 2: 'Gems' is not a number; the heading before the gem rows was read as '1' on "
       "line 32: the wall rows hold more than 324 values, or that heading is missing (line 16 holds 20 values)"},
      // The value read as the heading stands on the grid's last line, which
      // is short by it: the line to name is the one holding the extra value.
      {"19 values in the first wall row", WithReplaced(good, "Walls\n", "Walls\n0,"),
       "line 33: gem row 1 column 1: 'Gems' is not a number; the heading before the gem rows was read as '1' on "
       "line 32: the wall rows hold more than 324 values, or that heading is missing (line 15 holds 19 values)"},
      {"19 values in the last wall row", WithReplaced(good, "\nGems\n", ",0\nGems\n"),
       "line 33: gem row 1 column 1: 'Gems' is not a number; the heading before the gem rows was read as '0' on "
       "line 32: the wall rows hold more than 324 values, or that heading is missing"},
      {"17 values in a wall row", WithReplaced(good, "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n"),
       "line 33: wall row 18 column 18: 'Gems' is not a number; the wall rows hold only 323 of their 324 values "
       "(line 16 holds 17 values)"},
      {"17 values in a gem row", WithReplaced(good, "Gems\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n", "Gems\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"),
       "line 52: gem row 18 column 18: 'Ale' is not a number; the gem rows hold only 323 of their 324 values "
       "(line 34 holds 17 values)"},
      {"19 wall rows", WithReplaced(good, "Gems\n", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\nGems\n"),
       "line 34: gem row 1 column 18: 'Gems' is not a number; the heading before the gem rows was read as '1' on "
       "line 33: the wall rows hold more than 324 values, or that heading is missing"},
      {"20 gem rows", WithReplaced(good, "Ale\n", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\nAle\n"),
       "line 54: ale row 2 column 18: 'Ale' is not a number; the heading before the ale rows was read as '0' on "
       "line 52: the gem rows hold more than 324 values, or that heading is missing"},
      {"no heading before the wall rows", WithReplaced(good, "Walls\n", ""),
       "line 32: wall row 18 column 18: 'Gems' is not a number; the heading before the wall rows was read as '1' on "
       "line 14: the lists above hold more entries than their counts say, or that heading is missing"},
      {"an entry more than its count", WithReplaced(good, "\n1\n1,2,3\n", "\n0\n1,2,3\n"),
       "line 14: wall row 1 column 3: 'Walls' is not a number; the heading before the wall rows was read as '1' on "
       "line 13: the lists above hold more entries than their counts say, or that heading is missing"},
      {"a word inside a row", WithReplaced(good, "Ale\n0,0,0", "Ale\n0,0,x"),
       "line 53: ale row 1 column 3: 'x' is not a number"},
      {"a row that begins with a word", WithReplaced(good, "Ale\n0,0,0", "Ale\nx,0,0"),
       "line 53: ale row 1 column 1: 'x' is not a number"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string error = ParseError(c.Text);
    EXPECT_EQ(error, c.Expected);
  }
}

// An item ends at a line break: an empty line where the title or the music
// name stands is that item, empty. An empty music name gives the audio
// manager's own message when the level's sounds are loaded.
TEST(LevelFile, AnEmptyTitleOrMusicLineIsAnEmptyItem) {
  for (const char* eol : {"\n", "\r\n"}) {
    LevelSpec l = SampleLevel();
    l.Title = "";
    l.Music = "  ";
    LevelData d = MustParse(Render(l, eol));
    EXPECT_EQ(d.LevelName, "");
    EXPECT_EQ(d.MusicFile, "");
    EXPECT_EQ(d.LevelNumber, 7);
    EXPECT_EQ(d.CaveStyle, 3);
    EXPECT_EQ(d.Trolls.size(), 2u);
  }
}

TEST(LevelFile, FailureLeavesTheOutputAlone) {
  LevelData d = MustParse(Render(SampleLevel()));
  LevelSpec other = SampleLevel();
  other.Title = "Other";
  std::string error;
  EXPECT_FALSE(ParseLevel(Render(other).substr(0, 200), d, error));
  ExpectSample(d);
}

// Every cut of a good file fails cleanly, and no scrambling of its bytes crashes the reader.
TEST(LevelFile, NoBytesCrashTheReader) {
  const std::string good = Render(SampleLevel(), "\r\n");
  LevelData d;
  std::string error;
  for (size_t n = 0; n + 2 < good.size(); ++n) {
    ASSERT_FALSE(ParseLevel(good.substr(0, n), d, error)) << n;
    ASSERT_FALSE(error.empty());
  }
  std::mt19937 rng(12345);
  const std::string alphabet = ",\r\n \t\"-+0123456789/.\xff\x00a";
  for (int round = 0; round < 3000; ++round) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      const size_t at = rng() % text.size();
      const char ch = alphabet[rng() % alphabet.size()];
      switch (rng() % 3) {
        case 0: text[at] = ch; break;
        case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), ch); break;
        default: text.erase(at, 1 + rng() % 8); break;
      }
    }
    error.clear();
    if (!ParseLevel(text, d, error)) {
      ASSERT_FALSE(error.empty());
      ASSERT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
    }
  }
}

// The head read from a file's first lines (what a list of caves reads)
// agrees with the whole file: what it reads the whole reader reads, what it
// refuses the whole reader refuses in the same words, and what the rest of
// the file decides it leaves undecided; a whole file it always decides.
TEST(LevelFile, TheHeadAgreesWithTheWholeFile) {
  std::vector<std::string> texts;
  for (const char* eol : {"\n", "\r\n", "\r"}) texts.push_back(Render(SampleLevel(), eol));
  const std::string good = texts[0];
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"Deep Hall", std::string("Deep\0Hall", 9)},
           {"Deep Hall", std::string(kMaxTitleChars + 1, 'W')},
           {"Deep Hall", "\"Deep, Hall"},
           {"Deep Hall", ""},
           {"Deep Hall\n", "\n\n\n\n"},
           {"deep.mid", "../deep.mid"},
           {"\n7\n", "\nseven\n"},
           {"\n3\n250", "\n0\n250"},
           {"\n250\n", "\n\n\n\n250\n"},
           {"\n240\n", "\n99999999999\n"},
           {"Gems\n0,0", "Gems\n0,x"},
       })
    texts.push_back(WithReplaced(good, from, to));
  texts.push_back("T\n1\nm.mid\n1\n300");  // a head without its end
  std::mt19937 rng(777);
  const std::string alphabet = ",\r\n \t\"-0123456789/.\xff\x00a";
  for (int round = 0; round < 400; ++round) {
    std::string text = good;
    for (int e = 0; e < 1 + static_cast<int>(rng() % 3); ++e) {
      const size_t at = rng() % 60;
      const char ch = alphabet[rng() % alphabet.size()];
      if (rng() % 2) text[at] = ch;
      else text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), ch);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    LevelData whole;
    std::string wholeError;
    const bool ok = ParseLevel(text, whole, wholeError);
    for (size_t cut = 0; cut <= text.size(); cut = cut < 120 ? cut + 1 : cut == text.size() ? cut + 1 : text.size()) {
      const bool isWhole = cut == text.size();
      LevelData head;
      std::string error;
      const HeadResult read = ParseLevelHead(std::string_view(text).substr(0, cut), isWhole, head, error);
      SCOPED_TRACE(testing::Message() << "cut " << cut << " of " << testing::PrintToString(text.substr(0, 80)));
      if (read == HeadResult::Refused) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, wholeError);
      } else if (read == HeadResult::Read && ok) {
        EXPECT_EQ(head.LevelName, whole.LevelName);
        EXPECT_EQ(head.LevelNumber, whole.LevelNumber);
        EXPECT_EQ(head.MusicFile, whole.MusicFile);
        EXPECT_EQ(head.CaveStyle, whole.CaveStyle);
        EXPECT_EQ(head.LevelTime, whole.LevelTime);
        EXPECT_EQ(head.TimeLeft, whole.TimeLeft);
      }
      if (isWhole) {
        EXPECT_NE(read, HeadResult::Unknown);
      }
    }
  }
  // Where the head is whole in the lines read, it is read.
  LevelData head;
  std::string error;
  EXPECT_EQ(ParseLevelHead(good.substr(0, 40), false, head, error), HeadResult::Read) << error;
  EXPECT_EQ(head.LevelName, "Deep Hall");
  EXPECT_EQ(head.TimeLeft, 240);
}

TEST(LevelFile, ReadLevelFileNamesTheFile) {
  testing_support::TempFolder dir;
  const std::string path = dir.Path() + "/m7.lvl";
  {
    std::ofstream(path, std::ios::binary) << Render(SampleLevel(), "\r\n");
  }
  LevelData d;
  std::string error;
  ASSERT_TRUE(ReadLevelFile(path, d, error)) << error;
  ExpectSample(d);

  EXPECT_FALSE(ReadLevelFile(dir.Path() + "/m8.lvl", d, error));
  EXPECT_EQ(error, dir.Path() + "/m8.lvl: the file is missing");

  EXPECT_FALSE(ReadLevelFile(dir.Path(), d, error));
  EXPECT_EQ(error, dir.Path() + ": cannot be read: it is a folder, not a file");

  {
    std::ofstream(path, std::ios::binary) << "Cave\n1\n../x.mid\n";
  }
  EXPECT_FALSE(ReadLevelFile(path, d, error));
  EXPECT_EQ(error.rfind(path + ": line 3: music file", 0), 0u) << error;
  ExpectSample(d);
}

TEST(LevelFile, FileNames) {
  EXPECT_EQ(LevelFileName(1), "m1");
  EXPECT_EQ(LevelFileName(7), "m7");
  EXPECT_EQ(LevelFileName(50), "m50");
}

}  // namespace
}  // namespace quarrow::test
