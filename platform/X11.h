// What the program needs of the X window system beyond what SDL gives.
// Without X (headless runs, another video driver) every call is harmless and
// SDL's own events are used.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/Basics.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Surface;

namespace plat::x11 {

// Called once SDL runs on X11. From then on an X error (a window that another
// program destroyed, a request that came too late) is noted and the program
// goes on, and the X events SDL reads reach us too.
void Start();
bool Active();

// The X window of an SDL window; 0 without X.
uint64_t WindowOf(SDL_Window* w);

// The X events we read ourselves. A button event tells the window and the
// place of the press as the X server saw them: SDL credits a press to the
// window the pointer was last seen in, at the place it was last seen, which
// is stale when a window appears, goes or moves under a still pointer. A key
// event tells the window the server sent the key to: SDL credits every key
// to the window it last saw gain the focus, or to none, while without a
// window manager the server sends keys to the window under the pointer.
// A key press is also told apart as the server's repeat of a key held down:
// when the focus moves between our windows SDL lets every held key go and
// takes the next repeat for a new press, in the window that just opened.
struct Raw {
  enum class Kind { Other, Press, Release, Destroyed, Key };
  Kind kind = Kind::Other;
  uint64_t window = 0;
  int x = 0, y = 0;
  bool repeat = false;  // a key pressed again without having been let go
};
Raw Translate(const SDL_Event& e);

// Gives the keyboard to the window (it must be shown). Keys then go to it
// wherever the pointer is, with or without a window manager.
void TakeFocus(SDL_Window* w);

// Before SDL destroys a window that another program destroyed already: SDL
// would otherwise wait for the window to be unmapped, which never comes.
void Forget(SDL_Window* w);

// X errors noted so far, told or not.
uint64_t ErrorCount();
// Tells the errors held back about windows that may be gone (see X11.cpp),
// but for those the server said were destroyed. Called once the loop has
// taken every event read so far.
void ReportErrors();

// For a loop that sleeps until the X server has something for it. The
// connection's file descriptor: -1 without X, or before the first window
// (the connection is learnt from one). Whether events wait already in
// Xlib's own queue, read from the connection by some earlier call, where a
// sleep on the descriptor would not see them; what is buffered for the
// server is sent first, so that no answer is waited for that was never asked.
int ConnectionFd();
bool EventsQueued();
// SDL closes the connection (plat::Quit): it is forgotten.
void Stop();

// A window whose pictures the X server enlarges (the Render extension): a
// picture changed in a few places is sent at its own size and the server
// shows it k times larger, nearest pixel, instead of the program enlarging
// it pixel by pixel for every frame. On a desktop whose server draws with
// the graphics card, the card does it.
class Enlarger {
 public:
  // Null without X, without the extension (or its library), where the
  // window's pixels are not 32-bit XRGB, or when QUARROW_ENLARGE=here asks
  // for enlarging in the program. Pictures shown are at most w by h.
  static std::unique_ptr<Enlarger> Open(SDL_Window* window, int w, int h, int k);
  ~Enlarger();
  Enlarger(const Enlarger&) = delete;
  Enlarger& operator=(const Enlarger&) = delete;
  int Scale() const { return k_; }
  // Another program destroyed the window, and what the server had for it
  // went with it: nothing of it is to be freed.
  void WindowGone();
  // Sends `part` of `picture` (32-bit XRGB, in the picture's own pixels) and
  // shows it k times larger with its top left at (x, y) of the window. The
  // requests wait in Xlib's buffer until Flush (or SDL's next own update).
  void Show(const SDL_Surface* picture, const Rect& part, int x, int y);
  void Flush();

 private:
  Enlarger() = default;
  struct Server;
  std::unique_ptr<Server> s_;
  int k_ = 1;
};

}  // namespace plat::x11
