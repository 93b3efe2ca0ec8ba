// What the rules cost: reading a full level file, and one movement tick plus
// one input tick (without drawing) in a busy cave.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/LevelFile.h"
#include "game/QuietUi.h"
#include "game/Rules.h"

namespace {

using namespace quarrow;

// A cave as an author would write it: a walled ring, pillars every few cells,
// gems and ale scattered, Tamrek's start cell shut in so that the monsters
// roam without ending the game.
std::string FullLevel(int trolls, int rogues) {
  std::string t = "\"Bench Hall, the deep one\"\n12\nbench.mid\n3\n2000000000\n2000000000\n";
  auto entries = [&](int n, int seed) {
    t += std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
      const int c = 2 + (i * 7 + seed) % 15;
      const int r = 2 + (i * 5 + seed) % 6;  // rows 2..7, clear of the start pocket
      t += std::to_string((c - 1) * 32) + "," + std::to_string((r - 1) * 32) + "," + std::to_string(1 + i % 4) + "\n";
    }
  };
  entries(trolls, 1);
  entries(rogues, 4);
  entries(2, 9);
  auto grid = [&](const char* heading, auto value) {
    t += heading;
    t += "\n";
    for (int r = 1; r <= 18; ++r) {
      for (int c = 1; c <= 18; ++c) {
        if (c > 1) t += ",";
        t += std::to_string(value(c, r));
      }
      t += "\n";
    }
  };
  grid("Walls", [](int c, int r) {
    const bool ring = c == 1 || c == 18 || r == 1 || r == 18;
    const bool pillar = c % 4 == 0 && r % 4 == 0 && r < 9;
    const bool pocket = (c == 10 && (r == 10 || r == 12)) || (r == 11 && (c == 9 || c == 11));
    return ring || pillar || pocket ? 1 : 0;
  });
  grid("Gems", [](int c, int r) { return (c * 3 + r) % 7 == 0 ? 1 + (c + r) % 4 : 0; });
  grid("Ale", [](int c, int r) { return (c * 5 + r * 3) % 31 == 0 ? 1 : 0; });
  return t;
}


void BM_ParseLevel(benchmark::State& state) {
  const std::string text = FullLevel(20, 20);
  LevelData d;
  std::string error;
  for (auto _ : state) {
    const bool ok = ParseLevel(text, d, error);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(d);
  }
  if (!ParseLevel(text, d, error)) state.SkipWithError(error.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLevel);

void BM_MovementAndInputTick(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quarrow-bench-XXXXXX").string();
  const std::string folder = mkdtemp(pattern.data());
  std::ofstream(folder + "/m1.lvl", std::ios::binary) << FullLevel(20, 20);
  QuietUi ui(folder);
  SeedRandom(1);
  GameState s;
  BeginGame(s, 2);  // the longest chase reach: the most work per steering
  const bool started = StartGame(s, ui);
  std::filesystem::remove_all(folder);
  if (!started || s.Trolls.size() != 20 || s.Rogues.size() != 20) {
    state.SkipWithError("the bench level did not load");
    return;
  }
  for (auto _ : state) {
    MovementTick(s, ui);
    InputTick(s, ui);
  }
  benchmark::DoNotOptimize(s);
  state.counters["trolls left"] = static_cast<double>(s.Trolls.size());
  state.counters["lives"] = s.Lives;
}
BENCHMARK(BM_MovementAndInputTick);

}  // namespace
