// The X connection under SDL's window: its descriptor to sleep on, errors told, a lost display.
// Kept apart because Xlib's macros (None, Bool, Status) clash with our names.
// Built without X11 (QUARROW_X11 off), every call does nothing.
#include "platform/x11/X11.h"

#if QUARROW_X11
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace plat::x11 {

namespace {
Display* connection = nullptr;
std::atomic<int> told{0};
// Set while a request that may well be refused is made (a question about a
// window that may be gone): its error is expected, not told.
std::atomic<bool> quiet{false};

// An X error is the answer to one request that could not be done; none is a
// reason to end the game. The first few are told.
int NoteError(Display* d, XErrorEvent* e) {
  if (quiet) return 0;
  const int n = ++told;
  if (n > 10) return 0;
  char text[96] = {};
  XGetErrorText(d, e->error_code, text, sizeof text);
  std::fprintf(stderr, "Quarrow: X error %s (request %d) on 0x%lx; going on\n", text, e->request_code,
               e->resourceid);
  return 0;
}

// The display went away (the session ended, the X server stopped). Nothing is
// left to show and everything the player keeps is already on disk, so the
// program ends at once: the usual clean-up against a dead display only spins.
int DisplayLost(Display*) {
  static const char kMessage[] = "Quarrow: the connection to the display was lost\n";
  (void)!write(2, kMessage, sizeof kMessage - 1);
  _exit(1);
}
}  // namespace

void Attach(SDL_Window* window) {
  if (connection || !window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  connection = info.info.x11.display;
  XSetErrorHandler(NoteError);
  XSetIOErrorHandler(DisplayLost);
}

bool Active() { return connection != nullptr; }

int ConnectionFd() { return connection ? ConnectionNumber(connection) : -1; }

bool EventsQueued() {
  if (!connection) return false;
  XFlush(connection);
  return XEventsQueued(connection, QueuedAlready) > 0;
}

// The window a window manager names on the root window, and names again on
// itself: a manager that ended leaves the first behind.
unsigned long Checked(Window on, Atom check) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long named = 0;
  if (XGetWindowProperty(connection, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    named = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return named;
}

bool WindowManagerRuns() {
  if (!connection) return true;
  const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  const unsigned long named = Checked(DefaultRootWindow(connection), check);
  if (named == 0) return false;
  quiet = true;
  XSync(connection, False);
  const unsigned long again = Checked(named, check);
  XSync(connection, False);
  quiet = false;
  return again == named;
}

void Stop() { connection = nullptr; }

}  // namespace plat::x11

#else

namespace plat::x11 {

void Attach(SDL_Window*) {}
bool Active() { return false; }
int ConnectionFd() { return -1; }
bool EventsQueued() { return false; }
bool WindowManagerRuns() { return true; }
void Stop() {}

}  // namespace plat::x11

#endif
