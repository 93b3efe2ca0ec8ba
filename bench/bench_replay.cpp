// How long the headless check of a replay takes: a game of about ten
// minutes (29 576 input ticks, six caves on "Hard", played by levelplay),
// read from its file and played through, without a window or a sound.
//   build/bin/bench_replay [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <string>

#include "Check.h"

namespace {

using namespace quarrow::replay;

const std::string kReplay = std::string(QUARROW_SOURCE_DIR) + "/tests/replays/bot-hard-1.replay";
const std::string kLevels = std::string(QUARROW_SOURCE_DIR) + "/data";

void BM_CheckTenMinuteGame(benchmark::State& state) {
  Replay r;
  std::string error;
  if (!ReadReplayFile(kReplay, r, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Result result;
  for (auto _ : state) {
    if (!Check(r, kLevels, result, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(result);
  }
  state.counters["input_ticks"] = result.ticks;
  state.counters["game_minutes"] = result.ticks * 0.02 / 60.0;
}
BENCHMARK(BM_CheckTenMinuteGame)->Unit(benchmark::kMillisecond);

// The whole command: reading the file, comparing the level files, playing.
void BM_CheckReplayCommand(benchmark::State& state) {
  std::FILE* null = std::fopen("/dev/null", "w");
  for (auto _ : state) benchmark::DoNotOptimize(CheckReplayCommand(kReplay, kLevels, "", null, null));
  std::fclose(null);
}
BENCHMARK(BM_CheckReplayCommand)->Unit(benchmark::kMillisecond);

}  // namespace
