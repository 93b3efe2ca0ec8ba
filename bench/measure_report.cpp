// The measuring program's report: every figure beside its floor.
#include "bench/measure_report.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/measure_floor.h"

namespace measure {

namespace {

using Figures = std::map<std::string, std::vector<double>>;

// Runs `self mode args` with the given environment, echoes what it says and
// keeps its RESULT figures.
bool Run(const std::string& env, const std::string& self, const std::string& args, Figures& figures) {
  const std::string command = env + " '" + self + "' " + args + " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return false;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    const std::string text(line);
    if (text.rfind("RESULT ", 0) != 0) {
      std::printf("    %s", text.c_str());
      continue;
    }
    std::istringstream in(text.substr(7));
    std::string pair;
    while (in >> pair) {
      const size_t eq = pair.find('=');
      if (eq != std::string::npos) figures[pair.substr(0, eq)].push_back(std::atof(pair.c_str() + eq + 1));
    }
  }
  return ::pclose(p) == 0;
}

double Med(const Figures& f, const std::string& key) {
  auto it = f.find(key);
  return it == f.end() ? 0 : Median(it->second);
}

void Row(const char* figure, double game, double floor, const char* unit, const char* goal) {
  if (game <= 0 && floor <= 0) {
    std::printf("| %-52s | %10s | %10s | %6s | %-12s |\n", figure, "-", "-", "-", goal);
    return;
  }
  char ratio[32] = "-";
  if (floor > 0) std::snprintf(ratio, sizeof ratio, "x%.2f", game / floor);
  std::printf("| %-52s | %7.2f %-2s | %7.2f %-2s | %6s | %-12s |\n", figure, game, unit, floor, unit, ratio, goal);
}

}  // namespace

int Report(const char* self, int rounds, int seconds) {
  const bool display = std::getenv("DISPLAY") != nullptr;
  // Without a sound device the dummy driver still mixes in real time.
  const std::string audio = std::getenv("SDL_AUDIODRIVER") ? "" : "SDL_AUDIODRIVER=dummy ";
  const std::string headless = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
  if (!display) std::printf("No X display: the play figures are left out and frames are shown offscreen.\n");
  Figures f;
  bool ok = true;
  for (int r = 1; r <= rounds; ++r) {
    std::printf("round %d of %d\n", r, rounds);
    const std::string s = std::to_string(seconds);
    if (display) {
      ok = Run("env", self, "floor-pace " + s, f) && ok;
      ok = Run("env " + audio, self, "play " + s, f) && ok;
    }
    const std::string frameEnv = display ? "env" : "env " + headless;
    ok = Run(frameEnv, self, "floor-frame 1000", f) && ok;
    ok = Run(frameEnv, self, "frame 1000", f) && ok;
    ok = Run("env " + headless, self, "floor-load 20", f) && ok;
    ok = Run("env " + headless, self, "load 50", f) && ok;
  }
  std::printf("\nMedians of %d rounds; each floor measured in the same round, right before the game.\n\n", rounds);
  std::printf("| %-52s | %13s | %13s | %6s | %-12s |\n", "figure", "Quarrow", "floor", "ratio", "goal");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(15, '-').c_str(), std::string(15, '-').c_str(),
              std::string(8, '-').c_str(), std::string(14, '-').c_str());
  Row("CPU, cave 45 played with music on (% of a core)", Med(f, "play_cpu"), Med(f, "floor_cpu"), "%", "<= x1.25");
  Row("peak memory while playing (VmHWM)", Med(f, "play_hwm"), Med(f, "floor_hwm"), "MB", "<= 35 MB");
  Row("compose a busy frame", Med(f, "busy_compose"), Med(f, "floor_compose"), "us", "<= x1.1");
  Row("compose and show a busy frame", Med(f, "busy_compose") + Med(f, "busy_present"),
      Med(f, "floor_compose") + Med(f, "floor_present"), "us", "");
  Row("compose and show a tick where 40 monsters stepped", Med(f, "monsters_compose") + Med(f, "monsters_present"),
      Med(f, "floor_compose") + Med(f, "floor_present"), "us", "");
  Row("compose and show a tick where nothing moved", Med(f, "still_compose") + Med(f, "still_present"),
      Med(f, "floor_compose") + Med(f, "floor_present"), "us", "next to 0");
  Row("level load with a new tune (floor: pictures, WAVs)", Med(f, "load_ms"), Med(f, "floor_load_ms"), "ms", "<= x1.2");
  Row("heap in use after 50 loads, rotating tunes (vs 5)", Med(f, "load_heap_end"), Med(f, "load_heap5"), "MB", "flat");
  Row("VmRSS after 50 loads (vs after 25)", Med(f, "load_rss_end"), Med(f, "load_rss25"), "MB", "flat");
  Row("peak memory over 50 level loads (VmHWM)", Med(f, "load_hwm"), 0, "MB", "<= 35 MB");
  if (!ok) std::printf("\nA measurement failed; its figures are missing above.\n");
  return ok ? 0 : 1;
}

}  // namespace measure
