// The message loop's sleep on a real X server (run by probe.sh under Xvfb):
// asleep while nothing happens, with a game pad open too, and awake at once
// when the window system says something. Beside it, what SDL's own wait
// costs with a pad open (measured, not checked). Prints one line per check
// and exits 0 when every check held.
// Our headers first: Xlib's macros (None, Bool) would clash with their names.
#include "tests/e2e/ProbeChecks.h"
#include "platform/Basics.h"
#include "platform/system/Clock.h"
#include "platform/system/Events.h"
#include "platform/system/Wait.h"
#include "platform/x11/X11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using probe::Check;

// Asks the window to close the way a window manager's close box does, from
// a connection of another program.
void CloseFromOutside(unsigned long window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  XCloseDisplay(d);
}

bool Pending(Uint32 type) {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type) > 0;
}

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Three seconds with nothing to do: a handful of sleeps (the looks for a
// pad plugged in), not hundreds of short steps.
void AtRest(plat::SdlEventSource& source, plat::SystemClock& clock, const char* with) {
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const plat::WaitCounts before = plat::CountedWaits();
  const double cpu = CpuMs();
  const int64_t deadline = clock.NowUs() + 3000000;
  while (clock.NowUs() < deadline && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) source.Wait(deadline);
  const uint64_t sleeps = plat::CountedWaits().sleeps - before.sleeps;
  std::printf("sleeps in 3 s at rest %s: %llu, %.1f ms of processor\n", with, static_cast<unsigned long long>(sleeps),
              CpuMs() - cpu);
  Check(sleeps <= 8, std::string("three seconds at rest ") + with + " take a handful of sleeps");
  Check(clock.NowUs() >= deadline, "the wait did not end before its time");
}

}  // namespace

int main() {
  if (!probe::Start()) return 1;
  SDL_Window* a = SDL_CreateWindow("a", 0, 0, 200, 150, SDL_WINDOW_SHOWN);
  plat::x11::Attach(a);
  Check(plat::x11::Active(), "the X connection is known from the window");
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_GetWindowWMInfo(a, &info);
  const unsigned long ax = info.info.x11.window;
  plat::SystemClock clock;
  plat::SdlEventSource source(clock);
  // Whatever the window's appearance set going (shown, exposed, the focus
  // given to it a moment later) settles first: half a second without an
  // event, five at most.
  const int64_t giveUp = clock.NowUs() + 5000000;
  for (int64_t quiet = clock.NowUs() + 500000; clock.NowUs() < quiet && clock.NowUs() < giveUp;) {
    source.Wait(quiet);
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) continue;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    quiet = clock.NowUs() + 500000;
  }
  AtRest(source, clock, "without a pad");

  // The window system's word ends a sleep that has no end of its own.
  {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const plat::WaitCounts before = plat::CountedWaits();
    std::thread outside([ax] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      CloseFromOutside(ax);
    });
    const int64_t t0 = clock.NowUs();
    while (!Pending(SDL_WINDOWEVENT)) source.Wait(plat::kNever);
    const int64_t waited = clock.NowUs() - t0;
    outside.join();
    const plat::WaitCounts after = plat::CountedWaits();
    std::printf("woken by the X server after %.1f ms, %llu sleeps\n", static_cast<double>(waited) / 1000.0,
                static_cast<unsigned long long>(after.sleeps - before.sleeps));
    Check(after.woken > before.woken, "a close request from another program woke the sleep");
    Check(after.sleeps - before.sleeps <= 3, "it took no more than a few sleeps");
  }

  // A game pad open (a virtual one): SDL's own wait looks every millisecond
  // then; this one still sleeps.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 11, 0);
    SDL_GameController* pad = index >= 0 ? SDL_GameControllerOpen(index) : nullptr;
    Check(pad != nullptr, "a virtual pad is open");
    AtRest(source, clock, "with a pad open");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const double cpu = CpuMs();
    const Uint32 end = SDL_GetTicks() + 3000;
    int wakes = 0;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(end - SDL_GetTicks()));
      ++wakes;
    }
    std::printf("SDL's own wait, 3 s at rest with a pad open: %.1f ms of processor\n", CpuMs() - cpu);
    if (pad) SDL_GameControllerClose(pad);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }

  SDL_DestroyWindow(a);
  plat::Quit();
  return probe::Verdict();
}
