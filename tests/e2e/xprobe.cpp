// A small X client for the end-to-end test: lists the windows on the screen
// and asks one to close the way a window manager's close box would.
//   xprobe list          one line per mapped application window: id x y w h,
//                        x and y on the screen (inside a window manager's
//                        frame, where there is one)
//   xprobe close ID      sends WM_DELETE_WINDOW to the window
//   xprobe focus         the window that has the keyboard focus
//   xprobe follow        no window holds the focus: the keys go to the window
//                        under the pointer, as on a server where nobody set it
//   xprobe grab X Y W H FILE   keeps the pixels of that part of the screen
//   xprobe diff FILE FILE      how many pixels differ between two grabs
//   xprobe cells FILE FILE WIDTH CELL   which cells of a grab WIDTH pixels
//                        wide, cut in columns CELL pixels wide and numbered
//                        from 1, differ in more than a sixteenth of their pixels
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

// Windows come and go while we look: a window that vanished between two
// questions is simply left out.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool HasProperty(Display* d, Window w, Atom a) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, a, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data) != Success)
    return false;
  if (data) XFree(data);
  return type != 0;
}

Window FindClient(Display* d, Window w, Atom wmState) {
  Window r, parent, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(d, w, &r, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i)
    found = HasProperty(d, children[i], wmState) ? children[i] : FindClient(d, children[i], wmState);
  if (children) XFree(children);
  return found;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if ((std::strcmp(argv[1], "diff") == 0 && argc == 4) || (std::strcmp(argv[1], "cells") == 0 && argc == 6)) {
    std::ifstream a(argv[2], std::ios::binary), b(argv[3], std::ios::binary);
    const std::vector<char> pa{std::istreambuf_iterator<char>(a), {}}, pb{std::istreambuf_iterator<char>(b), {}};
    if (pa.empty() || pa.size() != pb.size()) return 1;
    if (argc == 4) {
      long n = 0;
      for (size_t i = 0; i + 3 < pa.size(); i += 4) n += std::memcmp(&pa[i], &pb[i], 4) != 0;
      std::printf("%ld\n", n);
      return 0;
    }
    const long width = std::atol(argv[4]), cell = std::atol(argv[5]);
    const long pixels = static_cast<long>(pa.size() / 4);
    if (width <= 0 || cell <= 0 || pixels % width != 0) return 1;
    std::vector<long> changed((width + cell - 1) / cell, 0);
    for (long p = 0; p < pixels; ++p)
      if (std::memcmp(&pa[4 * p], &pb[4 * p], 4) != 0) ++changed[(p % width) / cell];
    const long area = cell * (pixels / width);
    const char* sep = "";
    for (size_t c = 0; c < changed.size(); ++c)
      if (changed[c] * 16 > area) {
        std::printf("%s%zu", sep, c + 1);
        sep = " ";
      }
    std::printf("\n");
    return 0;
  }
  XSetErrorHandler(IgnoreErrors);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xprobe: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  if (std::strcmp(argv[1], "list") == 0) {
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    Window r, parent, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, root, &r, &parent, &children, &n)) {
      for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        Window w = children[i];
        if (!HasProperty(d, w, wmState)) {
          // A window manager's frame: the application's window is inside.
          Window found = FindClient(d, w, wmState);
          if (found && XGetWindowAttributes(d, found, &a) && a.map_state == IsViewable) w = found;
        }
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child);
        std::printf("%lu %d %d %d %d\n", w, x, y, a.width, a.height);
      }
      if (children) XFree(children);
    }
  } else if (std::strcmp(argv[1], "grab") == 0 && argc == 7) {
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const unsigned w = std::strtoul(argv[4], nullptr, 10), h = std::strtoul(argv[5], nullptr, 10);
    XImage* image = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
    if (!image) return 1;
    std::ofstream out(argv[6], std::ios::binary);
    for (unsigned r = 0; r < h; ++r)
      for (unsigned c = 0; c < w; ++c) {
        const unsigned long p = XGetPixel(image, static_cast<int>(c), static_cast<int>(r));
        out.write(reinterpret_cast<const char*>(&p), 4);
      }
    XDestroyImage(image);
  } else if (std::strcmp(argv[1], "focus") == 0) {
    Window w;
    int revert;
    XGetInputFocus(d, &w, &revert);
    std::printf("%lu\n", w);
  } else if (std::strcmp(argv[1], "follow") == 0) {
    XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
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
