// The program's one window: its size and scale, fullscreen, and the screens composed in it.
#include "platform/ui/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/ui/Form.h"
#include "platform/ui/Scaling.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "platform/x11/X11.h"

namespace plat {

namespace {
// The frame round a screen drawn over another, in client pixels: a dark
// line, the gold and bronze rims of the theme's buttons, a dark line
// again; and the title strip of a screen that has a title bar.
constexpr int kBorder = 4;
// The title strip's height in client pixels; like kBorder it is multiplied by the scale, so at
// scale 2 the strip is 40 window pixels tall.
constexpr int kTitle = 20;
const FontSpec kTitleFont{9.0, true, false};

// The overlap of two rectangles, or Rect{} when they do not overlap or only touch: {0,0,10,10} and
// {5,5,10,10} give {5,5,5,5}, while {0,0,10,10} and {10,0,5,5} give x1 = x0 = 10 and so Rect{}.
// Callers test only w for emptiness.
Rect Meet(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Paints r in colour c, but only the part of it inside clip.
void Fill(SDL_Surface* s, const Rect& r, const Rect& clip, Color c) {
  const Rect m = Meet(r, clip);
  if (m.w <= 0) return;
  SDL_Rect d{m.x, m.y, m.w, m.h};
  SDL_FillRect(s, &d, SDL_MapRGB(s->format, c.r, c.g, c.b));
}
}  // namespace

Screen::~Screen() { Close(); }

// The size only ever grows, one side at a time: made for 640 by 480, SetSize(800, 400) gives 800
// by 480.
void Screen::SetSize(int w, int h) {
  const int nw = std::max(w, w_), nh = std::max(h, h_);
  if (nw == w_ && nh == h_) return;
  w_ = nw;
  h_ = nh;
  if (!window_) return;
  // Fullscreen, the window keeps the display's size; Refit then centres the larger picture in it.
  if (!fullscreen_) SDL_SetWindowSize(window_, w_ * windowScale_, h_ * windowScale_);
  Refit();
}

bool Screen::Open(int forcedScale) {
  if (window_) return true;
  // SetSize must come first: there is nothing to open for.
  if (w_ <= 0 || h_ <= 0) return false;
  // Created hidden, so that it is resized and centred for its scale before it is first seen.
  const Uint32 flags = SDL_WINDOW_HIDDEN | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w_, h_, flags);
  if (!window_) {
    std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  windowId_ = SDL_GetWindowID(window_);
  x11::Attach(window_);
  if (!icon_.Empty()) SDL_SetWindowIcon(window_, icon_.Raw());
  // A forced scale of 1 or more is taken as given; anything below 1 means the display is measured.
  int k = forcedScale;
  if (k < 1) {
    k = 1;
    // The display the window was placed on; headless runs have none worth the name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The offscreen driver, or a window placed on no display, keeps scale 1.
    if (display >= 0 && driver && SDL_strcmp(driver, "offscreen") != 0) {
      SDL_Rect usable{};
      SDL_DisplayMode mode{};
      // The usable bounds are preferred, and the desktop mode is the fallback when they cannot be
      // had.
      if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0)
        k = WindowScale(w_, h_, usable.w, usable.h);
      else if (SDL_GetDesktopDisplayMode(display, &mode) == 0)
        k = WindowScale(w_, h_, mode.w, mode.h);
    }
  }
  // windowScale_ is kept apart from scale_ because SetFullscreen(false) and SetSize size the
  // window by it, whatever scale fullscreen paints at.
  windowScale_ = scale_ = k;
  area_ = Rect{0, 0, w_ * k, h_ * k};
  if (k != 1) {
    // A failed display index (negative) falls back to display 0.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // The window was centred at its unscaled size, so it is centred again once enlarged.
    SDL_SetWindowSize(window_, w_ * k, h_ * k);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  // Measures the real window surface: fullscreen, this replaces the scale and area set above.
  Refit();
  return true;
}

void Screen::Close() {
  // The cached captions go even when no window is open.
  captions_.clear();
  if (!window_) return;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  windowId_ = 0;
}

void Screen::Reset() {
  Close();
  w_ = h_ = 0;
  scale_ = windowScale_ = 1;
  area_ = Rect{};
  fullscreen_ = false;
  title_.clear();
}

bool Screen::SetFullscreen(bool on) {
  if (on == fullscreen_) return true;
  if (!window_) {
    // Before the window exists only the flag changes; Open reads it.
    fullscreen_ = on;  // the window opens so
    return true;
  }
  // On an X server without a window manager SDL's fullscreen is only asked
  // for, never done: the window itself covers the display instead.
  const bool byHand = x11::Active() && !x11::WindowManagerRuns();
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  // Done by hand: a borderless window moved and sized to the display's bounds.
  if (on && byHand) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return false;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    // Remembered so that leaving fullscreen gives back the border instead of calling SDL's
    // fullscreen off.
    coveredByHand_ = true;
  } else if (on) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      std::fprintf(stderr, "cannot go fullscreen: %s\n", SDL_GetError());
      return false;
    }
  } else {
    if (coveredByHand_) SDL_SetWindowBordered(window_, SDL_TRUE);
    else SDL_SetWindowFullscreen(window_, 0);
    coveredByHand_ = false;
    // Not every video driver gives the window back its old size by itself.
    SDL_SetWindowSize(window_, w_ * windowScale_, h_ * windowScale_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  // Set only once the change has been made; any failure above returns with the old state.
  fullscreen_ = on;
  Refit();
  return true;
}

bool Screen::Refit() {
  SDL_Surface* target = Target();
  if (!target) return false;
  // FitCanvas is asked for the picture's place in the current window surface, whose size changes
  // with fullscreen.
  Fit fit = FitCanvas(w_, h_, target->w, target->h);
  if (fit.view.w != w_ * fit.scale || fit.view.h != h_ * fit.scale) {
    // A display smaller than the screen itself: painted at 1 and cut.
    fit.scale = 1;
    // Each offset is floored at 0: 800 by 600 on a 640 by 480 display gives (640 - 800) / 2 = -80,
    // so 0. The picture then starts at the top left and its right and bottom are cut.
    fit.view = Rect{std::max(0, (target->w - w_) / 2), std::max(0, (target->h - h_) / 2), w_, h_};
  }
  // False when nothing moved, so callers can skip placing the layers again.
  if (fit.scale == scale_ && fit.view == area_) return false;
  scale_ = fit.scale;
  area_ = fit.view;
  // Every caption is rendered at the old scale, so all of them are dropped.
  captions_.clear();
  return true;
}

void Screen::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void Screen::SetIcon(const Surface& icon) {
  if (icon.Empty()) return;
  icon_ = icon.Widened();
  if (window_) SDL_SetWindowIcon(window_, icon_.Raw());
}

// A main screen has no frame; any other gets a border on every side and, with a title bar, a strip
// on top. At k = 2 a 300 by 200 client with a title bar gives b = 8 and t = 40, so outer is 316 by
// 256.
Screen::Place Screen::PlaceOf(const Form& f) const {
  Place p;
  const int k = scale_;
  p.scale = k;
  const int cw = f.ClientWidth() * k, ch = f.ClientHeight() * k;
  const bool framed = !f.MainScreen();
  const int b = framed ? kBorder * k : 0;
  const int t = framed && f.TitleBar() ? kTitle * k : 0;
  const int ow = cw + 2 * b, oh = ch + 2 * b + t;
  if (framed && (ow > area_.w || oh > area_.h)) {
    // As large as the window: it fills it, with no room for a frame.
    p.view = Rect{area_.x + (area_.w - cw) / 2, area_.y + (area_.h - ch) / 2, cw, ch};
    p.outer = p.view;
    return p;
  }
  // Centred, then moved by the form's offset in client pixels, scaled.
  int x = area_.x + (area_.w - ow) / 2 + f.Offset().x * k;
  int y = area_.y + (area_.h - oh) / 2 + f.Offset().y * k;
  // Moved from the centre, it still stays inside the window.
  x = std::clamp(x, area_.x, std::max(area_.x, area_.x + area_.w - ow));
  y = std::clamp(y, area_.y, std::max(area_.y, area_.y + area_.h - oh));
  p.outer = Rect{x, y, ow, oh};
  p.view = Rect{x + b, y + b + t, cw, ch};
  return p;
}

SDL_Surface* Screen::Target() { return window_ ? SDL_GetWindowSurface(window_) : nullptr; }

// Sharing needs the window surface in the same 32-bit XRGB form Surface uses, and directly
// writable without locking.
bool Screen::CanShare() {
  SDL_Surface* t = Target();
  return t && t->format->format == SDL_PIXELFORMAT_XRGB8888 && !SDL_MUSTLOCK(t);
}

void Screen::DrawFrame(const Form& f, const Place& p, const Rect& clip) {
  // Nothing to draw for a frameless place.
  if (p.outer == p.view) return;
  SDL_Surface* s = Target();
  const int k = p.scale;
  const Rect o = p.outer;
  const Color rings[kBorder] = {theme::kNearBlack, theme::kGold, theme::kBronze, theme::kNearBlack};
  // Ring i is inset by i*k and drawn as four edges k thick. At k = 2 the gold ring starts 2 window
  // pixels in.
  for (int i = 0; i < kBorder; ++i) {
    const Rect r{o.x + i * k, o.y + i * k, o.w - 2 * i * k, o.h - 2 * i * k};
    Fill(s, Rect{r.x, r.y, r.w, k}, clip, rings[i]);
    Fill(s, Rect{r.x, r.y + r.h - k, r.w, k}, clip, rings[i]);
    Fill(s, Rect{r.x, r.y, k, r.h}, clip, rings[i]);
    Fill(s, Rect{r.x + r.w - k, r.y, k, r.h}, clip, rings[i]);
  }
  const int b = kBorder * k;
  // The strip is what lies between the border and the client area, so its height is t: 0 without a
  // title bar, which ends the drawing here.
  const Rect strip{o.x + b, o.y + b, o.w - 2 * b, p.view.y - o.y - b};
  if (strip.h <= 0 || Meet(strip, clip).w <= 0) return;
  Fill(s, strip, clip, theme::kNight);
  Fill(s, Rect{strip.x, strip.y + strip.h - k, strip.w, k}, clip, theme::kBronze);
  // Captions are cached per form serial and made again when the text or the scale differs; the old
  // entry is erased first so that each serial has at most one.
  auto cached = std::find_if(captions_.begin(), captions_.end(), [&f](const auto& c) { return c.first == f.Serial(); });
  if (cached == captions_.end() || cached->second.text != f.Caption() || cached->second.scale != k) {
    if (cached != captions_.end()) captions_.erase(cached);
    captions_.push_back({f.Serial(), Caption{f.Caption(), k,
                                             RenderText(f.Caption(), ScaledFont(kTitleFont, k), theme::kGold, 0,
                                                        Align::Left)}});
    cached = captions_.end() - 1;
  }
  const Surface& text = cached->second.picture;
  if (text.Empty()) return;
  // The text may fill the strip above its bronze line, stopping 6k short of its right edge; it
  // starts 6k in from the left.
  const Rect m = Meet(Meet(strip, clip), Rect{strip.x, strip.y, strip.w - 6 * k, strip.h - k});
  if (m.w <= 0) return;
  // Centred vertically in the strip above the bronze line.
  const int tx = strip.x + 6 * k, ty = strip.y + (strip.h - k - text.Height()) / 2;
  // The visible part, moved into the text's own coordinates.
  SDL_Rect from{m.x - tx, m.y - ty, m.w, m.h};
  SDL_Rect to{m.x, m.y, m.w, m.h};
  SDL_BlitSurface(text.Raw(), &from, s, &to);
}

void Screen::Compose(const std::vector<Form*>& layers, size_t from, const Rect& r) {
  SDL_Surface* s = Target();
  if (!s) return;
  // Bottom first, so that later layers cover earlier ones; layers whose frame misses r are
  // skipped.
  for (size_t i = from; i < layers.size(); ++i) {
    const Form& f = *layers[i];
    const Place p = PlaceOf(f);
    if (Meet(p.outer, r).w <= 0) continue;
    DrawFrame(f, p, r);
    if (f.shared_) continue;  // its canvas is the window's picture there
    const Rect m = Meet(p.view, r);
    if (m.w <= 0 || f.Canvas().Empty()) continue;
    // The canvas is copied unscaled, so it is expected to be already painted at p.scale.
    SDL_Rect src{m.x - p.view.x, m.y - p.view.y, m.w, m.h};
    SDL_Rect dst{m.x, m.y, m.w, m.h};
    SDL_BlitSurface(f.Canvas().Raw(), &src, s, &dst);
  }
}

void Screen::Clear(const Rect& r) {
  SDL_Surface* s = Target();
  // Clipped to the surface, so r may reach past the window.
  if (s) Fill(s, r, Rect{0, 0, s->w, s->h}, Color{0, 0, 0});
}

void Screen::Update(const std::vector<Rect>& parts, bool everything) {
  if (!window_) return;
  SDL_Surface* s = Target();
  if (!s) return;
  // One call for the whole surface, with no need to list parts.
  if (everything) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  std::vector<SDL_Rect> rects;
  const Rect all{0, 0, s->w, s->h};
  for (const Rect& p : parts) {
    // Parts are clipped to the surface; those wholly outside are dropped, and when none are left
    // nothing is sent.
    const Rect m = Meet(p, all);
    if (m.w > 0) rects.push_back(SDL_Rect{m.x, m.y, m.w, m.h});
  }
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

Surface Screen::Picture() {
  SDL_Surface* s = Target();
  if (!s) return {};
  // A converted copy the caller owns, apart from the window surface, which can change with the
  // window.
  return Surface::Adopt(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_XRGB8888, 0));
}

}  // namespace plat
