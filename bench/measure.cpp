// A measuring program, not a test: it runs the real game window on the real
// clock and reports what a player's machine would feel, each figure beside a
// floor (the least a program doing the same work needs: bare SDL calls, see
// measure_floor.cpp) measured in the same run, since a shared machine makes
// absolute times noisy and only the ratios mean something.
//
//   measure report [ROUNDS] [SECONDS]   every figure below and its floor, each
//                              run ROUNDS times in processes of their own,
//                              floor and game one right after the other;
//                              medians and ratios. Needs an X display (Xvfb)
//                              for the play and frame figures.
//   measure play [SECONDS]     CPU and peak memory playing cave 45 with music
//                              on, in a real window (the game's part of report)
//   measure frame [FRAMES]     composing and showing a busy frame; a tick where
//                              nothing moved; a tick where only monsters moved
//   measure load [LEVELS]      level loads with a new tune; memory over them
//   measure floor-pace|floor-frame|floor-load   the floors alone
//   measure pacing [SECONDS]   tick lateness of the 20 ms timers, drift, CPU
//                              use and peak memory on a cave with 40 monsters
//   measure memory             heap in use after 1 and after 50 level loads
//
// Run it from the build's bin folder (it reads gfx/ and SOMU/ there), under
// Xvfb for a real window or with SDL_VIDEODRIVER=offscreen. Without a sound
// device, SDL_AUDIODRIVER=dummy still mixes every sound in real time.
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

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "bench/measure_floor.h"
#include "bench/measure_quiet.h"
#include "bench/measure_report.h"
#include "display/ModDirectDraw.h"
#include "files/FileRead.h"
#include "files/Folders.h"
#include "game/GameState.h"
#include "game/LevelFile.h"
#include "game/Rules.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "play/Screens.h"
#include "play/frmGame.h"

namespace fs = std::filesystem;
using namespace quarrow;

namespace {

// The build's bin folder, where the shipped levels, pictures and sounds are;
// the game itself is pointed at a scratch folder beside it.
fs::path& BinFolder() {
  static fs::path bin;
  return bin;
}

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
  // Counted from a second after the level has loaded: on a busy machine the
  // load itself can take longer than a second.
  int64_t warmUp = plat::kNever;
  app.tickObserver = [&](const plat::Timer& t, int64_t due, int64_t fired) {
    if (t.Interval() != 20 || fired < warmUp) return;  // the level load's own stall is not pacing
    lateMs.push_back(static_cast<double>(fired - due) / 1000.0);
    if (t.Interval() == 20 && &t == &app.Find<frmGame>("frmGame")->Pacer()) {
      if (first < 0) first = due;
      last = due;
      ++ticks;
    }
  };
  if (const char* k = std::getenv("MEASURE_SCALE")) app.forcedScale = std::atoi(k);
  ShowGameWindow();
  if (!app.Find("frmGame")) {
    std::fprintf(stderr, "the game window did not open\n");
    return 1;
  }
  warmUp = app.GetClock().NowUs() + 1000000;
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

// VmHWM or VmRSS of this process, in MB.
double StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field) + 1) / 1024.0;
  return 0;
}

bool CopyCave45(const fs::path& folder) {
  std::error_code ec;
  fs::copy_file(BinFolder() / "data" / "m45.lvl", folder / "data" / "m1.lvl", fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool CopyShippedCaves(const fs::path& folder) {
  std::error_code ec;
  for (int i = 1; i <= 50 && !ec; ++i)
    fs::copy_file(BinFolder() / "data" / ("m" + std::to_string(i) + ".lvl"), folder / "data" / ("m" + std::to_string(i) + ".lvl"),
                  fs::copy_options::overwrite_existing, ec);
  return !ec;
}

// Cave 45 as shipped, played in a real window with music and effects on;
// Tamrek stands at his start and has lives enough for the whole run.
int Play(int seconds, const fs::path& folder) {
  fs::copy_file(BinFolder() / "data" / "m45.lvl", folder / "data" / "m1.lvl",
                fs::copy_options::overwrite_existing);
  MuSolVar::Difficulty = 1;
  Screens().showMainMenu = [] { plat::App::Get().End(); };
  Screens().showInitials = [] { plat::App::Get().End(); };
  plat::App& app = plat::App::Get();
  if (const char* k = std::getenv("MEASURE_SCALE")) app.forcedScale = std::atoi(k);
  ShowGameWindow();
  auto* game = app.Find<frmGame>("frmGame");
  if (!game) {
    std::fprintf(stderr, "the game window did not open\n");
    return 1;
  }
  Game().Lives = 1000;
  const int scale = game->Scale();
  if (std::getenv("MEASURE_TRACE")) {
    int shown = 0;
    app.tickObserver = [&shown](const plat::Timer& t, int64_t due, int64_t fired) {
      if (shown++ < 20) std::printf("timer %d ms due %lld fired %+lld us\n", t.Interval(), static_cast<long long>(due % 100000), static_cast<long long>(fired - due));
    };
  }
  app.RunUntil([] { return false; }, 1000);  // the level load and the first frames settle
  const double cpu0 = measure::ProcessCpuSeconds(), server0 = measure::ServerCpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  app.RunUntil([] { return false; }, seconds * 1000LL);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = measure::ProcessCpuSeconds() - cpu0;
  // What the X server spent meanwhile: showing the frames (and, at a
  // scale above 1, enlarging them) is its work; other clients count too.
  const double server = server0 >= 0 ? measure::ServerCpuSeconds() - server0 : -1;
  std::printf("play cave 45 at scale %d, music %s, %.1f s: CPU %.2f %% of one core; peak memory (VmHWM) %.1f MB, now (VmRSS) %.1f MB\n",
              scale, MuSolVar::MusicOn ? "on" : "off", wall, 100.0 * cpu / wall, StatusMb("VmHWM:"), StatusMb("VmRSS:"));
  const std::string key = scale == 1 ? "play" : "play" + std::to_string(scale);
  std::printf("RESULT %s_cpu=%.3f %s_hwm=%.2f", key.c_str(), 100.0 * cpu / wall, key.c_str(), StatusMb("VmHWM:"));
  if (server >= 0) std::printf(" %s_xcpu=%.3f", key.c_str(), 100.0 * server / wall);
  std::printf("\n");
  return 0;
}

// A form holding only a play field, the size of the floor's window.
class FieldForm : public plat::Form {
 public:
  FieldForm() : Form("frmMeasure", kFieldPx, kFieldPx) {
    arena = &Add<plat::PictureBox>("Arena", -1, plat::Rect{0, 0, kFieldPx, kFieldPx}, plat::Color{0, 0, 0});
  }
  plat::PictureBox* arena;
};

// The floor's busy cave: a wall, a gem and a mug on every cell, the key gem
// and the portal, 40 monsters strung across the field, Tamrek.
GameState BusyFrameState() {
  GameState s;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      s.WallMap(c, r) = 1;
      s.GemMap(c, r) = GemCell{static_cast<uint8_t>(1 + (c + r) % 4), static_cast<int16_t>(1 + (c + r) % 8)};
      s.AleMap(c, r) = 1;
    }
  s.KeyGemShown = s.PortalShown = kTrue;
  s.KeyGemFrame = 4;
  s.PortalFrame = 6;
  s.KeyGemX = s.KeyGemY = 32;
  s.PortalX = s.PortalY = 512;
  for (int i = 0; i < 40; ++i) {
    Actor a{static_cast<int16_t>(1 + i % 4), static_cast<int16_t>(1 + i % 16), static_cast<int16_t>(32 + 13 * i),
            static_cast<int16_t>(64 + 10 * i), 0, 0};
    (i % 2 ? s.Rogues : s.Trolls).push_back(a);
  }
  s.PlayerX = 288;
  s.PlayerY = 320;
  s.PlayerDir = 2;
  s.PlayerStep = 5;
  return s;
}

// Monsters take their 2-pixel step, back and forth so they stay in place.
void StepMonsters(GameState& s, int tick) {
  const int16_t d = (tick / 8) % 2 ? -2 : 2;
  for (auto* list : {&s.Trolls, &s.Rogues})
    for (Actor& a : *list) {
      a.X = static_cast<int16_t>(a.X + d);
      a.Step = static_cast<int16_t>(a.Step % 16 + 1);
    }
}

int Frame(int frames) {
  std::string error;
  if (!LoadCave(1, &error) || !LoadSprites(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  plat::App& app = plat::App::Get();
  if (const char* k = std::getenv("MEASURE_SCALE")) app.forcedScale = std::atoi(k);
  FieldForm& form = app.Load<FieldForm>();
  form.Show();
  InitDisplay(*form.arena);
  GameState s = BusyFrameState();
  auto now = [] { return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  // Every kind of tick, measured in turn: all changed (the gems' frames turn,
  // as every fifth tick, and the monsters step); only the monsters stepped;
  // nothing moved.
  std::vector<double> busyCompose, busyPresent, monstersCompose, monstersPresent, stillCompose, stillPresent;
  for (int k = 0; k < frames + 50; ++k) {
    app.DoEvents();
    for (auto* v : {&busyCompose, &monstersCompose, &stillCompose}) {
      if (v == &busyCompose) {
        for (int r = 1; r <= kRows; ++r)
          for (int c = 1; c <= kCols; ++c) s.GemMap(c, r).Frame = static_cast<int16_t>(s.GemMap(c, r).Frame % 8 + 1);
        StepMonsters(s, k);
      } else if (v == &monstersCompose) {
        StepMonsters(s, k);
      }
      const double t0 = now();
      DrawArena(s);
      const double t1 = now();
      if (form.Dirty()) form.Render();
      const double t2 = now();
      if (k >= 50) {
        v->push_back(t1 - t0);
        (v == &busyCompose ? busyPresent : v == &monstersCompose ? monstersPresent : stillPresent).push_back(t2 - t1);
      }
    }
  }
  using measure::Median;
  std::printf("busy frame, everything changed: compose %.1f us, present %.1f us\n", Median(busyCompose), Median(busyPresent));
  std::printf("busy cave, only the 40 monsters stepped: compose %.1f us, present %.1f us\n", Median(monstersCompose),
              Median(monstersPresent));
  std::printf("a tick where nothing moved: compose %.2f us, present %.2f us\n", Median(stillCompose), Median(stillPresent));
  std::printf("RESULT busy_compose=%.2f busy_present=%.2f monsters_compose=%.2f monsters_present=%.2f still_compose=%.3f still_present=%.3f\n",
              Median(busyCompose), Median(busyPresent), Median(monstersCompose), Median(monstersPresent),
              Median(stillCompose), Median(stillPresent));
  ReleaseArena();
  return 0;
}

size_t HeapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

// The shipped levels one after the other, each load timed; only the loads
// whose tune differs from the one before count for the load figure.
int Load(int levels, const fs::path& folder) {
  const fs::path shipped = BinFolder() / "data";
  for (int i = 1; i <= 50; ++i)
    fs::copy_file(shipped / ("m" + std::to_string(i) + ".lvl"), folder / "data" / ("m" + std::to_string(i) + ".lvl"),
                  fs::copy_options::overwrite_existing);
  MuSolVar::Difficulty = 1;
  Screens().showMainMenu = [] {};
  Screens().showInitials = [] {};
  plat::App& app = plat::App::Get();
  ShowGameWindow();
  auto* game = app.Find<frmGame>("frmGame");
  if (!game) {
    std::fprintf(stderr, "the game window did not open\n");
    return 1;
  }
  for (int n = 1; n <= 4; ++n) game->HiResTimer(n).SetEnabled(false);
  std::vector<double> newTune, filesSame, filesNew;
  double rssAfter5 = 0, rssAfter25 = 0;
  size_t heapAfter5 = 0;
  std::string tune = Game().MusicFile;
  int16_t style = Game().CaveStyle;
  for (int i = 1; i <= levels; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t files0 = files::FilesRead();
    if (!LoadLevel(Game(), *game, LevelFileName(1 + i % 50))) return 1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The level file itself is read by every load.
    const double files = static_cast<double>(files::FilesRead() - files0);
    if (Game().MusicFile != tune && i > 1) newTune.push_back(ms);
    if (i > 1 && Game().MusicFile == tune && Game().CaveStyle == style) filesSame.push_back(files);
    if (i > 1 && Game().MusicFile != tune && Game().CaveStyle != style) filesNew.push_back(files);
    tune = Game().MusicFile;
    style = Game().CaveStyle;
    if (i == 5) {
      rssAfter5 = StatusMb("VmRSS:");
      heapAfter5 = mallinfo2().uordblks;
    }
    if (i == 25) rssAfter25 = StatusMb("VmRSS:");
  }
  const double rssEnd = StatusMb("VmRSS:");
  const size_t heapEnd = mallinfo2().uordblks;
  std::printf("level load with a new tune: median %.2f ms over %zu loads\n", measure::Median(newTune), newTune.size());
  std::printf("memory (VmRSS) after 5 loads %.1f MB, after 25 %.1f MB, after %d %.1f MB; heap in use after 5 %.1f MB, after %d %.1f MB; peak %.1f MB\n",
              rssAfter5, rssAfter25, levels, rssEnd, static_cast<double>(heapAfter5) / 1048576.0, levels,
              static_cast<double>(heapEnd) / 1048576.0, StatusMb("VmHWM:"));
  std::printf("files read by a level load (the level file included): %.0f with the same cave style and tune, %.0f with both new\n",
              measure::Median(filesSame), measure::Median(filesNew));
  std::printf("RESULT load_files_same=%.0f load_files_new=%.0f\n", measure::Median(filesSame), measure::Median(filesNew));
  std::printf("RESULT load_ms=%.3f load_rss5=%.2f load_rss25=%.2f load_rss_end=%.2f load_heap5=%.3f load_heap_end=%.3f load_hwm=%.2f\n",
              measure::Median(newTune), rssAfter5, rssAfter25, rssEnd, static_cast<double>(heapAfter5) / 1048576.0,
              static_cast<double>(heapEnd) / 1048576.0, StatusMb("VmHWM:"));
  return 0;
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
  const auto arg = [&](int i, int otherwise) { return argc > i ? std::atoi(argv[i]) : otherwise; };
  if (mode == "report") return measure::Report(argv[0], arg(2, 3), arg(3, 10));
  if (mode == "start") return measure::StartTimes(argv[0], arg(2, 9));
  if (mode == "floor-idle") return measure::FloorIdle(arg(2, 10));
  if (mode == "floor-audio") return measure::FloorAudio(arg(2, 10));
  if (mode == "floor-music") return measure::FloorMusic(arg(2, 10), files::BasePath() + "/SOMU/theme.ogg");
  // The floors are bare SDL programs of their own.
  if (mode == "floor-pace" || mode == "floor-frame" || mode == "floor-load") {
    const std::string bin = files::BasePath();
    int rc = 1;
    if (mode == "floor-pace") {
      measure::PaceResult r;
      rc = measure::FloorPace(arg(2, 10), bin + "/gfx/", r);
      if (rc == 0) {
        std::printf("floor pace: CPU %.2f %% of one core; peak memory (VmHWM) %.1f MB\n", r.cpuPercent, StatusMb("VmHWM:"));
        std::printf("RESULT floor_cpu=%.3f floor_hwm=%.2f\n", r.cpuPercent, StatusMb("VmHWM:"));
      }
    } else if (mode == "floor-frame") {
      measure::FrameResult r;
      rc = measure::FloorFrame(arg(2, 1000), bin + "/gfx/", r);
      if (rc == 0) {
        std::printf("floor busy frame: compose %.1f us, present %.1f us\n", r.composeUs, r.presentUs);
        std::printf("RESULT floor_compose=%.2f floor_present=%.2f\n", r.composeUs, r.presentUs);
      }
    } else {
      measure::LoadResult r;
      rc = measure::FloorLoad(arg(2, 20), bin, r);
      if (rc == 0) {
        std::printf("floor load, pictures and sound effects: %.2f ms (pictures %.2f ms)\n", r.ms, r.picturesMs);
        std::printf("RESULT floor_load_ms=%.3f floor_load_files=%zu\n", r.ms,
                    measure::LevelPictures().size() + measure::LevelSounds().size() + 1);
      }
    }
    return rc;
  }
  std::string error;
  if (!plat::Init(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // As the game itself: a closed window keeps no picture.
  plat::App::Get().keepClosedPictures = false;
  // Nobody is there to close a message box (no sound device under Xvfb, say):
  // it is printed and the run goes on.
  plat::App::Get().messageBoxHook = [](const std::string& text, const std::string& title) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  };
  const fs::path bin = files::BasePath();
  BinFolder() = bin;
  const fs::path folder = fs::temp_directory_path() / ("quarrow-measure-" + std::to_string(::getpid()));
  fs::create_directories(folder / "data");
  fs::create_directory_symlink(bin / "gfx", folder / "gfx");
  fs::create_directory_symlink(bin / "SOMU", folder / "SOMU");
  files::SetBasePath(folder.string());
  // MEASURE_QUIET=1 measures without music and effects.
  MuSolVar::MusicOn = MuSolVar::SoundOn = std::getenv("MEASURE_QUIET") ? 0 : -1;
  int rc = 0;
  if (mode == "pacing") rc = Pacing(arg(2, 20), folder);
  else if (mode == "memory") rc = Memory();
  else if (mode == "play") rc = Play(arg(2, 10), folder);
  else if (mode == "frame") rc = Frame(arg(2, 1000));
  else if (mode == "load") rc = Load(arg(2, 50), folder);
  else if (mode == "menu") rc = measure::IdleMenu(arg(2, 10));
  else if (mode == "pause") rc = CopyCave45(folder) ? measure::IdlePause(arg(2, 10)) : 1;
  else if (mode == "games") rc = CopyShippedCaves(folder) ? measure::Games(arg(2, 10)) : 1;
  else {
    std::fprintf(stderr,
                 "usage: measure report [ROUNDS] [SECONDS] | start [RUNS] | play [SECONDS] | frame [FRAMES] | load [LEVELS] |\n"
                 "       menu [SECONDS] | pause [SECONDS] | games [GAMES] | floor-idle [SECONDS] | floor-audio [SECONDS] | floor-music [SECONDS] |\n"
                 "       floor-pace [SECONDS] | floor-frame [FRAMES] | floor-load [REPS] | pacing [SECONDS] | memory\n");
    rc = 2;
  }
  plat::App::Get().Reset();
  MuSol().StopMusic();
  MuSol().CleanupAudio();
  fs::remove_all(folder);
  return rc;
}
