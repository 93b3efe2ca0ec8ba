// The high-score file: records, rows of the table, and saves that never lose
// what was stored before.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "files/FileIo.h"
#include "frontend/HighScores.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

using frontend::HighScoreRecord;

class HighScoresTest : public FrontEndTest {
 protected:
  // Lets a test pass no error string: AppendHighScore is always given a local string, so it never
  // receives a null pointer from here, and the message is copied out only when asked for. The
  // success flag is returned unchanged.
  bool Append(const HighScoreRecord& r, std::string* error = nullptr) {
    std::string e;
    const bool ok = frontend::AppendHighScore(r, &e);
    if (error) *error = e;
    return ok;
  }
};

// No field is padded to a width: the score, ten spaces, "Level: ", the level text, seven spaces,
// "Player: ", then the player. So a negative score, a zero or empty initials only shift what
// follows.
TEST_F(HighScoresTest, RowIsScoreLevelPlayerWithSpacing) {
  EXPECT_EQ(frontend::HighScoreRow({980, "7 - Deep Hall", "ABC"}),
            "980          Level: 7 - Deep Hall       Player: ABC");
  EXPECT_EQ(frontend::HighScoreRow({0, "1 - A", ""}), "0          Level: 1 - A       Player: ");
  EXPECT_EQ(frontend::HighScoreRow({-25, "3 - Hall, East", "x"}), "-25          Level: 3 - Hall, East       Player: x");
}

// The score is written bare and the level and player each in double quotes, separated by commas
// and ended by CR LF; LevelText(7, "Deep Hall") must give "7 - Deep Hall".
TEST_F(HighScoresTest, ALineIsScoreAndTwoQuotedTexts) {
  EXPECT_EQ(frontend::HighScoreLine({980, frontend::LevelText(7, "Deep Hall"), "ABC"}),
            "980,\"7 - Deep Hall\",\"ABC\"\r\n");
  EXPECT_EQ(frontend::HighScoreLine({0, "1 - A", ""}), "0,\"1 - A\",\"\"\r\n");
}

// Each line with the record ParseHighScoreLine must return, or nullopt for a line to be passed
// over. A comma and inner quotes inside a quoted field come back unchanged, and spaces around
// fields are trimmed. 2147483647 parses but 2147483648 does not, so the score must fit a signed
// 32-bit value. An empty line, a missing closing quote, a missing third field and a non-numeric
// score all give nothing.
TEST_F(HighScoresTest, LinesAreReadBackAsTheyWereWritten) {
  struct Case {
    const char* line;
    std::optional<HighScoreRecord> record;
  } cases[] = {
      {"980,\"7 - Deep Hall\",\"ABC\"", HighScoreRecord{980, "7 - Deep Hall", "ABC"}},
      {"0,\"1 - A\",\"\"", HighScoreRecord{0, "1 - A", ""}},
      {"-40,\"2 - B\",\"x\"", HighScoreRecord{-40, "2 - B", "x"}},
      {"5,\"3 - Hall, East\",\"Q\"", HighScoreRecord{5, "3 - Hall, East", "Q"}},
      {"5,\"4 - The \"Big\" One\",\"Q\"", HighScoreRecord{5, "4 - The \"Big\" One", "Q"}},
      {"  12 , \"5 - C\" , \"ZZ\"  ", HighScoreRecord{12, "5 - C", "ZZ"}},
      {"2147483647,\"50 - End\",\"W\"", HighScoreRecord{2147483647, "50 - End", "W"}},
      {"2147483648,\"50 - End\",\"W\"", std::nullopt},
      {"", std::nullopt},
      {"garbage", std::nullopt},
      {"12,\"no end", std::nullopt},
      {"12,\"one text\"", std::nullopt},
      {"x,\"1 - A\",\"B\"", std::nullopt},
  };
  // The line is streamed with a failure so the failing case is named.
  for (const auto& c : cases) EXPECT_EQ(frontend::ParseHighScoreLine(c.line), c.record) << c.line;
}

// At most three characters are kept, and double quotes are dropped: "A\"B" gives "AB", and three
// quotes give an empty string. In the last case four bytes survive, so the limit is not a plain
// cut after three bytes.
TEST_F(HighScoresTest, InitialsKeepThreeCharactersAndNoQuote) {
  EXPECT_EQ(frontend::StoredInitials("AAA"), "AAA");
  EXPECT_EQ(frontend::StoredInitials("abcd"), "abc");
  EXPECT_EQ(frontend::StoredInitials(""), "");
  EXPECT_EQ(frontend::StoredInitials("A\"B"), "AB");
  EXPECT_EQ(frontend::StoredInitials("\"\"\""), "");
  EXPECT_EQ(frontend::StoredInitials("\xC3\x84" "BCD"), "\xC3\x84" "BC");
}

// With no 1.sco, reading gives an empty list and the first save creates the file with exactly one
// line.
TEST_F(HighScoresTest, MissingFileIsEmptyFirstSaveMakesIt) {
  EXPECT_TRUE(frontend::ReadHighScores().empty());
  ASSERT_TRUE(Append({980, "7 - Deep Hall", "ABC"}));
  EXPECT_EQ(ReadData("1.sco"), "980,\"7 - Deep Hall\",\"ABC\"\r\n");
}

// An empty file reads like a missing one, and the save adds its line with no blank line before it.
TEST_F(HighScoresTest, SavingIntoAnEmptyFileGivesOneLine) {
  WriteData("1.sco", "");
  EXPECT_TRUE(frontend::ReadHighScores().empty());
  ASSERT_TRUE(Append({0, "1 - A", ""}));
  EXPECT_EQ(ReadData("1.sco"), "0,\"1 - A\",\"\"\r\n");
}

TEST_F(HighScoresTest, ASaveAppendsAndKeepsEveryEarlierByte) {
  // Lines of our own, one from elsewhere with a line feed only, one that is
  // no record at all: all stay as they are.
  const std::string before =
      "100,\"1 - A\",\"XY\"\r\n"
      "not a record, but kept\r\n"
      "-5,\"2 - B, C\",\"\"\n"
      "5000,\"9 - Deep\",\"ZZZ\"\r\n";
  WriteData("1.sco", before);
  ASSERT_TRUE(Append({3, "4 - Low", "LOW"}));
  EXPECT_EQ(ReadData("1.sco"), before + "3,\"4 - Low\",\"LOW\"\r\n");
  // Five lines but four records: the line that is no record is skipped on reading, while the
  // LF-only line still parses, as records[1] shows. Records keep file order and are not sorted by
  // score.
  const auto records = frontend::ReadHighScores();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1], (HighScoreRecord{-5, "2 - B, C", ""}));
  EXPECT_EQ(records.back(), (HighScoreRecord{3, "4 - Low", "LOW"}));  // lowest, and still last
}

// The old last line has no CR LF, so the save ends it first; otherwise the two records would share
// one line.
TEST_F(HighScoresTest, UnendedLastLineEndedBeforeTheNew) {
  WriteData("1.sco", "100,\"1 - A\",\"XY\"");
  ASSERT_TRUE(Append({7, "2 - B", "Q"}));
  EXPECT_EQ(ReadData("1.sco"), "100,\"1 - A\",\"XY\"\r\n7,\"2 - B\",\"Q\"\r\n");
  EXPECT_EQ(frontend::ReadHighScores().size(), 2u);
}

// The comma made by LevelText survives the write, the read and the row text.
TEST_F(HighScoresTest, ACommaInTheLevelNameRoundTrips) {
  ASSERT_TRUE(Append({42, frontend::LevelText(3, "Hall, East"), "AB"}));
  const auto records = frontend::ReadHighScores();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, "3 - Hall, East");
  EXPECT_EQ(frontend::HighScoreRow(records[0]), "42          Level: 3 - Hall, East       Player: AB");
}

// The quote is dropped from the initials before writing, so the stored line stays parseable and
// reads back as "QR".
TEST_F(HighScoresTest, QuoteInInitialsLeftOutLineReadsBack) {
  ASSERT_TRUE(Append({9, "1 - A", "Q\"R"}));
  EXPECT_EQ(ReadData("1.sco"), "9,\"1 - A\",\"QR\"\r\n");
  ASSERT_EQ(frontend::ReadHighScores().size(), 1u);
  EXPECT_EQ(frontend::ReadHighScores()[0].player, "QR");
}

// CR and LF in the level text are each written as a space, two characters becoming two spaces, so
// one record never spans two lines.
TEST_F(HighScoresTest, LineBreakInLevelNameCannotSplit) {
  ASSERT_TRUE(Append({9, "1 - Two\r\nLines", "A"}));
  EXPECT_EQ(ReadData("1.sco"), "9,\"1 - Two  Lines\",\"A\"\r\n");
}

TEST_F(HighScoresTest, SaveCutBeforeSwapLeavesOldFileWhole) {
  const std::string before = "100,\"1 - A\",\"XY\"\r\ngarbage\r\n";
  WriteData("1.sco", before);
  std::string written;
  // The hook runs once the temporary file is complete and before it would replace 1.sco; returning
  // false stops the save there. The test copies what the temporary file held.
  files::beforeReplaceHook = [&](const std::string& temp) {
    std::ifstream in(temp, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), {});
    return false;  // as if the program died here
  };
  std::string error;
  EXPECT_FALSE(Append({3, "2 - B", "C"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(written, before + "3,\"2 - B\",\"C\"\r\n");  // the new file was complete...
  EXPECT_EQ(ReadData("1.sco"), before);                 // ...and the old one is untouched
  // The failed save also removes its temporary file.
  EXPECT_FALSE(DataExists("1.sco.tmp"));
}

TEST_F(HighScoresTest, AFullDiskLeavesTheOldFileWhole) {
  const std::string before = "100,\"1 - A\",\"XY\"\r\n";
  WriteData("1.sco", before);
  // A link at the old temporary name leads to a device that is always full:
  // the save writes no file but its own, never through a link...
  std::filesystem::create_symlink("/dev/full", Base() / "data" / "1.sco.tmp");
  // ...and every write past a few bytes fails, as on a full disk.
  struct sigaction ignore {}, was {};
  // Ignoring SIGXFSZ makes a write over the size limit fail with an error instead of ending the
  // test process.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &was);
  rlimit limit{}, old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  limit = old;
  // Writes beyond 8 bytes now fail, so the new file can never be written whole.
  limit.rlim_cur = 8;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::string error;
  const bool saved = Append({3, "2 - B", "C"}, &error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &was, nullptr);
  // The limit and the handler were restored before any check, so a failed expectation cannot leave
  // the process unable to write.
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadData("1.sco"), before);
  // The save neither replaced nor removed the link.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(Base() / "data" / "1.sco.tmp")));
  // Only the file, the link and nothing of the save's own.
  int entries = 0;
  // Counts entries whose name begins with a dot; none are expected after the failed save.
  for (const auto& entry : std::filesystem::directory_iterator(Base() / "data"))
    entries += entry.path().filename().string()[0] == '.' ? 1 : 0;
  EXPECT_EQ(entries, 0);
}

// A folder with a subfolder at 1.sco: the save must fail with a message, leave the folder and its
// content, and reading must give an empty list.
TEST_F(HighScoresTest, AFileThatCannotBeReadIsNotReplaced) {
  // A folder where the file should be: it can be opened but not read.
  std::filesystem::create_directory(Base() / "data" / "1.sco");
  std::filesystem::create_directory(Base() / "data" / "1.sco" / "inside");
  std::string error;
  EXPECT_FALSE(Append({3, "2 - B", "C"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::exists(Base() / "data" / "1.sco" / "inside"));
  EXPECT_TRUE(frontend::ReadHighScores().empty());
}

}  // namespace
}  // namespace frontend_test
