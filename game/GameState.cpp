// The game state: a new game, a new level, and the small functions every rule uses.
#include "game/GameState.h"

#include <chrono>
#include <cmath>

namespace quarrow {

GameState& Game() {
  static GameState state;
  return state;
}

void BeginGame(GameState& s, int16_t difficulty) {
  const int16_t clockTicks = s.ClockTicks;
  s = GameState{};
  s.ClockTicks = clockTicks;
  s.Difficulty = difficulty;
}

void NewGame(GameState& s) {
  s.AleCount = 0;
  s.Lives = 3;
  s.KeyGemTaken = 0;
  s.AleTimer = 0;
  s.Score = 0;
  s.AmethystCount = 0;
  s.DiamondCount = 0;
  s.EmeraldCount = 0;
  s.RubyCount = 0;
  s.PlayerX = kStartX;
  s.PlayerY = kStartY;
  s.PlayerDir = kDown;
  s.PlayerStep = 17;
}

void ResetForLevel(GameState& s) {
  // A Tamrek who entered the portal in the middle of a move stands still at
  // the new start: a move left over from the old cave would carry him 34
  // pixels down, off the grid of cells and through whatever wall is there.
  s.PlayerMoving = kFalse;
  s.PlayerX = kStartX;
  s.PlayerY = kStartY;
  s.PlayerDir = kDown;
  s.KeyGemTaken = 0;
  s.AleTimer = 0;
  s.PlayerStep = 17;
  s.AmethystCount = 0;
  s.DiamondCount = 0;
  s.EmeraldCount = 0;
  s.RubyCount = 0;
}

void SettleShownFrames(GameState& s) {
  if (s.KeyGemShown == kTrue && s.KeyGemFrame == 0) s.KeyGemFrame = 1;
  if (s.PortalShown == kTrue && s.PortalFrame == 0) s.PortalFrame = 1;
}

int16_t WallAt(const GameState& s, int c, int r) {
  return Layer<int16_t>::Inside(c, r) ? s.WallMap(c, r) : int16_t{1};
}

static int16_t CellOf(int16_t v) {
  // std::nearbyint rounds an exact half to the even neighbour in the default
  // rounding mode, which is what the cell rule wants.
  const double q = static_cast<double>(v) / 32.0;
  return static_cast<int16_t>(std::nearbyint(q) + 1);
}

int16_t CellCol(int16_t x) { return CellOf(x); }
int16_t CellRow(int16_t y) { return CellOf(y); }

namespace {
// xoshiro128** : small, fast and of good quality; seeded through splitmix64.
struct Rng {
  uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u};
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t Next() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
  void Seed(uint64_t seed) {
    for (auto& word : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = static_cast<uint32_t>(z ^ (z >> 31));
    }
  }
};

Rng& Generator() {
  static Rng rng = [] {
    Rng r;
    r.Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return r;
  }();
  return rng;
}
}  // namespace

void SeedRandom(uint64_t seed) { Generator().Seed(seed); }

uint8_t RandomRange(int16_t low, int16_t count) {
  // r uniform in [0, 1) with single precision: 24 random bits.
  const float r = static_cast<float>(Generator().Next() >> 8) * (1.0f / 16777216.0f);
  const double value = std::floor(static_cast<double>(count) * r + low);
  return static_cast<uint8_t>(static_cast<int>(value));
}

}  // namespace quarrow
