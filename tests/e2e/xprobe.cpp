// A small X client for the end-to-end test: lists the windows on the screen
// and asks one to close the way a window manager's close box would.
//   xprobe list          one line per mapped top-level window: id x y w h
//   xprobe close ID      sends WM_DELETE_WINDOW to the window
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Windows come and go while we look: a window that vanished between two
// questions is simply left out.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  XSetErrorHandler(IgnoreErrors);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xprobe: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  if (std::strcmp(argv[1], "list") == 0) {
    Window r, parent, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, root, &r, &parent, &children, &n)) {
      for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        std::printf("%lu %d %d %d %d\n", children[i], a.x, a.y, a.width, a.height);
      }
      if (children) XFree(children);
    }
  } else if (std::strcmp(argv[1], "close") == 0 && argc == 3) {
    const Window w = std::strtoul(argv[2], nullptr, 10);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
  } else {
    return 2;
  }
  XCloseDisplay(d);
  return 0;
}
