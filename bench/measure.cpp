// A measuring program, not a test: it runs the real game window on the real
// clock and reports what a player's machine would feel.
//
//   measure pacing [SECONDS]   tick lateness of the 20 ms timers, drift, CPU
//                              use and peak memory on a cave with 20 monsters
//   measure memory             heap in use after 1 and after 50 level loads
//
// Run it from the build's bin folder (it reads gfx/ and SOMU/ there), under
// Xvfb for a real window or with SDL_VIDEODRIVER=offscreen.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "App.h"
#include "Basics.h"
#include "GameState.h"
#include "ModDirectDraw.h"
#include "MuSol.h"
#include "MuSolVar.h"
#include "Screens.h"
#include "frmGame.h"

namespace fs = std::filesystem;
using namespace quarrow;

namespace {

// A roomy cave with 20 trolls and 20 rogues roaming it.
std::string BusyCave() {
  std::string t = "Busy Cave\n1\nhall.mid\n1\n5000\n5000\n20\n";
  for (int i = 0; i < 20; ++i) t += std::to_string(64 + 32 * (i % 14)) + "," + std::to_string(64 + 32 * (i / 14) * 4) + ",4\n";
  t += "20\n";
  for (int i = 0; i < 20; ++i) t += std::to_string(64 + 32 * (i % 14)) + "," + std::to_string(448 - 32 * (i / 14) * 4) + ",3\n";
  t += "0\nWalls\n";
  for (int r = 1; r <= 18; ++r) {
    for (int c = 1; c <= 18; ++c) {
      // Tamrek's start (10, 11) is boxed in, so that the run is never cut
      // short by a lost game; the monsters roam the rest of the cave.
      const bool box = (c >= 9 && c <= 11 && r >= 10 && r <= 12) && !(c == 10 && r == 11);
      const bool wall = r == 1 || r == 18 || c == 1 || c == 18 || box || (r % 4 == 0 && c % 5 == 0);
      t += std::string(wall ? "1" : "0") + (c < 18 ? "," : "\n");
    }
  }
  for (const char* heading : {"Gems", "Ale"}) {
    t += std::string(heading) + "\n";
    for (int r = 1; r <= 18; ++r)
      for (int c = 1; c <= 18; ++c)
        t += std::string(heading[0] == 'G' && r > 1 && r < 18 && c > 1 && c < 18 && (r + c) % 3 == 0 ? "1" : "0") + (c < 18 ? "," : "\n");
  }
  return t;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

int Pacing(int seconds, const fs::path& folder) {
  std::ofstream(folder / "data" / "m1.lvl") << BusyCave();
  MuSolVar::Difficulty = 1;
  Screens().showMainMenu = [] { plat::App::Get().End(); };
  Screens().showInitials = [] {
    std::fprintf(stderr, "the game ended early\n");
    plat::App::Get().End();
  };
  plat::App& app = plat::App::Get();
  std::vector<double> lateMs;
  int64_t first = -1, last = 0;
  long ticks = 0;
  const int64_t warmUp = app.GetClock().NowUs() + 1000000;
  app.tickObserver = [&](const plat::Timer& t, int64_t due, int64_t fired) {
    if (t.Interval() != 20 || fired < warmUp) return;  // the level load's own stall is not pacing
    lateMs.push_back(static_cast<double>(fired - due) / 1000.0);
    if (t.Interval() == 20 && &t == &app.Find<frmGame>("frmGame")->HiResTimer(2)) {
      if (first < 0) first = due;
      last = due;
      ++ticks;
    }
  };
  ShowGameWindow();
  if (!app.Find("frmGame")) {
    std::fprintf(stderr, "the game window did not open\n");
    return 1;
  }
  const double cpu0 = CpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  app.RunUntil([] { return false; }, seconds * 1000LL);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = CpuSeconds() - cpu0;
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const double span = static_cast<double>(last - first) / 1000.0;
  const double expected = static_cast<double>(ticks - 1) * 20.0;
  std::printf("pacing over %.1f s with %zu trolls and %zu rogues\n", wall, Game().Trolls.size(), Game().Rogues.size());
  std::printf("  lateness of the 20 ms ticks: median %.3f ms, 99th percentile %.3f ms, max %.3f ms (%zu ticks)\n",
              Percentile(lateMs, 0.5), Percentile(lateMs, 0.99), Percentile(lateMs, 1.0), lateMs.size());
  std::printf("  drift of the movement timer: %.3f ms over %ld ticks\n", span - expected, ticks);
  std::printf("  CPU: %.1f %% of one core\n", 100.0 * cpu / wall);
  std::printf("  peak memory: %.1f MB\n", static_cast<double>(u.ru_maxrss) / 1024.0);
  return 0;
}

size_t HeapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

int Memory() {
  plat::PictureBox arena("Arena", -1, plat::Rect{0, 0, 576, 576});
  InitDisplay(arena);
  std::string error;
  size_t afterOne = 0, afterFive = 0;
  const char* tunes[] = {"hall.mid", "delve.mid", "lantern.mid", "forge.mid", "echoes.mid", "march.mid"};
  for (int i = 1; i <= 50; ++i) {
    if (!LoadCave(static_cast<int16_t>(1 + i % 6), &error) || !LoadSprites(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    if (!std::getenv("MEASURE_NO_SOUND")) {
      LoadSounds(std::getenv("MEASURE_ONE_TUNE") ? "hall.mid" : tunes[i % 6]);
      MuSol().Hear(0);
    }
    if (i == 1) afterOne = HeapInUse();
    if (i == 5) afterFive = HeapInUse();
    if (std::getenv("MEASURE_TRACE")) std::printf("after %d loads: %zu bytes\n", i, HeapInUse());
  }
  const size_t afterFifty = HeapInUse();
  std::printf("heap in use after 1 level load: %zu bytes; after 5: %zu; after 50: %zu (50 against 5: %+ld bytes)\n",
              afterOne, afterFive, afterFifty, static_cast<long>(afterFifty) - static_cast<long>(afterFive));
  ReleaseArena();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "pacing";
  std::string error;
  if (!plat::Init(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const fs::path bin = plat::BasePath();
  const fs::path folder = fs::temp_directory_path() / ("quarrow-measure-" + std::to_string(::getpid()));
  fs::create_directories(folder / "data");
  fs::create_directory_symlink(bin / "gfx", folder / "gfx");
  fs::create_directory_symlink(bin / "SOMU", folder / "SOMU");
  plat::SetBasePath(folder.string());
  // MEASURE_QUIET=1 measures without music and effects.
  MuSolVar::MusicOn = MuSolVar::SoundOn = std::getenv("MEASURE_QUIET") ? 0 : -1;
  int rc = 0;
  if (mode == "pacing") rc = Pacing(argc > 2 ? std::atoi(argv[2]) : 20, folder);
  else if (mode == "memory") rc = Memory();
  else {
    std::fprintf(stderr, "usage: measure pacing [SECONDS] | measure memory\n");
    rc = 2;
  }
  plat::App::Get().Reset();
  MuSol().StopMusic();
  MuSol().CleanupAudio();
  fs::remove_all(folder);
  return rc;
}
