// Setting SDL up and down, the stop signals, and the performance counter's clock.
#include <SDL.h>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>

#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "platform/system/Clock.h"
#include "platform/ui/Text.h"
#include "platform/system/Wait.h"
#include "platform/x11/X11.h"

namespace plat {

namespace {
volatile std::sig_atomic_t stopSignal = 0;
// Written to when a stop signal comes: the loop may be asleep, and the signal
// may be delivered to any thread (the sound's, say), so it cannot count on
// its sleep being interrupted.
int stopPipe[2] = {-1, -1};

// A second signal ends the process at once. So does a loop that does not
// come round to end the program after the first: one that has spent a second
// of its own processor time since without ending (it is stuck in a loop), or
// that has waited for a whole second without using any (it is stuck in a
// call that never returns). Counted on the main thread's own clock, not the
// wall's, so that a program that is merely slow, on a machine busy with other
// work, ends as it should, with its files saved.
clockid_t mainCpu{};
bool haveMainCpu = false;
bool watchByCpu = false;
int64_t stopCpuNs = 0, lastCpuNs = 0;
int idleTicks = 0;
constexpr long kWatchTickUs = 250000;
constexpr int64_t kBusyNs = 1000000000;  // a second of the main thread's processor time
constexpr int64_t kIdleNs = 1000000;     // less than this in a tick: the main thread waits
constexpr int kIdleTicks = 4;            // a second of waiting in a row

int64_t MainCpuNs() {
  timespec t{};
  if (clock_gettime(mainCpu, &t) != 0) return -1;
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void OnAlarm(int) {
  if (!watchByCpu) _exit(128 + stopSignal);
  const int64_t now = MainCpuNs();
  if (now < 0 || now - stopCpuNs >= kBusyNs) _exit(128 + stopSignal);
  idleTicks = now - lastCpuNs < kIdleNs ? idleTicks + 1 : 0;
  lastCpuNs = now;
  if (idleTicks >= kIdleTicks) _exit(128 + stopSignal);
}

void StartWatch() {
  if (haveMainCpu && (stopCpuNs = lastCpuNs = MainCpuNs()) >= 0) {
    itimerval tick{};
    tick.it_interval.tv_usec = kWatchTickUs;
    tick.it_value.tv_usec = kWatchTickUs;
    watchByCpu = true;
    if (setitimer(ITIMER_REAL, &tick, nullptr) == 0) return;
    watchByCpu = false;
  }
  alarm(1);  // no clock of the main thread's own: a second on the wall's
}

void OnStopSignal(int sig) {
  if (stopSignal) _exit(128 + sig);
  stopSignal = sig;
  if (stopPipe[1] >= 0) (void)!write(stopPipe[1], "s", 1);
  StartWatch();
}

void HandleStopSignals() {
  if (stopPipe[0] < 0 && pipe2(stopPipe, O_NONBLOCK | O_CLOEXEC) != 0) stopPipe[0] = stopPipe[1] = -1;
#ifndef __EMSCRIPTEN__
  // Init runs on the main thread, whose clock the watch reads.
  haveMainCpu = pthread_getcpuclockid(pthread_self(), &mainCpu) == 0;
#endif
  struct sigaction a {};
  a.sa_handler = OnStopSignal;
  sigemptyset(&a.sa_mask);
  sigaction(SIGTERM, &a, nullptr);
  sigaction(SIGINT, &a, nullptr);
  sigaction(SIGHUP, &a, nullptr);
  // The watch's ticks interrupt nothing the program is doing meanwhile
  // (writing its files as it ends, say).
  a.sa_handler = OnAlarm;
  a.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &a, nullptr);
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
  // The program decides itself what closing its window means: not even the
  // environment may make SDL queue a quit of its own for it.
  SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL's own handlers only queue a quit, which a loop that is not running
  // never reads; ours also make sure the process ends.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  HandleStopSignals();
  // Where no display can be opened SDL falls back on a driver that draws
  // into memory, and the game would run where nobody sees it, for ever. That
  // is right only for whoever asked for such a driver by name (the tests).
  // An X server that is there but busy refuses a connection now and then
  // (its queue of waiting connections is full): a display that is named is
  // tried again for half a second before the game says there is none.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool picked = !asked || !*asked;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const int tries = picked && ((x && *x) || (wayland && *wayland)) ? 10 : 1;
  for (int attempt = 1;; ++attempt) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
      if (attempt >= tries) {
        if (error) *error = SDL_GetError();
        return false;
      }
    } else {
      const char* chosen = SDL_GetCurrentVideoDriver();
      if (!picked || (chosen && SDL_strcmp(chosen, "offscreen") != 0 && SDL_strcmp(chosen, "dummy") != 0 &&
                      SDL_strcmp(chosen, "evdev") != 0))
        break;
      // Only the subsystems go: SDL_Quit would also forget the hints set
      // above, and a window closed later would end the whole program.
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
      if (attempt >= tries) {
        if (error) *error = NoDisplayText(x, wayland);
        return false;
      }
    }
    SDL_Delay(50);
  }
  // Our forms are painted in software; on X11 the window system's own shared
  // memory images show them far cheaper than a texture through OpenGL, which
  // on a machine without a GPU is a software renderer of its own.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "x11") == 0 || SDL_strcmp(driver, "offscreen") == 0))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Game pads, where there is a screen to play on; headless runs take their
  // input from a script. Without them the keys still do everything.
  if (driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 &&
      SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "game pads cannot be used: %s\n", SDL_GetError());
  return true;
}

bool StopRequested() { return stopSignal != 0; }

int StopSignalFd() { return stopPipe[0]; }

void Quit() {
  // Every window closes and goes while SDL and the fonts are still there.
  App::Get().Reset();
  QuitText();
  x11::Stop();
  SDL_Quit();
  // Ended as asked: what is left is the C library's own end.
  if (stopSignal) {
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
  }
}

SystemClock::SystemClock() : start_(SDL_GetPerformanceCounter()), freq_(SDL_GetPerformanceFrequency()) {}

int64_t SystemClock::NowUs() {
  const uint64_t ticks = SDL_GetPerformanceCounter() - start_;
  return static_cast<int64_t>((ticks / freq_) * 1000000 + (ticks % freq_) * 1000000 / freq_);
}

}  // namespace plat
