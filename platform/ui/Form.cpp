// Forms: the screens, each a layer of the one window, painting its own controls.
#include "platform/ui/Form.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Scaling.h"
#include "platform/ui/Screen.h"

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
  if (visible_) App::Get().LayersChanged(false);
}

void Form::SetBackColor(Color c) {
  back_ = c;
  Invalidate();
}

void Form::SetPicture(Surface picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void Form::SetIcon(const Surface& icon) { App::Get().GetScreen().SetIcon(icon); }

void Form::SetHourglass(bool on) {
  hourglass_ = on;
  App::Get().SetWaitCursor(on);
}

void Form::MoveBy(int dx, int dy) {
  offset_.x += dx;
  offset_.y += dy;
  if (visible_) App::Get().LayersChanged(true);
}

void Form::Load() {
  loaded_ = true;
  scale_ = App::Get().GetScreen().Scale();
  OnLoad();
}

void Form::Place(int scale, const Rect& view) {
  if (scale != scale_ || view.w != view_.w || view.h != view_.h) DropCanvas();
  scale_ = scale;
  view_ = view;
  Invalidate();
}

void Form::SetFullscreen(bool on) { App::Get().SetFullscreen(on); }
void Form::ToggleFullscreen() { App::Get().SetFullscreen(!App::Get().Fullscreen()); }
bool Form::Fullscreen() const { return App::Get().Fullscreen(); }

Surface Form::WindowPicture() {
  App::Get().Paint();
  return App::Get().GetScreen().Picture();
}

void Form::Show() {
  if (!loaded_) return;
  App& app = App::Get();
  const bool was = visible_;
  visible_ = true;
  app.Raise(*this);
  if (!focus_) SetFocus(order_.First());
  Activate();
  if (!was) Invalidate();
  if (app.paintWindows) app.Paint();
  app.WindowShown();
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

void Form::DropCanvas() {
  if (shared_) App::Get().sharedBy_ = nullptr;
  canvas_ = Surface();
  shared_ = false;
  whole_ = dirty_ = true;
  parts_.clear();
}

void Form::Close(bool keepCanvas) {
  const bool wasShown = visible_ && loaded_;
  loaded_ = false;
  visible_ = false;
  focus_ = nullptr;
  capture_ = nullptr;
  const bool keep = keepCanvas && App::Get().keepClosedPictures;
  if (shared_) {
    // The canvas lives in the window's own picture, which the next screen paints over.
    canvas_ = keep ? canvas_.Copy() : Surface();
    shared_ = false;
    App::Get().sharedBy_ = nullptr;
  } else if (!keep) {
    canvas_ = Surface();
  }
  // A closed form is never shown again, though the object may live on for a
  // while (until the loop is back at its top): its picture goes now, so that
  // the screen that follows it (the game after the menu) is not loaded
  // beside it.
  if (!keep) picture_ = Surface();
  if (wasShown) App::Get().LayerGone(*this);
}

void Form::Activate() {
  App& app = App::Get();
  const bool changed = app.active_ != this;
  app.Activated(this);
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
  // Only the screen that takes the keys shows where they go: a screen under
  // a modal one shows no frame of its own beside that one's.
  if (App::Get().TakesInput(*this)) order_.PaintHighlight(*this, focus_, canvas_, scale_);
  canvas_.ClearClip();
}

void Form::Render() { (void)RenderParts(); }

std::vector<Rect> Form::RenderParts() {
  App& app = App::Get();
  const Rect all{0, 0, w_ * scale_, h_ * scale_};
  if (canvas_.Width() != all.w || canvas_.Height() != all.h) {
    DropCanvas();
    // A main screen paints straight into the window's own picture: at scale 3
    // a canvas of its own, copied there, would cost as much again.
    SDL_Surface* target = nullptr;
    if (main_ && app.paintWindows && !app.sharedBy_ && app.GetScreen().CanShare())
      target = app.GetScreen().Target();
    if (target && view_.x >= 0 && view_.y >= 0 && view_.x + all.w <= target->w && view_.y + all.h <= target->h) {
      Uint8* at = static_cast<Uint8*>(target->pixels) + view_.y * target->pitch + view_.x * 4;
      SDL_Surface* alias =
          SDL_CreateRGBSurfaceWithFormatFrom(at, all.w, all.h, 32, target->pitch, SDL_PIXELFORMAT_XRGB8888);
      if (alias) {
        canvas_ = Surface::Adopt(alias);
        shared_ = true;
        app.sharedBy_ = this;
      }
    }
    if (!shared_) canvas_ = Surface(all.w, all.h, back_);
    whole_ = dirty_ = true;
  }
  std::vector<Rect> painted;
  if (whole_ || parts_.empty()) {
    PaintAll(nullptr);
    painted.push_back(view_);
  } else {
    for (const Rect& r : parts_) {
      const Rect s = Scaled(r);
      PaintAll(&s);
      painted.push_back(Rect{s.x + view_.x, s.y + view_.y, s.w, s.h});
    }
  }
  parts_.clear();
  dirty_ = whole_ = false;
  return painted;
}

}  // namespace plat
