// The X side of windows: errors, raw button and destroy events, focus.
// Kept apart because Xlib's macros (None, Bool, Status) clash with our names.
#include "platform/X11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <iterator>
#include <mutex>
#include <set>
#include <vector>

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
//
// One kind is no news at all: a request on a window another program has
// destroyed (xdotool windowclose, a window manager's kill), made before we
// had read that it was gone, or by SDL taking down its side of the window
// afterwards. Such errors (BadWindow, BadDrawable) are held back until the
// events read with them have been seen (ReportErrors, when the loop has
// taken every event), and told only if their window is not one the server
// said was destroyed, and no window of ours went among those events: SDL
// asks about the window manager's frame around a window too, which goes
// with it. Every other error is told at once.
struct Noted {
  int request = 0;
  unsigned long resource = 0;
  char text[96] = {};
};
std::mutex noteMutex;  // the handler runs wherever Xlib reads the answer
std::vector<Noted> held;
constexpr size_t kMostHeld = 64;
// Our windows the server said were destroyed, the latest last. The server
// hands a window's number out again only after the numbers run out; the
// list keeps the last few all the same.
std::deque<unsigned long> destroyed;
constexpr size_t kMostDestroyed = 64;
// Windows of ours the server said were destroyed: in all, and as of the last
// report.
uint64_t destroyedCount = 0, destroyedReported = 0;
uint64_t told = 0;

void Tell(const Noted& n) {
  ++told;
  if (told <= 10)
    std::fprintf(stderr, "Quarrow: X error %s (request %d) on 0x%lx; going on\n", n.text, n.request, n.resource);
  else if (told == 11)
    std::fprintf(stderr, "Quarrow: further X errors are not shown\n");
}

int NoteError(Display* d, XErrorEvent* e) {
  ++errors;
  Noted n;
  n.request = e->request_code;
  n.resource = e->resourceid;
  XGetErrorText(d, e->error_code, n.text, sizeof n.text);
  std::lock_guard<std::mutex> lock(noteMutex);
  const bool mayBeGone = e->error_code == BadWindow || e->error_code == BadDrawable;
  if (mayBeGone && started && held.size() < kMostHeld) held.push_back(n);
  else Tell(n);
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
    case DestroyNotify: {
      raw.kind = Raw::Kind::Destroyed;
      raw.window = x.xdestroywindow.window;
      std::lock_guard<std::mutex> lock(noteMutex);
      destroyed.push_back(x.xdestroywindow.window);
      if (destroyed.size() > kMostDestroyed) destroyed.pop_front();
      ++destroyedCount;
      return raw;
    }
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

void ReportErrors() {
  std::lock_guard<std::mutex> lock(noteMutex);
  const bool windowWent = destroyedCount != destroyedReported;
  destroyedReported = destroyedCount;
  for (const Noted& n : held)
    if (!windowWent && std::find(destroyed.begin(), destroyed.end(), n.resource) == destroyed.end()) Tell(n);
  held.clear();
}

int ConnectionFd() { return started && connection ? ConnectionNumber(connection) : -1; }

bool EventsQueued() {
  if (!started || !connection) return false;
  XFlush(connection);
  return XEventsQueued(connection, QueuedAlready) > 0;
}

void Stop() {
  // The answers to what was sent last (SDL destroys a window without waiting
  // for one) come in now, while the windows' ends are still known.
  if (started && connection) XSync(connection, False);
  ReportErrors();
  started = false;
  connection = nullptr;
}

}  // namespace plat::x11
