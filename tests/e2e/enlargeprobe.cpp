// The X server enlarging a picture box (run by probe.sh under Xvfb): at scale
// 3 what a box's code drew reaches the window three times larger, pixel for
// pixel as the program would have enlarged it, without the program painting
// it; parts under another control or under the focus frame are painted by
// the program as before; QUARROW_ENLARGE=here keeps it all in the program;
// and a window destroyed from outside while the server enlarged into it puts
// no X error on the terminal. Prints one line per check, exits 0 when every
// check held.
// Our headers first: Xlib's macros (None, Bool) would clash with their names.
#include "tests/e2e/ProbeChecks.h"
#include "platform/App.h"
#include "platform/Basics.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/X11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using plat::Color;
using plat::Rect;

using probe::Check;

constexpr int kScale = 3;
constexpr Rect kBox{10, 6, 120, 100};
constexpr Rect kCover{100, 80, 40, 30};  // another control over the box's corner

struct Field : plat::Form {
  Field() : Form("frmField", 200, 120) {
    SetTitleBar(false);
    SetBackColor(Color{0, 0, 90});
    box = &Add<plat::PictureBox>("Arena", -1, kBox, Color{0, 0, 0});
    Add<plat::Image>("imgCover", -1, kCover, plat::Surface(kCover.w, kCover.h, Color{250, 250, 0}));
    Add<plat::PictureBox>("Ring", -1, Rect{150, 20, 30, 30}, Color{0, 90, 0});
    // Its focus frame reaches 12 pixels to its left, into the box above.
    Add<plat::Image>("imgNext", -1, Rect{182, 30, 10, 10}, plat::Surface(10, 10, Color{90, 0, 0}));
  }
  plat::PictureBox* box = nullptr;
};

SDL_Window* WindowOf(const plat::Form& f) { return SDL_GetWindowFromID(f.WindowId()); }

// Waits until the server has done everything the program asked of it.
void Sync(const plat::Form& f) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(WindowOf(f), &info) == SDL_TRUE) XSync(info.info.x11.display, False);
}

// What the X server shows in the window, read over a connection of its own
// as a screenshot would.
struct Shown {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + x] & 0xFFFFFF; }
};

Shown ReadWindow(const plat::Form& f) {
  Shown s;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return s;
  const auto window = static_cast<Window>(plat::x11::WindowOf(WindowOf(f)));
  XWindowAttributes a;
  if (XGetWindowAttributes(d, window, &a)) {
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (image) {
      s.w = a.width;
      s.h = a.height;
      s.pixels.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
          s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.w) + x] = static_cast<uint32_t>(XGetPixel(image, x, y));
      XDestroyImage(image);
    }
  }
  XCloseDisplay(d);
  return s;
}

uint32_t Rgb(Color c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// The program's own picture of the window (SDL's, which the canvas is painted into).
uint32_t ProgramPixel(const plat::Form& f, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(WindowOf(f));
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// Where the shown box differs from its own picture enlarged, leaving out
// the part under the cover; -1 when nowhere.
int FirstWrongBoxPixel(const Field& f, const Shown& s) {
  plat::PictureBox& box = *f.box;
  const Rect v = f.View();
  for (int y = 0; y < kBox.h * kScale; ++y)
    for (int x = 0; x < kBox.w * kScale; ++x) {
      const int fx = kBox.x + x / kScale, fy = kBox.y + y / kScale;
      if (kCover.Contains(fx, fy)) continue;
      const int wx = v.x + kBox.x * kScale + x, wy = v.y + kBox.y * kScale + y;
      if (wx >= s.w || wy >= s.h || s.At(wx, wy) != Rgb(box.Picture().Pixel(x / kScale, y / kScale))) return y * 10000 + x;
    }
  return -1;
}

Field& Open(plat::App& app) {
  auto& f = app.Load<Field>();
  f.Show();
  app.RunFor(300);
  f.Render();
  Sync(f);
  return f;
}

}  // namespace

int main() {
  std::string path;
  if (!probe::Start(&path)) return 1;
  plat::App& app = plat::App::Get();
  app.forcedScale = kScale;
  std::mt19937 random(7);

  // Changes to the box, some of them under the cover, each shown at once.
  {
    Field& f = Open(app);
    Check(f.Scale() == kScale, "the window is at scale 3");
    const Rect v = f.View();
    // A part clear of the cover: the window shows it, the program did not paint it.
    const Rect part{4, 4, 10, 7};
    const uint32_t before = ProgramPixel(f, v.x + (kBox.x + part.x) * kScale, v.y + (kBox.y + part.y) * kScale);
    f.box->Picture().FillRect(part, Color{200, 30, 60});
    f.box->Changed(part);
    f.Render();
    Sync(f);
    const Shown s = ReadWindow(f);
    const int wx = v.x + (kBox.x + part.x) * kScale, wy = v.y + (kBox.y + part.y) * kScale;
    Check(s.w == 200 * kScale && s.At(wx, wy) == Rgb(Color{200, 30, 60}) &&
              s.At(wx + part.w * kScale - 1, wy + part.h * kScale - 1) == Rgb(Color{200, 30, 60}) &&
              s.At(wx + part.w * kScale, wy) != Rgb(Color{200, 30, 60}),
          "a changed part is shown three times larger, and no larger");
    Check(ProgramPixel(f, wx, wy) == before, "the program did not enlarge it (the server did)");

    int wrongAt = -1, step = 0;
    std::uniform_int_distribution<int> any(0, 255);
    for (; step < 60 && wrongAt < 0; ++step) {
      for (int n = 0; n < 1 + step % 4; ++n) {
        const int x = any(random) % kBox.w, y = any(random) % kBox.h;
        // Now and then all of the box at once, taller than what goes through shared memory.
        const Rect r = step % 10 == 9 && n == 0 ? Rect{0, 0, kBox.w, kBox.h}
                                                : Rect{x, y, std::min(1 + any(random) % 40, kBox.w - x),
                                                       std::min(1 + any(random) % 40, kBox.h - y)};
        // Pixels of their own in each part, so that an offset shows.
        for (int py = r.y; py < r.y + r.h; ++py)
          for (int px = r.x; px < r.x + r.w; ++px)
            f.box->Picture().FillRect(Rect{px, py, 1, 1}, Color{static_cast<uint8_t>(px * 2), static_cast<uint8_t>(py * 2),
                                                                static_cast<uint8_t>(any(random))});
        f.box->Changed(r);
      }
      f.Render();
      Sync(f);
      wrongAt = FirstWrongBoxPixel(f, ReadWindow(f));
    }
    if (wrongAt >= 0) std::printf("step %d: first wrong pixel of the box at x %d, y %d\n", step, wrongAt % 10000, wrongAt / 10000);
    Check(wrongAt < 0, "after 60 frames of changes the window shows the box's picture enlarged");
    // The whole window against the program's own painting of it.
    const Shown server = ReadWindow(f);
    const plat::Surface painted = f.WindowPicture();
    int differ = 0;
    for (int y = 0; y < painted.Height(); ++y)
      for (int x = 0; x < painted.Width(); ++x)
        if (server.At(x, y) != Rgb(painted.Pixel(x, y))) ++differ;
    Check(painted.Width() == server.w && differ == 0,
          "the window equals the program's own painting of it, the cover whole (" + std::to_string(differ) + " pixels differ)");
    f.Unload();
    app.RunFor(100);
  }

  // The focus frame of a small picture beside a box reaches into the box: a
  // part of the box under it is painted by the program, frame and all; a
  // part clear of it is still enlarged by the server.
  {
    Field& f = Open(app);
    auto* ring = static_cast<plat::PictureBox*>(f.Find("Ring"));
    plat::Control* next = f.Find("imgNext");
    f.Order().Add(*next);
    f.SetFocus(next);
    f.Render();
    Sync(f);
    const Rect v = f.View();
    const Rect clear{2, 2, 6, 6}, under{20, 5, 10, 20};
    const uint32_t before = ProgramPixel(f, v.x + (150 + clear.x) * kScale, v.y + (20 + clear.y) * kScale);
    for (const Rect& part : {clear, under}) {
      ring->Picture().FillRect(part, Color{255, 255, 255});
      ring->Changed(part);
      f.Render();
      Sync(f);
    }
    const Shown s = ReadWindow(f);
    Check(s.At(v.x + (150 + clear.x) * kScale, v.y + (20 + clear.y) * kScale) == 0xFFFFFF &&
              ProgramPixel(f, v.x + (150 + clear.x) * kScale, v.y + (20 + clear.y) * kScale) == before,
          "a part clear of the frame is enlarged by the server");
    const plat::Surface painted = f.WindowPicture();
    int differ = 0;
    for (int y = 0; y < painted.Height(); ++y)
      for (int x = 0; x < painted.Width(); ++x)
        if (s.At(x, y) != Rgb(painted.Pixel(x, y))) ++differ;
    Check(differ == 0, "the frame over the box stays whole (" + std::to_string(differ) + " pixels differ)");
    f.Unload();
    app.RunFor(100);
  }

  // Asked to, the program enlarges everything itself.
  {
    setenv("QUARROW_ENLARGE", "here", 1);
    Field& f = Open(app);
    const Rect v = f.View();
    const Rect part{20, 20, 6, 6};
    f.box->Picture().FillRect(part, Color{10, 220, 10});
    f.box->Changed(part);
    f.Render();
    Sync(f);
    const int wx = v.x + (kBox.x + part.x) * kScale, wy = v.y + (kBox.y + part.y) * kScale;
    Check(ProgramPixel(f, wx, wy) == Rgb(Color{10, 220, 10}) && ReadWindow(f).At(wx, wy) == Rgb(Color{10, 220, 10}),
          "with QUARROW_ENLARGE=here the program paints the part itself");
    f.Unload();
    app.RunFor(100);
    unsetenv("QUARROW_ENLARGE");
  }

  // Another program destroys the window while the server enlarges into it.
  {
    Field& f = Open(app);
    const auto window = static_cast<Window>(plat::x11::WindowOf(WindowOf(f)));
    Display* other = XOpenDisplay(nullptr);
    XDestroyWindow(other, window);
    XSync(other, False);
    XCloseDisplay(other);
    // Frames drawn before the program has read that the window went.
    for (int i = 0; i < 3; ++i) {
      f.box->Picture().FillRect(Rect{i * 10, 0, 8, 8}, Color{1, 2, 3});
      f.box->Changed(Rect{i * 10, 0, 8, 8});
      f.Render();
    }
    app.RunFor(1000);
    Check(!app.Find("frmField"), "the form went with its window");
    app.RunFor(200);
    plat::Quit();
    const std::string said = probe::Contents(path);
    Check(said.find("X error") == std::string::npos, "no X error reached stderr; it holds: " + said);
  }

  unlink(path.c_str());
  return probe::Verdict();
}
