// How soon the Caves screen is there with a full caves folder: 200 packs of
// 50 caves each (the shipped caves, copied), each with its pack.txt and a
// high-score file; and with one pack of fifty caves of nearly 8 MiB
// (BM_CavesScreenBigPack). Beside it, measured in the same run, its floor: listing
// the folder (the caves folder and every pack's folder, names only), the
// least any list of those packs needs. Figures:
//   floor_ms      listing the folder
//   shown_ms      the screen loaded and painted: what the player waits for
//   filled_ms     every row read and shown (meanwhile the screen answers)
//   listed_ms     every row read, without a screen (frontend::ListCaves)
//   whole_ms      every pack read whole and checked, as playing one does
//                 (and as the screen did for every pack before it opened)
//   *_ratio       each against the floor
//   build/bin/bench_caves [--benchmark_repetitions=5]
// Runs headless (SDL's offscreen driver); the folder is made once, in the
// system's temporary folder, and removed at the end.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "files/Folders.h"
#include "frontend/CaveList.h"
#include "frontend/Forms.h"
#include "platform/Basics.h"
#include "platform/ui/App.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPacks = 200;
constexpr int kCaves = 50;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Folder {
  std::string root;
  std::string caves;
  bool ok = false;
  ~Folder() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
};

std::string NewRoot() {
  std::string pattern = (fs::temp_directory_path() / "quarrow-bench-caves-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// The caves folder, made once: the shipped caves of the build in every pack.
Folder& Caves() {
  static Folder folder = [] {
    Folder f;
    f.root = NewRoot();
    if (f.root.empty()) return f;
    f.caves = f.root + "/home/caves";
    const fs::path shipped = files::BasePath() + "/data";
    std::string scores;
    for (int i = 0; i < 40; ++i) scores += std::to_string(100 * i) + ",\"" + std::to_string(i % 50 + 1) + " - Cave\",\"ABC\"\r\n";
    for (int p = 0; p < kPacks; ++p) {
      char id[16];
      std::snprintf(id, sizeof id, "pack%03d", p);
      const fs::path pack = fs::path(f.caves) / id;
      fs::create_directories(pack);
      for (int n = 1; n <= kCaves; ++n) {
        const std::string cave = "m" + std::to_string(n) + ".lvl";
        std::error_code ec;
        fs::copy_file(shipped / cave, pack / cave, ec);
        if (ec) return f;
      }
      std::ofstream(pack / "pack.txt", std::ios::binary) << "Pack " << p << "\nthe bench\n";
      std::ofstream(pack / "1.sco", std::ios::binary) << scores;
    }
    f.ok = true;
    return f;
  }();
  return folder;
}

// The tester's folder: one pack of fifty caves of nearly 8 MiB each (the
// shipped cave 1 with blank lines before its level time), all one file
// under fifty names.
Folder& BigCaves() {
  static Folder folder = [] {
    Folder f;
    f.root = NewRoot();
    if (f.root.empty()) return f;
    f.caves = f.root + "/home/caves";
    const fs::path pack = fs::path(f.caves) / "big";
    fs::create_directories(pack);
    std::ifstream in(files::BasePath() + "/data/m1.lvl", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {}), head;
    for (int line = 0; line < 4; ++line) {
      const size_t nl = text.find('\n');
      if (nl == std::string::npos) return f;
      head += text.substr(0, nl + 1);
      text.erase(0, nl + 1);
    }
    std::ofstream(pack / "m1.lvl", std::ios::binary) << head << std::string(8000000, '\n') << text;
    for (int n = 2; n <= kCaves; ++n) {
      std::error_code ec;
      fs::create_hard_link(pack / "m1.lvl", pack / ("m" + std::to_string(n) + ".lvl"), ec);
      if (ec) return f;
    }
    f.ok = true;
    return f;
  }();
  return folder;
}

bool Ready(Folder& folder) {
  static const bool ok = [] {
    plat::UseHeadlessDrivers();
    std::string error;
    if (!plat::Init(&error)) {
      std::fprintf(stderr, "cannot set up: %s\n", error.c_str());
      return false;
    }
    return true;
  }();
  if (!ok || !folder.ok) return false;
  files::SetPlayerFolderForTests(false, folder.root + "/home");
  return true;
}

// The floor: every name in the caves folder and in each pack's folder.
size_t ListFolder(const std::string& caves) {
  size_t names = 0;
  DIR* top = ::opendir(caves.c_str());
  if (!top) return 0;
  while (const dirent* e = ::readdir(top)) {
    if (e->d_name[0] == '.') continue;
    DIR* pack = ::opendir((caves + "/" + e->d_name).c_str());
    if (!pack) continue;
    while (::readdir(pack)) ++names;
    ::closedir(pack);
  }
  ::closedir(top);
  return names;
}

void Measure(benchmark::State& state, Folder& folder) {
  if (!Ready(folder)) {
    state.SkipWithError("no video, or the caves folder could not be made");
    return;
  }
  plat::App& app = plat::App::Get();
  double floorMs = 0, shownMs = 0, filledMs = 0, listedMs = 0, wholeMs = 0;
  size_t rows = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(ListFolder(folder.caves));
    floorMs += MsSince(t0);

    app.Reset();
    app.paintWindows = true;
    t0 = Clock::now();
    auto outcome = std::make_shared<frontend::CavesOutcome>();
    auto& screen = app.Load<frontend::frmCaves>(outcome, std::string());
    screen.Show();
    screen.Render();
    shownMs += MsSince(t0);
    app.RunUntil([&] { return screen.Filled(); }, 600000);
    screen.Render();
    filledMs += MsSince(t0);
    rows = screen.Entries().size();
    app.Reset();

    t0 = Clock::now();
    benchmark::DoNotOptimize(frontend::ListCaves());
    listedMs += MsSince(t0);

    t0 = Clock::now();
    for (const std::string& id : frontend::ListedPackIds()) benchmark::DoNotOptimize(frontend::CheckedPackEntry(id));
    wholeMs += MsSince(t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floorMs / n;
  state.counters["shown_ms"] = shownMs / n;
  state.counters["filled_ms"] = filledMs / n;
  state.counters["listed_ms"] = listedMs / n;
  state.counters["whole_ms"] = wholeMs / n;
  state.counters["shown_ratio"] = shownMs / floorMs;
  state.counters["filled_ratio"] = filledMs / floorMs;
  state.counters["listed_ratio"] = listedMs / floorMs;
  state.counters["whole_ratio"] = wholeMs / floorMs;
  state.counters["rows"] = static_cast<double>(rows);
}
void BM_CavesScreen(benchmark::State& state) { Measure(state, Caves()); }
BENCHMARK(BM_CavesScreen)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_CavesScreenBigPack(benchmark::State& state) { Measure(state, BigCaves()); }
BENCHMARK(BM_CavesScreenBigPack)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
