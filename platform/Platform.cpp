// Setting SDL up and down, the stop signals, and the performance counter's clock.
#include <SDL.h>
#include <SDL_ttf.h>

#include <csignal>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>

#include "platform/Basics.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/X11.h"

namespace plat {

void EndWhenDisplayIsLost();  // DisplayLost.cpp

namespace {
volatile std::sig_atomic_t stopSignal = 0;

// A second signal, or a loop that does not come round within a second, ends
// the process at once.
void OnAlarm(int) { _exit(128 + stopSignal); }
void OnStopSignal(int sig) {
  if (stopSignal) _exit(128 + sig);
  stopSignal = sig;
  alarm(1);
}

void HandleStopSignals() {
  struct sigaction a {};
  a.sa_handler = OnStopSignal;
  sigemptyset(&a.sa_mask);
  sigaction(SIGTERM, &a, nullptr);
  sigaction(SIGINT, &a, nullptr);
  a.sa_handler = OnAlarm;
  sigaction(SIGALRM, &a, nullptr);
}
}  // namespace

void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool Init(std::string* error) {
#ifdef __GLIBC__
  // Every level lets go of its pictures and sounds and reads new ones of the
  // same sizes. Kept by the allocator, that memory is used again; given back
  // to the system at each level change, every page of it would be asked for
  // and cleared anew, which costs more than reading the files.
  mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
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

void Quit() {
  CloseFonts();
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

SystemClock::SystemClock() : start_(SDL_GetPerformanceCounter()), freq_(SDL_GetPerformanceFrequency()) {}

int64_t SystemClock::NowUs() {
  const uint64_t ticks = SDL_GetPerformanceCounter() - start_;
  return static_cast<int64_t>((ticks / freq_) * 1000000 + (ticks % freq_) * 1000000 / freq_);
}

}  // namespace plat
