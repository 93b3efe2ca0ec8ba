// The high-score file 1.sco: reading, appending, and the table's rows.
#include "frontend/HighScores.h"


#include "files/FileIo.h"
#include "files/Folders.h"
#include "files/TextBounds.h"
#include "files/TextFields.h"
#include "game/packs/CavePack.h"

namespace frontend {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// Line breaks inside a text would split the record over two lines.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> out;
  while (!bytes.empty()) {
    const size_t nl = bytes.find('\n');
    std::string_view line = bytes.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == std::string_view::npos) break;
    bytes.remove_prefix(nl + 1);
  }
  return out;
}

}  // namespace

std::string HighScorePath() {
  // A pack keeps its own list in its folder; the shipped caves' list is never touched by it.
  const std::string& own = quarrow::packs::ActiveCaves().ScoreFile;
  return own.empty() ? files::PlayerFile("1.sco") : own;
}

std::string LevelText(int16_t levelNumber, const std::string& levelName) {
  return std::to_string(levelNumber) + " - " + levelName;
}

std::string StoredInitials(const std::string& text) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = 1;
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (chars == 3) break;
    ++chars;
    if (text[i] != '"') out += text.substr(i, len);
    i += len;
  }
  return OneLine(out);
}

std::optional<HighScoreRecord> ParseHighScoreLine(std::string_view line) {
  line = Trim(line);
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view number = Trim(line.substr(0, comma));
  HighScoreRecord r;
  const auto score = files::WholeNumber<int32_t>(number);
  if (!score) return std::nullopt;
  r.score = *score;
  // The two texts: "level","player". The player never holds a quote, so the
  // last "," splits them even when a level name holds quotes of its own.
  const std::string_view texts = Trim(line.substr(comma + 1));
  if (texts.size() < 2 || texts.front() != '"' || texts.back() != '"') return std::nullopt;
  const std::string_view inner = texts.substr(1, texts.size() - 2);
  const size_t open = inner.rfind('"');
  if (open == std::string_view::npos || open == 0) return std::nullopt;
  const size_t close = inner.rfind('"', open - 1);
  if (close == std::string_view::npos) return std::nullopt;
  // Blanks around the comma between the two texts are allowed.
  if (Trim(inner.substr(close + 1, open - close - 1)) != ",") return std::nullopt;
  r.level = std::string(inner.substr(0, close));
  r.player = std::string(inner.substr(open + 1));
  return r;
}

std::string HighScoreLine(const HighScoreRecord& r) {
  return std::to_string(r.score) + ",\"" + OneLine(r.level) + "\",\"" + StoredInitials(r.player) + "\"\r\n";
}

std::string HighScoreRow(const HighScoreRecord& r) {
  return std::to_string(r.score) + "          Level: " + files::CutText(r.level, kShownFieldChars) +
         "       Player: " + files::CutText(r.player, kShownFieldChars);
}

std::vector<HighScoreRecord> ParseHighScores(std::string_view bytes) {
  std::vector<HighScoreRecord> out;
  for (std::string_view line : Lines(bytes))
    if (auto r = ParseHighScoreLine(line)) out.push_back(*r);
  return out;
}

std::optional<int32_t> BestHighScore(std::string_view bytes) {
  std::optional<int32_t> best;
  while (!bytes.empty()) {
    const size_t nl = bytes.find('\n');
    std::string_view line = bytes.substr(0, nl);
    bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // As ParseHighScoreLine reads the number.
    const std::string_view trimmed = Trim(line);
    const size_t comma = trimmed.find(',');
    if (comma == std::string_view::npos) continue;
    const auto score = files::WholeNumber<int32_t>(Trim(trimmed.substr(0, comma)));
    if (!score || (best && *score <= *best)) continue;
    if (ParseHighScoreLine(line)) best = *score;
  }
  return best;
}

std::vector<HighScoreRecord> ReadHighScores(std::string* problem) {
  std::string bytes, why;
  const files::ReadResult result = files::ReadWholeFile(HighScorePath(), files::FileKind::HighScores, &bytes, &why);
  if (result == files::ReadResult::Failed && problem)
    *problem = "The high scores could not be read from " + HighScorePath() + ": " + why + ".";
  if (result != files::ReadResult::Ok) return {};
  return ParseHighScores(bytes);
}

bool AppendHighScore(const HighScoreRecord& r, std::string* error) {
  const std::string path = HighScorePath();
  std::string bytes;
  // A file that exists but cannot be read must not be replaced by one that
  // holds only the new line.
  if (files::ReadWholeFile(path, files::FileKind::HighScores, &bytes, error) == files::ReadResult::Failed) return false;
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  bytes += HighScoreLine(r);
  return files::ReplaceFile(path, bytes, error, files::IsPlayerFileName);
}

}  // namespace frontend
