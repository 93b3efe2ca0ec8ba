// Cost of loading a level's sound set (the level's tune and sixteen effects)
// over SDL's dummy audio driver, with the files the asset program wrote.
#include <benchmark/benchmark.h>

#include "audio/MuSol.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"

using namespace quarrow;

namespace {

void BM_LoadSounds(benchmark::State& state) {
  plat::UseHeadlessDrivers();
  std::string error;
  if (!plat::Init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bool failed = false;
  plat::App::Get().messageBoxHook = [&failed](const std::string&, const std::string&) { failed = true; };
  const char* tunes[] = {"hall.mid", "delve.mid", "lantern.mid", "forge.mid", "echoes.mid", "march.mid"};
  const bool sameTune = state.range(0) == 0;
  int i = 0;
  for (auto _ : state) {
    LoadSounds(sameTune ? "hall.mid" : tunes[i++ % 6]);
    if (failed) {
      state.SkipWithError("the sound set did not load");
      break;
    }
  }
  MuSol().CleanupAudio();
}
// 0: the same tune level after level; 1: a different tune every level.
BENCHMARK(BM_LoadSounds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
