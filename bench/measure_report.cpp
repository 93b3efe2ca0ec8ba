// The measuring program's report: every figure beside its floor.
#include "bench/measure_report.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/measure_floor.h"
#include "bench/measure_quiet.h"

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
  const int status = ::pclose(p);
  if (status != 0) std::printf("    (measure %s ended with status %d)\n", args.c_str(), status);
  return status == 0;
}

// The median of a figure; -1 when no run gave it.
double Med(const Figures& f, const std::string& key) {
  auto it = f.find(key);
  return it == f.end() || it->second.empty() ? -1 : Median(it->second);
}

// The median of two figures taken together round by round (negative when either is missing).
double Sum(const Figures& f, const std::string& a, const std::string& b) {
  auto x = f.find(a), y = f.find(b);
  if (x == f.end() || y == f.end() || x->second.size() != y->second.size() || x->second.empty()) return -1;
  std::vector<double> both;
  for (size_t i = 0; i < x->second.size(); ++i) both.push_back(x->second[i] + y->second[i]);
  return Median(both);
}

// A figure and the one it is set beside (negative: missing, or none).
void Row(const char* figure, double game, double floor, const char* unit, const char* goal) {
  char g[32] = "-", fl[32] = "-", ratio[32] = "-";
  if (game >= 0) std::snprintf(g, sizeof g, "%7.2f %-2s", game, unit);
  if (floor >= 0) std::snprintf(fl, sizeof fl, "%7.2f %-2s", floor, unit);
  if (game >= 0 && floor > 0) std::snprintf(ratio, sizeof ratio, "x%.2f", game / floor);
  std::printf("| %-52s | %10s | %10s | %6s | %-12s |\n", figure, g, fl, ratio, goal);
}

}  // namespace

namespace {

// The comparable Debian SDL game the figures of start and memory are set
// beside: a maze chaser of 800 by 600. Not there, it is left out with a word.
const char* kPeer = "/usr/games/njam";

bool PeerThere() { return ::access(kPeer, X_OK) == 0; }

// The screen of the X display, for the figures at scale 3.
bool ScreenFits(int w, int h) {
  FILE* p = ::popen("xdpyinfo 2>/dev/null | awk '/dimensions:/{print $2; exit}'", "r");
  if (!p) return false;
  int sw = 0, sh = 0;
  const bool read = std::fscanf(p, "%dx%d", &sw, &sh) == 2;
  ::pclose(p);
  return read && sw >= w && sh >= h;
}

// Megabytes an installation of the game takes: the project's own install
// rule, stripped, into a scratch folder, counted as Debian counts a
// package's Installed-Size (each file rounded up to a KiB, one for each
// folder), which is what the peer's figure is.
double InstalledMb() {
  char scratch[] = "/tmp/quarrow-size-XXXXXX";
  if (!::mkdtemp(scratch)) return 0;
  const std::string command = std::string("'") + QUARROW_CMAKE + "' --install '" + QUARROW_BUILD_DIR + "' --prefix '" +
                              scratch + "/usr' --strip >/dev/null 2>&1 && find '" + scratch +
                              "/usr' \\( -type f -printf '%s\\n' \\) -o \\( ! -type f -printf '1024\\n' \\) | "
                              "awk '{s += int(($1 + 1023) / 1024)} END {print s}'";
  double kb = 0;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    if (std::fscanf(p, "%lf", &kb) != 1) kb = 0;
    ::pclose(p);
  }
  const std::string tunes = std::string("cat '") + scratch + "'/usr/share/games/quarrow/SOMU/*.ogg 2>/dev/null | wc -c | awk '{print $1 / 1024}'";
  double oggKb = 0;
  if (FILE* p = ::popen(tunes.c_str(), "r")) {
    if (std::fscanf(p, "%lf", &oggKb) != 1) oggKb = 0;
    ::pclose(p);
  }
  std::printf("    installed: %.1f MB, of which the Ogg tunes %.1f MB\n", kb / 1024, oggKb / 1024);
  (void)!std::system((std::string("rm -rf '") + scratch + "'").c_str());
  return kb / 1024;
}

double PeerInstalledMb() {
  FILE* p = ::popen("dpkg-query -W -f='${Installed-Size}\\n' njam njam-data 2>/dev/null | awk '{s+=$1} END {print s}'", "r");
  double kb = 0;
  if (p) {
    if (std::fscanf(p, "%lf", &kb) != 1) kb = 0;
    ::pclose(p);
  }
  return kb / 1024;
}

std::string Folder(const char* self) {
  std::string s = self;
  const size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : s.substr(0, slash);
}

// The start of the peer (when it is there) and of the game, one right after
// the other so that both meet the same load, into start_ms and
// peer_start_ms. False when the game showed no window.
bool TimeStarts(const std::string& bin, bool peer, Figures& f) {
  if (peer) {
    const double ms = ColdStartMs({kPeer, "-w"}, "");
    if (ms > 0) f["peer_start_ms"].push_back(ms);
  }
  const double ms = ColdStartMs({bin + "/quarrow"}, bin);
  if (ms <= 0) return false;
  f["start_ms"].push_back(ms);
  return true;
}

}  // namespace

int Report(const char* self, int rounds, int seconds) {
  const bool display = std::getenv("DISPLAY") != nullptr;
  // Without a sound device the dummy driver still mixes in real time.
  const std::string audio = std::getenv("SDL_AUDIODRIVER") ? "" : "SDL_AUDIODRIVER=dummy ";
  const std::string headless = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
  const std::string bin = Folder(self);
  if (!display) std::printf("No X display: the figures of play, rest and start are left out and frames are shown offscreen.\n");
  const bool big = display && ScreenFits(2400, 1800);
  if (display && !big) std::printf("The X screen is smaller than 2400 by 1800: the figures at scale 3 are left out.\n");
  const bool peer = PeerThere();
  if (!peer) std::printf("%s is not installed: the peer's figures are left out (apt-get install njam).\n", kPeer);
  Figures f;
  bool ok = true;
  for (int r = 1; r <= rounds; ++r) {
    std::printf("round %d of %d\n", r, rounds);
    const std::string s = std::to_string(seconds);
    if (display) {
      ok = Run("env", self, "floor-idle " + s, f) && ok;
      ok = Run("env " + audio, self, "floor-audio " + s, f) && ok;
      ok = Run("env " + audio, self, "floor-music " + s, f) && ok;
      // Scale 1 is asked for: on a large screen the windows would open larger.
      ok = Run("env MEASURE_SCALE=1 " + audio, self, "menu " + s, f) && ok;
      ok = Run("env MEASURE_SCALE=1 MEASURE_QUIET=1 " + audio, self, "menu " + s, f) && ok;
      ok = Run("env MEASURE_SCALE=1 " + audio, self, "pause " + s, f) && ok;
      ok = Run("env MEASURE_SCALE=1 MEASURE_QUIET=1 " + audio, self, "pause " + s, f) && ok;
      ok = Run("env", self, "floor-pace " + s, f) && ok;
      ok = Run("env MEASURE_SCALE=1 " + audio, self, "play " + s, f) && ok;
      if (big) ok = Run("env MEASURE_SCALE=3 " + audio, self, "play " + s, f) && ok;
      ok = Run("env MEASURE_SCALE=1 " + audio, self, "games 10", f) && ok;
      if (big) ok = Run("env MEASURE_SCALE=3 " + audio, self, "games 10", f) && ok;
      // Start: the peer and the game one right after the other, three times.
      for (int k = 0; k < 3; ++k) {
        if (!TimeStarts(bin, peer, f)) {
          std::printf("    the game showed no window\n");
          ok = false;
        }
      }
      if (peer) {
        const double mb = PeerMemoryMb({kPeer, "-w"}, 5.0);
        if (mb > 0) f["peer_hwm"].push_back(mb);
      }
    }
    const std::string frameEnv = display ? "env" : "env " + headless;
    ok = Run(frameEnv, self, "floor-frame 1000", f) && ok;
    // At scale 1, as the floor's frame.
    ok = Run(frameEnv + " MEASURE_SCALE=1", self, "frame 1000", f) && ok;
    ok = Run("env " + headless, self, "floor-load 20", f) && ok;
    ok = Run("env " + headless, self, "load 50", f) && ok;
  }
  const double size = InstalledMb();
  const double peerSize = PeerInstalledMb();
  std::printf("\nMedians of %d rounds; each floor or peer measured in the same round, right before the game.\n\n", rounds);
  std::printf("| %-52s | %13s | %13s | %6s | %-12s |\n", "figure", "Quarrow", "floor / peer", "ratio", "goal");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(15, '-').c_str(), std::string(15, '-').c_str(),
              std::string(8, '-').c_str(), std::string(14, '-').c_str());
  Row("CPU, main menu at rest, music on (floor: sleeps)", Med(f, "menu_music_cpu"), Med(f, "floor_idle_cpu"), "%", "<= 0.3 %");
  Row("CPU, main menu at rest, music off", Med(f, "menu_quiet_cpu"), Med(f, "floor_idle_cpu"), "%", "<= 0.3 %");
  Row("CPU, paused (F1), music on", Med(f, "pause_music_cpu"), Med(f, "floor_idle_cpu"), "%", "<= 0.3 %");
  Row("CPU, paused (F1), music off", Med(f, "pause_quiet_cpu"), Med(f, "floor_idle_cpu"), "%", "<= 0.3 %");
  Row("CPU, menu music on (vs the same tune played alone)", Med(f, "menu_music_cpu"), Med(f, "floor_music_cpu"), "%", "");
  Row("CPU, menu music off (vs an open sound device alone)", Med(f, "menu_quiet_cpu"), Med(f, "floor_audio_cpu"), "%", "");
  Row("wake-ups/s of the loop, menu, music on", Med(f, "menu_music_main_wake"), Med(f, "floor_idle_main_wake"), "/s", "<= 20");
  Row("wake-ups/s of the loop, menu, music off", Med(f, "menu_quiet_main_wake"), Med(f, "floor_idle_main_wake"), "/s", "<= 20");
  Row("wake-ups/s of the loop, paused, music on", Med(f, "pause_music_main_wake"), Med(f, "floor_idle_main_wake"), "/s", "<= 20");
  Row("wake-ups/s, all threads, menu, music on", Med(f, "menu_music_wake"), Med(f, "floor_idle_wake"), "/s", "");
  Row("wake-ups/s, all threads, menu, music off", Med(f, "menu_quiet_wake"), Med(f, "floor_idle_wake"), "/s", "");
  Row("wake-ups/s, an open sound device alone (floor)", Med(f, "floor_audio_wake"), -1, "/s", "");
  Row("CPU, cave 45 played with music on (% of a core)", Med(f, "play_cpu"), Med(f, "floor_cpu"), "%", "<= x1.25");
  Row("CPU, cave 45 at scale 3 (vs the same at scale 1)", Med(f, "play3_cpu"), Med(f, "play_cpu"), "%", "<= x1.2");
  Row("X server's CPU meanwhile, scale 1", Med(f, "play_xcpu"), -1, "%", "");
  Row("X server's CPU meanwhile, scale 3 (vs scale 1)", Med(f, "play3_xcpu"), Med(f, "play_xcpu"), "%", "");
  Row("game and X server, scale 3 (vs scale 1)", Sum(f, "play3_cpu", "play3_xcpu"), Sum(f, "play_cpu", "play_xcpu"), "%", "");
  Row("peak memory while playing (VmHWM)", Med(f, "play_hwm"), Med(f, "floor_hwm"), "MB", "<= 35 MB");
  Row("peak memory, menu and 1 game, scale 1 (peer)", Med(f, "games1_hwm1"), Med(f, "peer_hwm"), "MB", "<= 25 MB");
  Row("peak memory after 10 games, scale 1 (vs after 1)", Med(f, "games1_hwm_last"), Med(f, "games1_hwm1"), "MB", "flat");
  Row("peak memory, menu and 1 game, scale 3", Med(f, "games3_hwm1"), -1, "MB", "<= 40 MB");
  Row("peak memory after 10 games, scale 3 (vs after 1)", Med(f, "games3_hwm_last"), Med(f, "games3_hwm1"), "MB", "flat");
  Row("start to the first window (peer)", Med(f, "start_ms"), Med(f, "peer_start_ms"), "ms", "<= the peer");
  Row("installed size (peer with its data)", size > 0 ? size : -1, peerSize > 0 ? peerSize : -1, "MB", "<= x2");
  Row("compose a busy frame", Med(f, "busy_compose"), Med(f, "floor_compose"), "us", "<= x1.1");
  Row("compose and show a busy frame", Med(f, "busy_compose") + Med(f, "busy_present"),
      Med(f, "floor_compose") + Med(f, "floor_present"), "us", "");
  Row("compose and show a tick where 40 monsters stepped", Med(f, "monsters_compose") + Med(f, "monsters_present"),
      Med(f, "floor_compose") + Med(f, "floor_present"), "us", "");
  Row("compose and show a tick where nothing moved", Med(f, "still_compose") + Med(f, "still_present"),
      Med(f, "floor_compose") + Med(f, "floor_present"), "us", "next to 0");
  Row("level load with a new tune (floor: pictures, WAVs)", Med(f, "load_ms"), Med(f, "floor_load_ms"), "ms", "<= x1.2");
  Row("files read by a level load, same style and tune", Med(f, "load_files_same"), -1, "", "0");
  Row("files read by a level load, new style and tune", Med(f, "load_files_new"), Med(f, "floor_load_files"), "", "what changed");
  Row("heap in use after 50 loads, rotating tunes (vs 5)", Med(f, "load_heap_end"), Med(f, "load_heap5"), "MB", "flat");
  Row("VmRSS after 50 loads (vs after 25)", Med(f, "load_rss_end"), Med(f, "load_rss25"), "MB", "flat");
  Row("peak memory over 50 level loads (VmHWM)", Med(f, "load_hwm"), -1, "MB", "<= 35 MB");
  if (!ok) std::printf("\nA measurement failed; its figures are missing above.\n");
  return ok ? 0 : 1;
}

int StartTimes(const char* self, int runs) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "start needs an X display\n");
    return 1;
  }
  const std::string bin = Folder(self);
  const bool peer = PeerThere();
  Figures f;
  // The peer and the game one right after the other, so that both meet the
  // same load.
  for (int k = 0; k < runs; ++k) {
    if (!TimeStarts(bin, peer, f)) {
      std::fprintf(stderr, "run %d: the game showed no window\n", k + 1);
      return 1;
    }
    std::printf("    run %d: %.1f ms, peer %.1f ms\n", k + 1, f["start_ms"].back(),
                peer && !f["peer_start_ms"].empty() ? f["peer_start_ms"].back() : -1.0);
  }
  std::printf("start to the first window, median of %d: %.1f ms; peer %.1f ms\n", runs, Med(f, "start_ms"),
              peer ? Med(f, "peer_start_ms") : -1.0);
  return 0;
}

}  // namespace measure
