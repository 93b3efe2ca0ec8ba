// The X side of windows: errors, raw button and destroy events, focus.
// Kept apart because Xlib's macros (None, Bool, Status) clash with our names.
#include "platform/X11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <iterator>
#include <set>

namespace plat::x11 {

namespace {
bool started = false;
std::atomic<uint64_t> errors{0};
// SDL's connection to the server, the same for every window it makes.
Display* connection = nullptr;
// The keys the server told us went down and not yet up, by key code.
std::set<unsigned> keysDown;

// An X error is the answer to one request that could not be done: drawing
// into a window another program destroyed, giving the focus to a window that
// is not shown yet. None of them is a reason to end the game, so it is noted
// (the first few on stderr) and the program goes on.
int NoteError(Display* d, XErrorEvent* e) {
  const uint64_t n = ++errors;
  if (n <= 10) {
    char text[96] = {};
    XGetErrorText(d, e->error_code, text, sizeof text);
    std::fprintf(stderr, "Quarrow: X error %s (request %d) on 0x%lx; going on\n", text, e->request_code,
                 e->resourceid);
  } else if (n == 11) {
    std::fprintf(stderr, "Quarrow: further X errors are not shown\n");
  }
  return 0;
}

bool Info(SDL_Window* w, SDL_SysWMinfo& info) {
  if (!started || !w) return false;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  connection = info.info.x11.display;
  return true;
}
}  // namespace

void Start() {
  if (started) return;
  started = true;
  XSetErrorHandler(NoteError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool Active() { return started; }

uint64_t WindowOf(SDL_Window* w) {
  SDL_SysWMinfo info;
  return Info(w, info) ? static_cast<uint64_t>(info.info.x11.window) : 0;
}

Raw Translate(const SDL_Event& e) {
  Raw raw;
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return raw;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
      if (x.xbutton.button != Button1) return raw;
      raw.kind = x.type == ButtonPress ? Raw::Kind::Press : Raw::Kind::Release;
      raw.window = x.xbutton.window;
      raw.x = x.xbutton.x;
      raw.y = x.xbutton.y;
      return raw;
    case KeyPress:
    case KeyRelease:
      raw.kind = Raw::Kind::Key;
      raw.window = x.xkey.window;
      if (x.type == KeyRelease) keysDown.erase(x.xkey.keycode);
      else raw.repeat = !keysDown.insert(x.xkey.keycode).second;
      return raw;
    case FocusIn: {
      // A key let go while another program had the keyboard was never
      // told to us: what is not down now is not held.
      char now[32] = {};
      XQueryKeymap(x.xfocus.display, now);
      for (auto it = keysDown.begin(); it != keysDown.end();)
        it = (now[*it / 8] & (1 << (*it % 8))) ? std::next(it) : keysDown.erase(it);
      return raw;
    }
    case DestroyNotify:
      raw.kind = Raw::Kind::Destroyed;
      raw.window = x.xdestroywindow.window;
      return raw;
    default: return raw;
  }
}

void TakeFocus(SDL_Window* w) {
  SDL_SysWMinfo info;
  if (!Info(w, info)) return;
  Display* d = info.info.x11.display;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, info.info.x11.window, &a) || a.map_state != IsViewable) return;
  // Should this window go, the keys go back to whatever window the pointer
  // is in rather than to nowhere.
  XSetInputFocus(d, info.info.x11.window, RevertToPointerRoot, CurrentTime);
  XFlush(d);
}

void Forget(SDL_Window* w) {
  SDL_SysWMinfo info;
  if (!Info(w, info)) return;
  // SDL hides a window before destroying it and waits for the server to say
  // it is unmapped; a window destroyed elsewhere never will, so that word is
  // put in the queue for it. Left unread, it is dropped as one for a window
  // we no longer know.
  XEvent unmap{};
  unmap.xunmap.type = UnmapNotify;
  unmap.xunmap.display = info.info.x11.display;
  unmap.xunmap.event = info.info.x11.window;
  unmap.xunmap.window = info.info.x11.window;
  XPutBackEvent(info.info.x11.display, &unmap);
}

uint64_t ErrorCount() { return errors; }

int ConnectionFd() { return started && connection ? ConnectionNumber(connection) : -1; }

bool EventsQueued() {
  if (!started || !connection) return false;
  XFlush(connection);
  return XEventsQueued(connection, QueuedAlready) > 0;
}

void Stop() {
  started = false;
  connection = nullptr;
}

}  // namespace plat::x11
