// Cost of the play field: composing one frame of a busy cave, and loading a
// level's pictures. Uses the pictures the asset program wrote beside the
// executable; runs headless.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "display/ModDirectDraw.h"
#include "game/GameState.h"
#include "platform/Basics.h"
#include "platform/ui/Controls.h"

using namespace quarrow;

namespace {

bool Ready() {
  static const bool ok = [] {
    plat::UseHeadlessDrivers();
    std::string error;
    if (!plat::Init(&error) || !LoadCave(1, &error) || !LoadSprites(&error)) {
      std::fprintf(stderr, "cannot set up: %s\n", error.c_str());
      return false;
    }
    return true;
  }();
  return ok;
}

// Every cell a wall, a gem and a mug; 20 trolls and 20 rogues; key gem and
// portal shown; Tamrek walking.
GameState Busy() {
  GameState s;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      s.WallMap(c, r) = 1;
      s.GemMap(c, r) = GemCell{static_cast<uint8_t>(1 + (c + r) % 4), static_cast<int16_t>(1 + (c * r) % 8)};
      s.AleMap(c, r) = 1;
    }
  for (int i = 0; i < 20; ++i) {
    const int16_t x = static_cast<int16_t>(32 + 26 * i), y = static_cast<int16_t>(64 + 20 * i);
    s.Trolls.push_back(Actor{static_cast<int16_t>(1 + i % 4), static_cast<int16_t>(1 + i % 16), x, y, x, y});
    s.Rogues.push_back(Actor{static_cast<int16_t>(1 + (i + 1) % 4), static_cast<int16_t>(1 + (i + 5) % 16), y, x, y, x});
  }
  s.KeyGemShown = kTrue;
  s.KeyGemFrame = 3;
  s.KeyGemX = s.KeyGemY = 32;
  s.PortalShown = kTrue;
  s.PortalFrame = 5;
  s.PortalX = s.PortalY = 512;
  s.PlayerX = 288;
  s.PlayerY = 320;
  s.PlayerDir = 4;
  s.PlayerStep = 7;
  return s;
}

void BM_DrawArenaBusyLevel(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("pictures missing");
    return;
  }
  plat::PictureBox arena("Arena", -1, plat::Rect{0, 0, 576, 576});
  InitDisplay(arena);
  GameState s = Busy();
  int tick = 0;
  for (auto _ : state) {
    // Everything changes, as on the ticks the gems turn: the whole field is drawn.
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) s.GemMap(c, r).Frame = static_cast<int16_t>(s.GemMap(c, r).Frame % 8 + 1);
    const int16_t d = (++tick / 8) % 2 ? -2 : 2;
    for (auto* list : {&s.Trolls, &s.Rogues})
      for (Actor& a : *list) a.X = static_cast<int16_t>(a.X + d);
    DrawArena(s);
    benchmark::ClobberMemory();
  }
  ReleaseArena();
}
BENCHMARK(BM_DrawArenaBusyLevel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same cave on a tick where nothing moved: nothing is drawn.
void BM_DrawArenaNothingMoved(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("pictures missing");
    return;
  }
  plat::PictureBox arena("Arena", -1, plat::Rect{0, 0, 576, 576});
  InitDisplay(arena);
  GameState s = Busy();
  DrawArena(s);
  for (auto _ : state) {
    DrawArena(s);
    benchmark::ClobberMemory();
  }
  ReleaseArena();
}
BENCHMARK(BM_DrawArenaNothingMoved)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadLevelPictures(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("pictures missing");
    return;
  }
  std::string error;
  for (auto _ : state) {
    if (!LoadCave(static_cast<int16_t>(1 + state.iterations() % 6), &error) || !LoadSprites(&error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
}
BENCHMARK(BM_LoadLevelPictures)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
