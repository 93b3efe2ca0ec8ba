// Which X errors reach the terminal (run by probe.sh under Xvfb): none for a
// window another program destroyed, whether our request came before we read
// that it was gone or SDL took down its side of it afterwards; every other
// error as before, a bad window number that was never destroyed among them.
// Prints one line per check and exits 0 when every check held.
// Our headers first: Xlib's macros (None, Bool) would clash with their names.
#include "tests/e2e/ProbeChecks.h"
#include "platform/Basics.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/X11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using probe::Check;

// Takes the window away the way xdotool windowclose does, from a connection
// of another program.
void DestroyFromOutside(unsigned long window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XDestroyWindow(d, window);
  XSync(d, False);
  XCloseDisplay(d);
}

// Takes every event for a while, as the loop would; true once the server's
// word that the window is destroyed came among them.
bool TakeEvents(plat::SdlEventSource& source, plat::Clock& clock, int64_t ms, unsigned long gone = 0) {
  bool seen = false;
  const int64_t deadline = clock.NowUs() + ms * 1000;
  while (clock.NowUs() < deadline) {
    plat::Event e;
    while (source.Poll(e))
      if (e.type == plat::Event::Type::WindowGone && e.native == gone) seen = true;
    source.Wait(std::min(deadline, clock.NowUs() + 20000));
  }
  return seen;
}

}  // namespace

int main() {
  // What the program writes on stderr goes to a file to be read back.
  std::string path;
  if (!probe::Start(&path)) return 1;
  SDL_Window* a = SDL_CreateWindow("a", 0, 0, 200, 150, SDL_WINDOW_SHOWN);
  SDL_Window* b = SDL_CreateWindow("b", 300, 0, 200, 150, SDL_WINDOW_SHOWN);
  const unsigned long bx = plat::x11::WindowOf(b);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_GetWindowWMInfo(a, &info);
  Display* d = info.info.x11.display;
  plat::SystemClock clock;
  plat::SdlEventSource source(clock);
  TakeEvents(source, clock, 500);

  // Another program destroys window b; a request of ours on it goes out
  // before we have read so, and one on a window that went with it (the
  // window manager's frame around it: here a number that was never ours),
  // and SDL then takes down its side of it.
  {
    const uint64_t before = plat::x11::ErrorCount();
    DestroyFromOutside(bx);
    XMapWindow(d, bx);
    XMapWindow(d, 0x7fffe00);
    XSync(d, False);
    const bool told = TakeEvents(source, clock, 2000, bx);
    Check(told, "the window's end reached the loop");
    plat::x11::Forget(b);
    SDL_DestroyWindow(b);
    TakeEvents(source, clock, 300);
    XSync(d, False);
    TakeEvents(source, clock, 100);
    const uint64_t noted = plat::x11::ErrorCount() - before;
    std::printf("X errors about the destroyed window: %llu\n", static_cast<unsigned long long>(noted));
    Check(noted >= 3, "the requests on the destroyed window and its frame were refused (the case is real)");
    const std::string said = probe::Contents(path);
    Check(said.find("X error") == std::string::npos, "none of them reached stderr; it holds: " + said);
  }

  // Errors that are news: a window number that was never ours nor
  // destroyed, and a picture that does not exist.
  {
    const unsigned long never = 0x7ffff00;
    XMapWindow(d, never);
    XFreePixmap(d, never + 1);
    XSync(d, False);
    TakeEvents(source, clock, 100);
    const std::string said = probe::Contents(path);
    std::printf("stderr: %s", said.c_str());
    Check(said.find("X error BadWindow") != std::string::npos && said.find("on 0x7ffff00;") != std::string::npos,
          "a bad window number that was never destroyed is told");
    Check(said.find("X error BadPixmap") != std::string::npos, "another kind of error is told");
  }

  SDL_DestroyWindow(a);
  plat::Quit();
  unlink(path.c_str());
  return probe::Verdict();
}
