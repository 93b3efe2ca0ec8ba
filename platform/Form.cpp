#include "Form.h"

#include <SDL.h>

#include <cstdio>

#include "App.h"
#include "Controls.h"

namespace plat {

Form::Form(std::string name, int clientW, int clientH) : name_(std::move(name)), w_(clientW), h_(clientH) {}

Form::~Form() { Close(); }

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
  icon_ = icon.Copy();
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
  SDL_SetWindowPosition(window_, x + dx, y + dy);
}

void Form::WindowPosition(int* x, int* y) const {
  *x = *y = 0;
  if (window_) SDL_GetWindowPosition(window_, x, y);
}

void Form::Load() {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (!titleBar_) flags |= SDL_WINDOW_BORDERLESS;
  if (topmost_) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w_, h_, flags);
  if (!window_) {
    std::fprintf(stderr, "cannot open the window %s: %s\n", name_.c_str(), SDL_GetError());
  } else {
    windowId_ = SDL_GetWindowID(window_);
    if (!icon_.Empty()) SDL_SetWindowIcon(window_, icon_.Raw());
  }
  canvas_ = Surface(w_, h_, back_);
  loaded_ = true;
  OnLoad();
}

void Form::Show() {
  if (!loaded_) return;
  if (window_ && !visible_) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }
  visible_ = true;
  Activate();
  Invalidate();
  if (App::Get().paintWindows) Render();
}

void Form::ShowModal() {
  Show();
  if (loaded_) App::Get().RunModal(*this);
}

void Form::Unload() {
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  OnUnload();
  Close();
  App::Get().Retire(this);
}

void Form::Close() {
  loaded_ = false;
  visible_ = false;
  focus_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

void Form::Activate() {
  App& app = App::Get();
  bool changed = app.active_ != this;
  app.Activated(this);
  if (window_) SDL_RaiseWindow(window_);
  if (changed) OnActivate();
}

void Form::SetFocus(Control* c) {
  if (c && c->TakesFocus() && c != focus_) {
    focus_ = c;
    Invalidate();
  }
}

void Form::DispatchMouseDown(int x, int y) {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* c = it->get();
    if (!c->Visible() || !c->TakesClicks()) continue;
    const Rect r = c->FormBounds();
    if (!r.Contains(x, y)) continue;
    if (c->TakesFocus()) SetFocus(c);
    c->MouseDown(x - r.x, y - r.y);
    return;
  }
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

void Form::DispatchKey(Key k) {
  if (focus_ && focus_->Visible() && focus_->Key(k)) return;
  OnKeyDown(k);
}

void Form::DispatchText(const std::string& text) {
  if (focus_ && focus_->Visible()) focus_->Text(text);
}

void Form::Invalidate(const Rect& r) {
  if (whole_ && dirty_) return;
  dirty_ = true;
  // A few separate parts are painted one by one; many become the whole.
  if (parts_.size() >= 6) {
    whole_ = true;
    parts_.clear();
    return;
  }
  parts_.push_back(r);
}

void Form::PaintAll(const Rect* clip) {
  if (clip) canvas_.SetClip(*clip);
  canvas_.FillRect(Rect{0, 0, w_, h_}, back_);
  if (!picture_.Empty()) canvas_.BlitStretched(picture_, Rect{0, 0, w_, h_});
  for (auto& c : controls_) {
    if (!c->Visible()) continue;
    const Rect at = c->FormBounds();
    if (clip && (at.x >= clip->x + clip->w || at.y >= clip->y + clip->h || at.x + at.w <= clip->x ||
                 at.y + at.h <= clip->y))
      continue;
    c->Paint(canvas_, at);
  }
  canvas_.ClearClip();
}

void Form::Render() {
  if (canvas_.Empty()) canvas_ = Surface(w_, h_, back_);
  std::vector<Rect> parts;
  if (whole_ || parts_.empty()) {
    PaintAll(nullptr);
    parts.push_back(Rect{0, 0, w_, h_});
  } else {
    for (const Rect& r : parts_) PaintAll(&r);
    parts = parts_;
  }
  parts_.clear();
  dirty_ = whole_ = false;
  if (App::Get().paintWindows) Present(parts);
}

void Form::Present(const std::vector<Rect>& parts) {
  if (!window_ || !visible_) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  if (target->w == w_ && target->h == h_) {
    std::vector<SDL_Rect> rects;
    for (const Rect& r : parts) {
      SDL_Rect sr{r.x, r.y, r.w, r.h};
      SDL_BlitSurface(canvas_.Raw(), &sr, target, &sr);
      rects.push_back(sr);
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  } else {
    SDL_Rect dst{0, 0, target->w, target->h};
    SDL_BlitScaled(canvas_.Raw(), nullptr, target, &dst);
    SDL_UpdateWindowSurface(window_);
  }
}

}  // namespace plat
