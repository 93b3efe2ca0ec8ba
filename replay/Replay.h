// A recorded game: what it started from (program, difficulty, the seed of
// the random source, the few values a game inherits from the one before),
// a content hash of every level file it loaded, the keys of every input tick
// (changes only), and how it ended. The text form is described in
// docs/replay-format.md; the reader takes nothing it has not checked.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameState.h"

namespace quarrow::replay {

// Bits of the keys an input tick saw.
enum KeyBit : uint8_t { kF1 = 1, kSpace = 2, kUp = 4, kDown = 8, kLeft = 16, kRight = 32 };
inline constexpr uint8_t kAllKeys = 63;

enum class Ending : uint8_t { Closed, Over, Won };  // close box (or leaving), last life lost, last cave cleared

struct Version {
  int major = 0, minor = 0, patch = 0;
  auto operator<=>(const Version&) const = default;
};
Version ProgramVersion();
std::string VersionText(const Version& v);  // "1.0.0"

// What a game takes over from the game before it in the same run of the
// program. Today that is the clock's tick count alone (the first clock unit
// of a game comes after the ticks the last game left over); everything else
// starts afresh (BeginGame). Replays of format 1 were recorded by a program
// that also handed on Tamrek's motion, a death under way, his previous
// place, the swig's length, the animation phases and the won flag; their
// carried line names those too, and such a replay starts from them so that
// it plays exactly as it was played.
struct Carried {
  int16_t ClockTicks = 0;
  int16_t PlayerMoving = 0;
  int16_t PlayerDying = 0;
  int16_t PlayerPrevX = 0;
  int16_t PlayerPrevY = 0;
  int16_t AleDuration = 0;
  int16_t KeyGemFrame = 0;
  int16_t PortalFrame = 0;
  int16_t GameWon = 0;
  std::array<int16_t, kCols * kRows> Frames{};  // GemMap frames, row by row (format 1)
  bool operator==(const Carried&) const = default;
};
// Every field of Carried, in the order of the carried line: its name there,
// where it lives in the game state, the range the reader accepts, and
// whether today's games still hand it on. Copying, writing and reading all
// go by this one list.
struct CarriedField {
  std::string_view name;
  int16_t Carried::*carried;
  int16_t GameState::*state;
  int16_t lo, hi;
  bool kept;  // handed on today; the others appear in format 1 only
};
extern const std::array<CarriedField, 9> kCarriedFields;

Carried CarriedFrom(const GameState& s);
// A fresh state holding only what was carried.
void StartFrom(const Carried& c, GameState& s);

struct KeyChange {
  uint32_t tick = 0;  // input ticks before this one in the game
  uint8_t keys = 0;
  bool operator==(const KeyChange&) const = default;
};

struct LevelHash {
  int16_t index = 0;  // the level file m<index>.lvl
  uint64_t hash = 0;
  bool operator==(const LevelHash&) const = default;
};

// Where a game stood at its end: the line the headless check prints.
struct Result {
  int32_t score = 0;
  int16_t level = 0;  // the level number the high-score table shows
  int16_t lives = 0;
  uint32_t ticks = 0;  // input ticks
  uint64_t state = 0;  // StateHash
  bool operator==(const Result&) const = default;
};
std::string ResultLine(const Result& r);  // score=N level=N lives=N ticks=N state=HEX
Result ResultOf(const GameState& s, uint32_t inputTicks);

// Format 1: the carried line names every field of Carried and a frames line
// follows; format 2 (written today): the carried line names only what is
// still handed on, and a close inside a tick says where in it.
inline constexpr int kReplayFormat = 2;

struct Replay {
  int format = kReplayFormat;
  Version program;
  int16_t difficulty = 0;
  uint64_t seed = 0;
  Carried carried;
  // The player's cave pack the game was played in (its folder's name), and
  // how many caves it had then: the last of them wins the game. Empty for
  // the shipped caves.
  std::string pack;
  int16_t packCaves = 0;
  std::vector<LevelHash> levels;
  std::vector<KeyChange> keys;
  Ending ending = Ending::Closed;
  uint64_t delivered = 0;  // ticks of the four timers, all told, up to the end
  // A window closed inside the last of those ticks was closed in one of the
  // message loops that tick ran (the help, the level change, a message box):
  // their number, counted from 1 within the tick. 0: closed between ticks.
  uint16_t closedIn = 0;
  Result result;
  bool operator==(const Replay&) const = default;
};

// Limits of what the reader accepts; every real game lies far inside them.
inline constexpr size_t kMaxReplayBytes = 8u << 20;
inline constexpr uint32_t kMaxTicks = 10'000'000;  // input ticks: more than 55 hours of play
inline constexpr int kLastLevel = 50;

// The cave whose portal wins the recorded game: the last of its pack, or 50.
int LastLevelOf(const Replay& r);

std::string Write(const Replay& r);
// Reads the text of a replay; on failure says what is wrong and on which line.
bool Parse(std::string_view text, Replay& out, std::string& error);
// Reads a replay file: only a regular file, at most kMaxReplayBytes.
bool ReadReplayFile(const std::string& path, Replay& out, std::string& error);
// The whole of a small file that the replays depend on (a level file), with
// the same care; false with a reason when it cannot be read.
bool ReadSmallFile(const std::string& path, size_t cap, std::string& bytes, std::string& error);

// 64-bit FNV-1a of a level file's bytes, and of every field of a game state.
uint64_t ContentHash(std::string_view bytes);
uint64_t StateHash(const GameState& s);

}  // namespace quarrow::replay
