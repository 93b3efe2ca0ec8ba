// The level file reader: text in, level data out, or a message that says what
// is wrong and where. Knows nothing of the game state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameState.h"

namespace quarrow {

struct ActorEntry {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Dir = 0;
  bool operator==(const ActorEntry&) const = default;
};

struct LevelData {
  std::string LevelName;
  int16_t LevelNumber = 0;
  std::string MusicFile;
  int16_t CaveStyle = 0;
  int32_t LevelTime = 0;  // as written in the file, before the difficulty adjustment
  int32_t TimeLeft = 0;
  std::vector<ActorEntry> Trolls;
  std::vector<ActorEntry> Rogues;
  std::vector<ActorEntry> Extras;  // the third list: read, never used by the game
  Layer<int16_t> Walls;
  Layer<uint8_t> Gems;
  Layer<uint8_t> Ale;
  bool operator==(const LevelData&) const = default;
};

// A title longer than this is more than any screen can show whole (the side
// panel shows some 30 characters, the high-score table some 60), so it is
// refused rather than laid out.
inline constexpr size_t kMaxTitleChars = 100;
// Cave styles are numbered from 1; the game ships six, and the pictures of a
// style are named after its number.
inline constexpr int16_t kMaxCaveStyle = 99;

// Parses the whole text of a level file. On failure returns false and sets
// error to a one-line description naming the item and the line.
bool ParseLevel(std::string_view text, LevelData& out, std::string& error);

// Reads only the head of a level (title, number, music, style and times)
// from the text of a file's first lines: what a list of caves needs, cheap to
// read. With whole false the text is the start of a longer file, and what the
// rest would decide is Unknown. Refused, with ParseLevel's error, only where
// ParseLevel refuses the whole file with that error too.
enum class HeadResult { Read, Refused, Unknown };
HeadResult ParseLevelHead(std::string_view text, bool whole, LevelData& out, std::string& error);

// Reads and parses a file through the bounded reading rule; the error names
// the file.
bool ReadLevelFile(const std::string& path, LevelData& out, std::string& error);

// The text of a level file as this program writes it: the layout the caves
// are written in (one header value, entry or grid row a line, LF line ends,
// the headings "Walls", "Gems" and "Ale"), a text quoted only where it must be.
std::string FormatLevel(const LevelData& level);

// FormatLevel's text, but only when the reader reads it back as exactly this
// level; otherwise false, and error says what the reader would refuse or
// change (a title with a line break, a list too long for its count ...).
bool WritableLevel(const LevelData& level, std::string& text, std::string& error);

// "m" followed by the level number: LevelFileName(7) is "m7".
std::string LevelFileName(int index);

}  // namespace quarrow
