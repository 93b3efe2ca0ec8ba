// The state of a game in progress: the cave's three cell layers, the monsters,
// Tamrek, and the counters. Plain data; every rule is a function over it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quarrow {

inline constexpr int kCols = 18;
inline constexpr int kRows = 18;
inline constexpr int kCellPx = 32;
inline constexpr int kFieldPx = 576;
inline constexpr int16_t kStartX = 288;  // column 10
inline constexpr int16_t kStartY = 320;  // row 11
inline constexpr int16_t kTrue = -1;     // flags are -1 for true, 0 for false
inline constexpr int16_t kFalse = 0;

// Which way Tamrek or a monster faces and moves, as the level files and the
// state write it: 1 to 4, 0 for standing still.
enum Direction : int16_t { kStill = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

// One 18 by 18 layer, indexed (column, row) from 1 like the level files.
template <class T>
class Layer {
 public:
  T& operator()(int c, int r) { return cells_[Index(c, r)]; }
  const T& operator()(int c, int r) const { return cells_[Index(c, r)]; }
  static bool Inside(int c, int r) { return c >= 1 && c <= kCols && r >= 1 && r <= kRows; }
  void Clear() { cells_.fill(T{}); }
  bool operator==(const Layer&) const = default;

 private:
  static size_t Index(int c, int r) { return static_cast<size_t>((r - 1) * kCols + (c - 1)); }
  std::array<T, kCols * kRows> cells_{};
};

struct GemCell {
  uint8_t Kind = 0;   // 0 none, 1 ruby, 2 emerald, 3 amethyst, 4 diamond
  int16_t Frame = 0;  // animation frame 1..8
  bool operator==(const GemCell&) const = default;
};

// A troll or a rogue.
struct Actor {
  int16_t Dir = 0;   // a Direction
  int16_t Step = 0;  // 0 fresh from the level file; 1..16 within a cell move
  int16_t X = 0;
  int16_t Y = 0;
  int16_t StartX = 0;
  int16_t StartY = 0;
  bool operator==(const Actor&) const = default;
};

enum GemKind : uint8_t { kNoGem = 0, kRuby = 1, kEmerald = 2, kAmethyst = 3, kDiamond = 4 };

struct GameState {
  Layer<int16_t> WallMap;  // 0 open, exactly 1 solid; other values look like wall but let anyone through
  Layer<GemCell> GemMap;
  Layer<uint8_t> AleMap;  // non-zero: a mug of ale lies here

  std::vector<Actor> Trolls;  // numbered from 1 in file order; Trolls[i - 1] is troll i
  std::vector<Actor> Rogues;

  int16_t PlayerX = 0;
  int16_t PlayerY = 0;
  int16_t PlayerDir = 0;
  int16_t PlayerStep = 0;  // 17 standing on a cell; 1..16 during a move or the dying frames
  int16_t PlayerMoving = 0;
  int16_t PlayerDying = 0;
  int16_t PlayerPrevX = 0;
  int16_t PlayerPrevY = 0;

  int32_t Score = 0;
  int32_t LifeProgress = 0;
  int16_t Lives = 0;
  int16_t AleCount = 0;
  int16_t AleTimer = 0;
  int16_t AleDuration = 0;
  int32_t TimeLeft = 0;
  int32_t LevelTime = 0;
  int32_t RubyCount = 0;
  int32_t EmeraldCount = 0;
  int32_t AmethystCount = 0;
  int32_t DiamondCount = 0;
  int16_t GemsInLevel = 0;
  int16_t GemsTaken = 0;

  int16_t KeyGemX = 0;
  int16_t KeyGemY = 0;
  int16_t KeyGemShown = 0;
  int16_t KeyGemFrame = 0;
  int16_t KeyGemTaken = 0;
  int16_t PortalX = 0;
  int16_t PortalY = 0;
  int16_t PortalShown = 0;
  int16_t PortalFrame = 0;

  int16_t LevelIndex = 0;
  int16_t LevelNumber = 0;
  std::string LevelName;
  std::string MusicFile;
  int16_t CaveStyle = 0;
  int16_t GameWon = 0;

  // Input ticks since the last clock unit, 0..20. Kept across lives, levels and games.
  int16_t ClockTicks = 0;

  // The difficulty this game is played at (0 "Easy", 1 "Normal", 2 "Hard"):
  // the player's choice as it stood when the game began. It sets the swig's
  // length, the level times and the trolls' reach; changing the option
  // during a game changes nothing of it.
  int16_t Difficulty = 0;

  bool operator==(const GameState&) const = default;
};

// The one game of the program.
GameState& Game();

// The very start of a game in a run of the program: everything as it was
// when the program started, but for the clock's tick count, which runs on
// from game to game; and the difficulty the game will be played at.
// Nothing else of the game before (a move or a death under way, a swig's
// length, animation phases) reaches the new one.
void BeginGame(GameState& s, int16_t difficulty);

// Resets for a new game and for the next level.
void NewGame(GameState& s);
void ResetForLevel(GameState& s);  // the gem labels are written by the caller's window

// A key gem or portal shown at frame 0 is drawn at frame 1, and the state
// keeps that frame: the one change that showing the field makes to a game.
void SettleShownFrames(GameState& s);

// The wall value of cell (c, r); outside the 18 by 18 grid the way counts as
// closed, so the answer there is 1 (solid).
int16_t WallAt(const GameState& s, int c, int r);

// Pixel coordinate to cell number: the cell whose start the coordinate is
// nearest to, an exact half going to the even quotient (16 -> 1, 48 -> 3).
int16_t CellCol(int16_t x);
int16_t CellRow(int16_t y);

// A random whole number in low .. low + count - 1 (low when count is 0 or 1).
uint8_t RandomRange(int16_t low, int16_t count);
// The generator is seeded once: from the clock in the game, fixed in tests.
void SeedRandom(uint64_t seed);

}  // namespace quarrow
