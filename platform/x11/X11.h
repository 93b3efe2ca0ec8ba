// What the program asks of the X window system itself, beyond what SDL
// gives: a sleep on the X connection (see Wait.cpp), and an end that says
// why when the display goes. Built only where X11's headers are (the CMake
// option QUARROW_X11); elsewhere, and on any other video driver, every call
// is harmless and SDL's own wait is used.
#pragma once

struct SDL_Window;

namespace plat::x11 {

// Called once the window is open: when SDL runs on X11, the connection is
// learnt from it, an X error is told (the first few) and the program goes
// on, and a lost display ends the program at once with a line saying so.
void Attach(SDL_Window* window);
bool Active();

// The connection's file descriptor, -1 without X. Whether events wait
// already in Xlib's own queue, read from the connection by some earlier
// call, where a sleep on the descriptor would not see them; what is
// buffered for the server is sent first, so that no answer is waited for
// that was never asked.
int ConnectionFd();
bool EventsQueued();
// Whether a window manager runs (it names itself on the root window). Without
// one nobody makes a window fullscreen when SDL asks for it.
bool WindowManagerRuns();
// SDL closes the connection (plat::Quit): it is forgotten.
void Stop();

}  // namespace plat::x11
