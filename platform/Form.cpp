// Forms: real SDL windows of fixed size, centred, scaled, each painting its own controls.
#include "platform/Form.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Scaling.h"
#include "platform/X11.h"

namespace plat {

namespace {
// What of r lies outside cut, as up to four rectangles appended to out.
void Subtract(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
  const int x0 = std::max(r.x, cut.x), y0 = std::max(r.y, cut.y);
  const int x1 = std::min(r.x + r.w, cut.x + cut.w), y1 = std::min(r.y + r.h, cut.y + cut.h);
  if (x0 >= x1 || y0 >= y1) {
    out.push_back(r);
    return;
  }
  if (y0 > r.y) out.push_back(Rect{r.x, r.y, r.w, y0 - r.y});                      // above
  if (y1 < r.y + r.h) out.push_back(Rect{r.x, y1, r.w, r.y + r.h - y1});          // below
  if (x0 > r.x) out.push_back(Rect{r.x, y0, x0 - r.x, y1 - y0});                  // left
  if (x1 < r.x + r.w) out.push_back(Rect{x1, y0, r.x + r.w - x1, y1 - y0});      // right
}

// The most parts kept apart before the whole is painted instead: a frame of
// the play field where every gem of a cave turns shows each one alone.
constexpr size_t kMostParts = 72;

uint64_t NextSerial() {
  static uint64_t n = 0;
  return ++n;
}
}  // namespace

Form::Form(std::string name, int clientW, int clientH)
    : name_(std::move(name)), w_(clientW), h_(clientH), serial_(NextSerial()) {}

Form::~Form() { Close(false); }

void Form::Adopt(std::unique_ptr<Control> c) {
  c->form_ = this;
  controls_.push_back(std::move(c));
  Invalidate();
}

Control* Form::Find(const std::string& name, int index) const {
  for (auto& c : controls_)
    if (c->Name() == name && (index < 0 || c->Index() == index)) return c.get();
  return nullptr;
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
}

void Form::SetTopmost(bool on) {
  topmost_ = on;
  if (window_) SDL_SetWindowAlwaysOnTop(window_, on ? SDL_TRUE : SDL_FALSE);
}

void Form::SetBackColor(Color c) {
  back_ = c;
  Invalidate();
}

void Form::SetPicture(Surface picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void Form::SetIcon(const Surface& icon) {
  icon_ = icon.Widened();
  if (window_ && !icon_.Empty()) SDL_SetWindowIcon(window_, icon_.Raw());
}

void Form::SetHourglass(bool on) {
  hourglass_ = on;
  App::Get().SetWaitCursor(on);
}

void Form::MoveBy(int dx, int dy) {
  if (!window_) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_SetWindowPosition(window_, x + dx * windowScale_, y + dy * windowScale_);
}

void Form::WindowPosition(int* x, int* y) const {
  *x = *y = 0;
  if (window_) SDL_GetWindowPosition(window_, x, y);
}

void Form::Load() {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (!titleBar_) flags |= SDL_WINDOW_BORDERLESS;
  // Over a fullscreen game a new window (help, the initials) must still be seen.
  if (topmost_ || App::Get().AnyFullscreen()) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w_, h_, flags);
  if (!window_) {
    std::fprintf(stderr, "cannot open the window %s: %s\n", name_.c_str(), SDL_GetError());
  } else {
    windowId_ = SDL_GetWindowID(window_);
    nativeId_ = x11::WindowOf(window_);
    if (!icon_.Empty()) SDL_SetWindowIcon(window_, icon_.Raw());
  }
  ChooseScale();
  // The canvas is made at the first paint: shown in a window, it is the
  // window's own picture, and one of its own made now would only add its
  // size to the program's peak.
  loaded_ = true;
  OnLoad();
}

void Form::ChooseScale() {
  int k = App::Get().forcedScale;
  if (k < 1) {
    k = 1;
    // The screen the window was placed on; headless runs have none worth the name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    if (display >= 0 && driver && SDL_strcmp(driver, "offscreen") != 0) {
      SDL_Rect usable{};
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0)
        k = WindowScale(w_, h_, usable.w, usable.h);
      else if (SDL_GetDesktopDisplayMode(display, &mode) == 0)
        k = WindowScale(w_, h_, mode.w, mode.h);
    }
  }
  scale_ = windowScale_ = k;
  view_ = Rect{0, 0, w_ * k, h_ * k};
  if (window_ && k != 1) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_SetWindowSize(window_, w_ * k, h_ * k);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
}

bool Form::AlwaysOnTop() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_ALWAYS_ON_TOP) != 0; }

void Form::SetFullscreen(bool on) {
  if (on == fullscreen_ || !window_) return;
  if (on) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      std::fprintf(stderr, "cannot go fullscreen: %s\n", SDL_GetError());
      return;
    }
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // Not every video driver gives the window back its old size by itself.
    SDL_SetWindowSize(window_, w_ * windowScale_, h_ * windowScale_);
  }
  fullscreen_ = on;
  Invalidate();
  OnFullscreenChange(on);
}

Surface Form::WindowPicture() {
  SDL_Surface* shown = WindowSurface();
  if (!shown) return {};
  if (canvasBehind_) {
    // The X server showed parts of the play field that the window's own
    // picture does not have yet.
    whole_ = dirty_ = true;
    Render();
  }
  return Surface::Adopt(SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_XRGB8888, 0));
}

void Form::Show() {
  if (!loaded_) return;
  if (window_ && !visible_) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }
  visible_ = true;
  if (!focus_) SetFocus(order_.First());
  Activate();
  Invalidate();
  if (App::Get().paintWindows) Render();
  App::Get().WindowShown();
}

void Form::ShowModal() {
  App& app = App::Get();
  Form* below = app.active_;
  Show();
  if (loaded_) app.RunModal(*this, below);
}

void Form::Unload() {
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  OnUnload();
  Close();
  App::Get().Retire(this);
}

void Form::Close(bool keepCanvas) {
  loaded_ = false;
  visible_ = false;
  focus_ = nullptr;
  capture_ = nullptr;
  const bool keep = keepCanvas && App::Get().keepClosedPictures;
  if (shared_) {
    // The canvas lives in the window's own picture, which goes with it.
    canvas_ = keep ? canvas_.Copy() : Surface();
    shared_ = false;
  } else if (!keep) {
    canvas_ = Surface();
  }
  // A closed form is never shown again, though the object may live on for a
  // while (until the loop is back at its top): its picture goes now, so that
  // the window that follows it (the game after the menu) is not loaded
  // beside it.
  if (!keep) picture_ = Surface();
  if (enlarger_ && lost_) enlarger_->WindowGone();
  enlarger_.reset();
  enlargerScale_ = 0;
  if (window_) {
    if (lost_) x11::Forget(window_);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    nativeId_ = 0;
  }
}

void Form::Activate(bool takeFocus) {
  App& app = App::Get();
  bool changed = app.active_ != this;
  app.Activated(this);
  if (window_ && !lost_ && visible_) {
    SDL_RaiseWindow(window_);
    if (takeFocus) x11::TakeFocus(window_);
  }
  if (changed) OnActivate();
}

void Form::SetFocus(Control* c) {
  if (!c || c == focus_ || !(c->TakesFocus() || order_.StopOf(c))) return;
  const Rect was = order_.Highlight(*this, focus_);
  // The control losing the focus is painted again too: a text box must not
  // keep its caret when the next one gets its own.
  if (focus_ && focus_->TakesFocus()) focus_->Invalidate();
  focus_ = c;
  if (was.w > 0) Invalidate(was);
  const Rect now = order_.Highlight(*this, focus_);
  if (now.w > 0) Invalidate(now);
  if (c->TakesFocus()) c->Invalidate();
}

Control* Form::ControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* c = it->get();
    if (c->Visible() && c->TakesClicks() && c->FormBounds().Contains(x, y)) return c;
  }
  return nullptr;
}

void Form::DispatchMouseDown(int x, int y) {
  capture_ = ControlAt(x, y);
  if (!capture_) return;
  Control* c = capture_;
  const Rect r = c->FormBounds();
  if (c->TakesFocus() || order_.StopOf(c)) SetFocus(c);
  c->MouseDown(x - r.x, y - r.y);
}

void Form::DispatchWheel(int x, int y, int amount) {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* c = it->get();
    if (c->Visible() && c->FormBounds().Contains(x, y)) {
      c->Wheel(amount);
      return;
    }
  }
  if (focus_) focus_->Wheel(amount);
}

void Form::DispatchMouseMove(int x, int y) {
  if (!capture_ || !capture_->Visible()) return;
  const Rect r = capture_->FormBounds();
  capture_->MouseMove(x - r.x, y - r.y);
}

void Form::DispatchMouseUp(int x, int y, bool inside) {
  Control* c = capture_;
  capture_ = nullptr;
  if (!c || !c->Visible()) return;
  const Rect r = c->FormBounds();
  c->MouseUp(x - r.x, y - r.y, inside);
  // Let go elsewhere, or the drag's end closed the window: no click.
  if (inside && loaded_ && ControlAt(x, y) == c) c->Click(x - r.x, y - r.y);
}

bool Form::DispatchKey(Key k, bool alt, bool ctrl, bool repeat) {
  ctrl_ = ctrl;
  if (OnAnyKey(k, alt, repeat)) return true;
  if (fullscreenAllowed_ && k == fullscreenKey_ && (alt || !fullscreenAlt_)) {
    if (!repeat) ToggleFullscreen();
    return true;
  }
  // A key a control keeps to itself (a text box's arrows) is still held for
  // anyone who asks; one that closed the window was that window's.
  if (focus_ && focus_->Visible() && focus_->Key(k)) return !loaded_;
  if (order_.Key(*this, k, repeat)) return true;
  OnKeyDown(k);
  // A key that closed its window was that window's.
  return !loaded_;
}

void Form::DispatchText(const std::string& text) {
  if (focus_ && focus_->Visible()) focus_->Text(text);
}

void Form::Invalidate(const Rect& r) {
  if (whole_ && dirty_) return;
  dirty_ = true;
  // Separate parts are painted one by one, up to the many small ones of a
  // play field at a large scale; more become the whole.
  if (parts_.size() >= kMostParts) {
    whole_ = true;
    parts_.clear();
    return;
  }
  parts_.push_back(r);
}

bool Form::ToClient(int wx, int wy, int* cx, int* cy) const { return WindowToClient(view_, w_, h_, wx, wy, cx, cy); }

void Form::PaintAll(const Rect* clip) {
  const Rect all{0, 0, w_ * scale_, h_ * scale_};
  const Rect area = clip ? *clip : all;
  // What lies under the topmost control that covers the whole area is never
  // seen: the play field, changed every tick, is painted alone.
  size_t first = 0;
  bool covered = false;
  for (size_t i = controls_.size(); i-- > 0;) {
    const Control& c = *controls_[i];
    if (!c.Visible() || !c.Opaque()) continue;
    const Rect at = Scaled(c.FormBounds());
    if (at.x <= area.x && at.y <= area.y && at.x + at.w >= area.x + area.w && at.y + at.h >= area.y + area.h) {
      first = i;
      covered = true;
      break;
    }
  }
  if (!covered) {
    // The form's own colour and picture, only where no opaque control lies
    // over them: on the game window that is a few rows of pixels, not the
    // whole window filled and then painted over.
    std::vector<Rect> bare{area};
    for (const auto& c : controls_) {
      if (!c->Visible() || !c->Opaque()) continue;
      const Rect at = Scaled(c->FormBounds());
      std::vector<Rect> rest;
      for (const Rect& b : bare) Subtract(b, at, rest);
      bare.swap(rest);
    }
    for (const Rect& b : bare) {
      canvas_.SetClip(b);
      canvas_.FillRect(b, back_);
      if (!picture_.Empty()) canvas_.BlitStretched(picture_, all);
    }
  }
  if (clip) canvas_.SetClip(*clip);
  else canvas_.ClearClip();
  for (size_t i = first; i < controls_.size(); ++i) {
    Control* c = controls_[i].get();
    if (!c->Visible()) continue;
    const Rect at = Scaled(c->FormBounds());
    if (at.x >= area.x + area.w || at.y >= area.y + area.h || at.x + at.w <= area.x || at.y + at.h <= area.y) continue;
    c->Paint(canvas_, at);
  }
  order_.PaintHighlight(*this, focus_, canvas_, scale_);
  canvas_.ClearClip();
}

SDL_Surface* Form::WindowSurface() {
  SDL_Surface* target = window_ ? SDL_GetWindowSurface(window_) : nullptr;
  if (shared_ && (!target || target != target_ || target->pixels != targetPixels_ || target->w != targetW_ ||
                  target->h != targetH_)) {
    // SDL made the window's picture anew (a new size): the canvas was in the old one.
    canvas_ = Surface();
    shared_ = false;
    Invalidate();
  }
  return target;
}

void Form::FollowWindowSize() {
  if (!window_ || !visible_ || !App::Get().paintWindows) return;
  SDL_Surface* target = WindowSurface();
  if (!target) return;
  const Fit fit = FitCanvas(w_, h_, target->w, target->h);
  if (fit.scale != scale_ || !(fit.view == view_) || target != target_ || target->pixels != targetPixels_ ||
      target->w != targetW_ || target->h != targetH_) {
    scale_ = fit.scale;
    view_ = fit.view;
    target_ = target;
    targetPixels_ = target->pixels;
    targetW_ = target->w;
    targetH_ = target->h;
    if (shared_) {
      canvas_ = Surface();
      shared_ = false;
    }
    barsDue_ = true;
    Invalidate();
  }
  // Painted straight into the window's own picture, the canvas needs no copy
  // to be shown: at scale 3 that copy alone would cost more than the painting.
  const bool canShare = view_.w == w_ * scale_ && view_.h == h_ * scale_ &&
                        target->format->format == SDL_PIXELFORMAT_XRGB8888 && !SDL_MUSTLOCK(target);
  // At a scale above 1 the X server enlarges what changed in a picture.
  const bool enlarge = scale_ > 1 && view_.w == w_ * scale_ && view_.h == h_ * scale_ && !lost_;
  if (!enlarge) {
    enlarger_.reset();
    enlargerScale_ = 0;
  } else if (enlargerScale_ != scale_) {
    enlarger_ = x11::Enlarger::Open(window_, w_, h_, scale_);
    enlargerScale_ = scale_;
  }
  if (canShare && !shared_) {
    Uint8* at = static_cast<Uint8*>(target->pixels) + view_.y * target->pitch + view_.x * 4;
    SDL_Surface* alias = SDL_CreateRGBSurfaceWithFormatFrom(at, view_.w, view_.h, 32, target->pitch,
                                                            SDL_PIXELFORMAT_XRGB8888);
    if (alias) {
      canvas_ = Surface::Adopt(alias);
      shared_ = true;
      Invalidate();
    }
  }
}

void Form::Render() {
  FollowWindowSize();
  const Rect all{0, 0, w_ * scale_, h_ * scale_};
  if (canvas_.Width() != all.w || canvas_.Height() != all.h) {
    canvas_ = Surface(all.w, all.h, back_);
    shared_ = false;
    whole_ = true;
  }
  std::vector<Rect> parts;
  std::vector<Enlarged> enlarged;
  const bool whole = whole_ || parts_.empty();
  const bool painting = App::Get().paintWindows;
  if (whole) {
    PaintAll(nullptr);
    parts.push_back(all);
    canvasBehind_ = false;
  } else {
    for (const Rect& r : parts_) {
      const Control* box = enlarger_ && painting ? PictureOver(r) : nullptr;
      if (box) {
        const Rect b = box->FormBounds();
        enlarged.push_back(Enlarged{box->Pixels(), Rect{r.x - b.x, r.y - b.y, r.w, r.h}, r});
        canvasBehind_ = true;
        continue;
      }
      const Rect s = Scaled(r);
      PaintAll(&s);
      parts.push_back(s);
    }
  }
  parts_.clear();
  dirty_ = whole_ = false;
  if (painting) Present(parts, enlarged);
}

const Control* Form::PictureOver(const Rect& r) const {
  const auto meets = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  for (size_t i = controls_.size(); i-- > 0;) {
    const Control& c = *controls_[i];
    if (!c.Visible()) continue;
    const Rect at = c.FormBounds();
    if (!meets(at, r)) continue;
    // The topmost control there must be the picture, and hold all of r.
    const Surface* p = c.Pixels();
    if (!p || p->Width() != at.w || p->Height() != at.h || r.x < at.x || r.y < at.y || r.x + r.w > at.x + at.w ||
        r.y + r.h > at.y + at.h)
      return nullptr;
    return order_.HighlightMeets(*this, focus_, r) ? nullptr : &c;
  }
  return nullptr;
}

void Form::Present(const std::vector<Rect>& parts, const std::vector<Enlarged>& enlarged) {
  if (!window_ || !visible_ || lost_) return;
  SDL_Surface* target = WindowSurface();
  if (!target || target != target_) return;  // changed under us: the next paint follows it
  bool everything = false;
  if (barsDue_) {
    // Black all round the picture, once for each new shape of the window.
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const SDL_Rect bars[4] = {{0, 0, target->w, view_.y},
                              {0, view_.y + view_.h, target->w, target->h - view_.y - view_.h},
                              {0, view_.y, view_.x, view_.h},
                              {view_.x + view_.w, view_.y, target->w - view_.x - view_.w, view_.h}};
    for (const SDL_Rect& b : bars)
      if (b.w > 0 && b.h > 0) SDL_FillRect(target, &b, black);
    barsDue_ = false;
    everything = true;
  }
  if (canvas_.Width() != view_.w || canvas_.Height() != view_.h) {
    // A screen smaller than the form: shrunk evenly, all of it each time.
    SDL_Rect dst{view_.x, view_.y, view_.w, view_.h};
    SDL_BlitScaled(canvas_.Raw(), nullptr, target, &dst);
    SDL_UpdateWindowSurface(window_);
    return;
  }
  for (const Enlarged& e : enlarged)
    enlarger_->Show(e.picture->Raw(), e.part, view_.x + e.at.x * scale_, view_.y + e.at.y * scale_);
  if (!enlarged.empty()) enlarger_->Flush();
  std::vector<SDL_Rect> rects;
  for (const Rect& r : parts) {
    SDL_Rect from{r.x, r.y, r.w, r.h};
    SDL_Rect to{r.x + view_.x, r.y + view_.y, r.w, r.h};
    if (!shared_) SDL_BlitSurface(canvas_.Raw(), &from, target, &to);
    rects.push_back(to);
  }
  if (everything) SDL_UpdateWindowSurface(window_);
  else SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace plat
