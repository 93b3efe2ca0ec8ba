// Cost of showing one frame of the game window at scale 1, 2 and 3: the play
// field changed (what every movement tick does), painted into the canvas at
// that scale and copied to the window; and the whole window painted again
// (after an expose or a fullscreen switch). Runs headless on SDL's offscreen
// driver; with QUARROW_BENCH_DISPLAY set it uses the real display instead
// (an X server), where the copy to the screen is counted too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "platform/ui/Controls.h"

namespace {

bool Ready() {
  static const bool ok = [] {
    if (!std::getenv("QUARROW_BENCH_DISPLAY")) plat::UseHeadlessDrivers();
    std::string error;
    if (!plat::Init(&error)) {
      std::fprintf(stderr, "cannot set up: %s\n", error.c_str());
      return false;
    }
    return true;
  }();
  return ok;
}

// The game window's shape: the 576 by 576 play field, the side panel and its
// ten status labels.
struct GameLike : plat::Form {
  GameLike() : plat::Form("frmBench", 794, 582) {
    SetBackColor(plat::Color{0, 0, 0});
    arena = &Add<plat::PictureBox>("Arena", -1, plat::Rect{0, 2, 576, 576}, plat::Color{0, 0, 0});
    auto& panel = Add<plat::PictureBox>("Picture2", -1, plat::Rect{576, 0, 220, 600}, plat::Color{40, 40, 60});
    for (int i = 0; i < 10; ++i) {
      auto& l = Add<plat::Label>("lblInfo", i, plat::Rect{4, 30 + 50 * i, 209, 29}, std::to_string(1000 * i));
      l.SetParent(&panel);
      l.SetFont(plat::FontSpec{14.25, true, false});
      l.SetForeColor(plat::Color{224, 224, 224});
      l.SetAlign(plat::Align::Center);
    }
    for (int y = 0; y < 576; ++y)
      for (int x = 0; x < 576; x += 8)
        arena->Picture().FillRect(plat::Rect{x, y, 8, 1}, plat::Color{static_cast<uint8_t>(x / 3),
                                                                      static_cast<uint8_t>(y / 3), 90});
  }
  plat::PictureBox* arena = nullptr;
};

GameLike* Open(benchmark::State& state) {
  plat::App& app = plat::App::Get();
  app.Reset();
  app.paintWindows = true;
  app.forcedScale = static_cast<int>(state.range(0));
  auto& f = app.Load<GameLike>();
  f.Show();
  f.Render();
  return &f;
}

void BM_PresentPlayFieldFrame(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("no video");
    return;
  }
  GameLike* f = Open(state);
  int n = 0;
  for (auto _ : state) {
    // A frame: the play field's picture changes and is shown.
    f->arena->Picture().FillRect(plat::Rect{(n * 32) % 544, 288, 32, 32}, plat::Color{static_cast<uint8_t>(n), 0, 0});
    f->arena->Changed();
    f->Render();
    ++n;
  }
  state.counters["scale"] = static_cast<double>(f->Scale());
  plat::App::Get().Reset();
}

void BM_PresentWholeWindow(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("no video");
    return;
  }
  GameLike* f = Open(state);
  for (auto _ : state) {
    f->Invalidate();
    f->Render();
  }
  state.counters["scale"] = static_cast<double>(f->Scale());
  plat::App::Get().Reset();
}

BENCHMARK(BM_PresentPlayFieldFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PresentWholeWindow)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
