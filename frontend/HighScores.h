// The high-score file data/1.sco: one finished game a line, oldest first,
//   score,"level text","player"  followed by CR LF.
// Nothing is ranked or dropped; a save appends one line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct HighScoreRecord {
  int32_t score = 0;
  std::string level;   // "7 - Deep Hall"
  std::string player;  // 0 to 3 characters
  bool operator==(const HighScoreRecord&) const = default;
};

std::string HighScorePath();

// The level field of a record: the number, " - ", the name.
std::string LevelText(int16_t levelNumber, const std::string& levelName);
// What is stored of the initials: the first three characters, without double
// quotes (the file has no way to read a quote back).
std::string StoredInitials(const std::string& text);

// One line of the file, without its line break, read as a record; nothing
// when the line is not one.
std::optional<HighScoreRecord> ParseHighScoreLine(std::string_view line);
// The line written for a record, CR LF included.
std::string HighScoreLine(const HighScoreRecord& r);
// The most characters of a level or player text the table shows: more than
// its row has room for, even with the longest level title. A longer text is
// kept in the file as it is and shown cut, ending in an ellipsis.
inline constexpr size_t kShownFieldChars = 120;

// The row the table shows for a record.
std::string HighScoreRow(const HighScoreRecord& r);

// Every record of the file in file order; lines that are not records are
// left out. A missing file has none; so has a file the reading rule refuses
// (a named pipe, far too large...), which also sets *problem to the message
// for the player.
std::vector<HighScoreRecord> ReadHighScores(std::string* problem = nullptr);
// The same for the bytes of a high-score file.
std::vector<HighScoreRecord> ParseHighScores(std::string_view bytes);
// The best score of those records, found without making them: only a line
// whose number beats the best so far is read whole.
std::optional<int32_t> BestHighScore(std::string_view bytes);

// Appends the record. Every line already in the file stays byte for byte as
// it is; the file is replaced in one step, so a failure at any point leaves
// the old file whole. On failure returns false and sets *error.
bool AppendHighScore(const HighScoreRecord& r, std::string* error);

}  // namespace frontend
