#include <SDL.h>
#include <SDL_ttf.h>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "App.h"
#include "Basics.h"
#include "Clock.h"
#include "Text.h"
#include "Wait.h"
#include "X11.h"

namespace plat {

void EndWhenDisplayIsLost();  // DisplayLost.cpp

namespace {
volatile std::sig_atomic_t stopSignal = 0;
// Written to when a stop signal comes: the loop may be asleep, and the signal
// may be delivered to any thread (the sound's, say), so it cannot count on
// its sleep being interrupted.
int stopPipe[2] = {-1, -1};

// A second signal, or a loop that does not come round within a second, ends
// the process at once.
void OnAlarm(int) { _exit(128 + stopSignal); }
void OnStopSignal(int sig) {
  if (stopSignal) _exit(128 + sig);
  stopSignal = sig;
  if (stopPipe[1] >= 0) (void)!write(stopPipe[1], "s", 1);
  alarm(1);
}

void HandleStopSignals() {
  if (stopPipe[0] < 0 && pipe2(stopPipe, O_NONBLOCK | O_CLOEXEC) != 0) stopPipe[0] = stopPipe[1] = -1;
  struct sigaction a {};
  a.sa_handler = OnStopSignal;
  sigemptyset(&a.sa_mask);
  sigaction(SIGTERM, &a, nullptr);
  sigaction(SIGINT, &a, nullptr);
  a.sa_handler = OnAlarm;
  sigaction(SIGALRM, &a, nullptr);
}

std::string& BasePathOverride() {
  static std::string path;
  return path;
}
}  // namespace

std::string NoDisplayText(const char* display, const char* wayland) {
  std::string text = "no display can be opened: ";
  if (display && *display) text += "the X display \"" + std::string(display) + "\" cannot be opened";
  else text += "DISPLAY is not set";
  if (wayland && *wayland) text += ", nor can the Wayland display \"" + std::string(wayland) + "\"";
  return text + ". Start it from a desktop session, or set DISPLAY to a running X server.";
}

void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool Init(std::string* error) {
#ifdef __GLIBC__
  // Pictures of a whole window or play field get mappings of their own, so
  // that a screen that closes gives them back to the system at once; the
  // allocator's own growing of that limit would keep them after the first.
  // Smaller ones (a label's text, made anew when it changes) stay in the
  // heap, where their pages are used again without being asked for anew.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
  // The program decides itself what closing a window means.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL's own handlers only queue a quit, which a loop that is not running
  // never reads; ours also make sure the process ends.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  HandleStopSignals();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  // Where no display can be opened SDL falls back on a driver that draws
  // into memory, and the game would run where nobody sees it, for ever. That
  // is right only for whoever asked for such a driver by name (the tests).
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!asked || !*asked) {
    const char* chosen = SDL_GetCurrentVideoDriver();
    if (!chosen || SDL_strcmp(chosen, "offscreen") == 0 || SDL_strcmp(chosen, "dummy") == 0 ||
        SDL_strcmp(chosen, "evdev") == 0) {
      SDL_Quit();
      if (error) *error = NoDisplayText(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
      return false;
    }
  }
  // Our forms are painted in software; on X11 the window system's own shared
  // memory images show them far cheaper than a texture through OpenGL, which
  // on a machine without a GPU is a software renderer of its own.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "x11") == 0 || SDL_strcmp(driver, "offscreen") == 0))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (driver && SDL_strcmp(driver, "x11") == 0) {
    EndWhenDisplayIsLost();
    x11::Start();
  }
  // Game pads, where there is a screen to play on; headless runs take their
  // input from a script. Without them the keys still do everything.
  if (driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 &&
      SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "game pads cannot be used: %s\n", SDL_GetError());
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    if (error) *error = TTF_GetError();
    return false;
  }
  return true;
}

bool StopRequested() { return stopSignal != 0; }

int StopSignalFd() { return stopPipe[0]; }

void Quit() {
  // Every window closes and goes while SDL and the fonts are still there.
  App::Get().Reset();
  CloseFonts();
  if (TTF_WasInit()) TTF_Quit();
  x11::Stop();
  SDL_Quit();
}

#ifndef QUARROW_INSTALLED_FILES
#define QUARROW_INSTALLED_FILES "../share/games/quarrow"
#endif

Layout FindLayout(const std::string& executableFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(executableFolder + "/data", ec)) return {executableFolder, false};
  const fs::path shared = (fs::path(executableFolder) / QUARROW_INSTALLED_FILES).lexically_normal();
  if (fs::is_directory(shared / "data", ec)) {
    std::string files = shared.string();
    while (files.size() > 1 && files.back() == '/') files.pop_back();
    return {files, true};
  }
  // No files anywhere: the screens say which file is missing, under this folder.
  return {executableFolder, false};
}

namespace {
const Layout& OwnLayout() {
  static const Layout layout = [] {
    std::string p;
    if (char* base = SDL_GetBasePath()) {
      p = base;
      SDL_free(base);
    }
    while (!p.empty() && p.back() == '/') p.pop_back();
    if (p.empty()) p = ".";
    return FindLayout(p);
  }();
  return layout;
}

struct PlayerFolderOverride {
  bool installed = false;
  std::string folder;
};
std::optional<PlayerFolderOverride>& Override() {
  static std::optional<PlayerFolderOverride> o;
  return o;
}

bool Absolute(const char* path) { return path && path[0] == '/'; }

// $XDG_DATA_HOME, else HOME/.local/share; a relative or empty setting counts
// as none, as the XDG rules ask.
std::string DataHome(const char* xdgDataHome, const char* home) {
  std::string base;
  if (Absolute(xdgDataHome)) {
    base = xdgDataHome;
  } else if (Absolute(home)) {
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

const char* HomeOfUser() {
  const char* home = std::getenv("HOME");
  if (Absolute(home)) return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw ? pw->pw_dir : nullptr;
}
}  // namespace

std::string BasePath() {
  if (!BasePathOverride().empty()) return BasePathOverride();
  return OwnLayout().files;
}

bool Installed() { return Override() ? Override()->installed : OwnLayout().installed; }

std::string PlayerDataFolder(const char* xdgDataHome, const char* home) {
  const std::string base = DataHome(xdgDataHome, home);
  return base.empty() ? std::string() : base + "/quarrow";
}

std::string PlayerFolderPath() {
  return Override() ? Override()->folder : PlayerDataFolder(std::getenv("XDG_DATA_HOME"), HomeOfUser());
}

std::string PlayerFolder() {
  const std::string folder = PlayerFolderPath();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  return folder;
}

std::string PlayerFilesFolder() {
  if (!Installed()) return BasePath() + "/data";
  // Nowhere to keep them: a folder that cannot be made, not even by root, so
  // that reading finds nothing and saving reports an error rather than write
  // into the installation.
  const std::string folder = PlayerFolderPath();
  return folder.empty() ? std::string("/dev/null/quarrow") : folder;
}

void SetPlayerFolderForTests(bool installed, std::string playerFolder) {
  Override() = PlayerFolderOverride{installed, std::move(playerFolder)};
}

void ClearPlayerFolderForTests() { Override().reset(); }

std::string PlayerFile(const std::string& name) {
  namespace fs = std::filesystem;
  const std::string folder = PlayerFilesFolder();
  const std::string own = folder + "/" + name;
  if (!Installed()) return own;
  std::error_code ec;
  if (fs::exists(own, ec)) return own;
  fs::create_directories(folder, ec);
  // The first start of an installed game: the player's files from the folder
  // earlier versions kept them in, else the installed defaults.
  std::string from = BasePath() + "/data/" + name;
  const std::string base = DataHome(std::getenv("XDG_DATA_HOME"), HomeOfUser());
  const std::string earlier = base + "/Quarrow/quarrow/" + name;
  if (!base.empty() && fs::is_regular_file(earlier, ec)) from = earlier;
  if (fs::is_regular_file(from, ec)) fs::copy_file(from, own, ec);
  return own;
}

void SetBasePath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  BasePathOverride() = std::move(path);
}

SystemClock::SystemClock() : start_(SDL_GetPerformanceCounter()), freq_(SDL_GetPerformanceFrequency()) {}

int64_t SystemClock::NowUs() {
  const uint64_t ticks = SDL_GetPerformanceCounter() - start_;
  return static_cast<int64_t>((ticks / freq_) * 1000000 + (ticks % freq_) * 1000000 / freq_);
}

}  // namespace plat
