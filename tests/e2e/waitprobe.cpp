// The message loop's sleep on a real X server (run by probe.sh under Xvfb):
// asleep while nothing happens, awake at once when the window system says
// something, and safe when a window has just been closed. Prints one line
// per check and exits 0 when every check held.
// Our headers first: Xlib's macros (None, Bool) would clash with their names.
#include "tests/e2e/ProbeChecks.h"
#include "platform/Basics.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Wait.h"
#include "platform/X11.h"

#include <SDL.h>
#include <X11/Xlib.h>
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

}  // namespace

int main() {
  if (!probe::Start()) return 1;
  SDL_Window* a = SDL_CreateWindow("a", 0, 0, 200, 150, SDL_WINDOW_SHOWN);
  SDL_Window* b = SDL_CreateWindow("b", 300, 0, 200, 150, SDL_WINDOW_SHOWN);
  const unsigned long bx = plat::x11::WindowOf(b);
  plat::x11::WindowOf(a);
  plat::SystemClock clock;
  plat::SdlEventSource source(clock);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Whatever the windows' appearance set going settles first.
  source.Wait(clock.NowUs() + 500000);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  // Three seconds with nothing to do: a handful of sleeps (the looks for a
  // pad plugged in), not hundreds of short steps.
  {
    const plat::WaitCounts before = plat::CountedWaits();
    const int64_t deadline = clock.NowUs() + 3000000;
    while (clock.NowUs() < deadline && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) source.Wait(deadline);
    const uint64_t sleeps = plat::CountedWaits().sleeps - before.sleeps;
    std::printf("sleeps in 3 s at rest: %llu\n", static_cast<unsigned long long>(sleeps));
    Check(sleeps <= 8, "three seconds at rest take a handful of sleeps");
    Check(clock.NowUs() >= deadline, "the wait did not end before its time");
  }

  // The window system's word ends a sleep that has no end of its own.
  {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const plat::WaitCounts before = plat::CountedWaits();
    std::thread outside([bx] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      CloseFromOutside(bx);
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

  // A window closed, then an event comes from another thread while the loop
  // sleeps. SDL's own wait would have sent its wake-up to the window it last
  // knew; the X server's answer, BadWindow, once ended the program.
  {
    SDL_RaiseWindow(b);
    SDL_PumpEvents();
    SDL_DestroyWindow(b);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const uint64_t errors = plat::x11::ErrorCount();
    std::thread pusher([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      SDL_Event e{};
      e.type = SDL_USEREVENT;
      SDL_PushEvent(&e);
    });
    const int64_t deadline = clock.NowUs() + 5000000;
    while (!Pending(SDL_USEREVENT) && clock.NowUs() < deadline) source.Wait(deadline);
    pusher.join();
    Check(Pending(SDL_USEREVENT), "an event from another thread after a window closed is seen");
    Check(plat::x11::ErrorCount() == errors, "no X error came of it");
  }

  SDL_DestroyWindow(a);
  plat::Quit();
  return probe::Verdict();
}
