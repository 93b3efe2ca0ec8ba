#include "App.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>

#include "Controls.h"
#include "X11.h"

namespace plat {

namespace {
// Keeps track of how deep in loops and handlers we are, so that unloaded
// forms are destroyed only when none of their code can still be running.
struct DepthGuard {
  explicit DepthGuard(int& d) : d_(d) { ++d_; }
  ~DepthGuard() { --d_; }
  int& d_;
};
}  // namespace

App& App::Get() {
  static App app;
  return app;
}

App::App() {
  systemClock_ = std::make_unique<SystemClock>();
  sdlEvents_ = std::make_unique<SdlEventSource>(*systemClock_);
  clock_ = systemClock_.get();
  events_ = sdlEvents_.get();
}

void App::Use(Clock* clock, EventSource* events) {
  clock_ = clock ? clock : systemClock_.get();
  events_ = events ? events : sdlEvents_.get();
}

Form* App::Find(const std::string& name) const {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if ((*it)->Loaded() && (*it)->Name() == name) return it->get();
  return nullptr;
}

Form* App::ByWindow(uint32_t id) const {
  for (auto& f : forms_)
    if (f->Loaded() && f->WindowId() == id) return f.get();
  return nullptr;
}

Form* App::ByNative(uint64_t id) const {
  for (auto& f : forms_)
    if (f->Loaded() && f->NativeId() == id) return f.get();
  return nullptr;
}

Form* App::Named(const Event& e, uint32_t* window) const {
  Form* f = nullptr;
  if (!e.form.empty()) f = Find(e.form);  // scripted: the form names the window
  else if (e.native) f = ByNative(e.native);
  else if (e.window) f = ByWindow(e.window);
  if (window) *window = f ? f->WindowId() : 0;
  return f;
}

Form* App::TopModal() const {
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
    if (it->form->Loaded()) return it->form;
  return nullptr;
}

void App::Start(std::unique_ptr<Form> f) {
  Form* form = f.get();
  forms_.push_back(std::move(f));
  DepthGuard guard(depth_);
  form->Load();
}

void App::Retire(Form* f) {
  auto it = std::find_if(forms_.begin(), forms_.end(), [f](const auto& p) { return p.get() == f; });
  if (it == forms_.end()) return;
  graveyard_.push_back(std::move(*it));
  forms_.erase(it);
  if (pressedIn_ == f) pressedIn_ = nullptr;
  // A modal window opened over this one has nothing left to stand for.
  for (size_t i = 0; i < modal_.size(); ++i)
    if (modal_[i].below == f && modal_[i].form->Loaded()) modal_[i].form->Unload();
  if (active_ == f || !active_) FocusNext(f);
}

void App::FocusNext(Form* gone) {
  // The window a modal one was opened over; else the innermost modal window
  // still open; else the last window shown.
  Form* next = nullptr;
  for (const Modal& m : modal_)
    if (m.form == gone && m.below && m.below->Loaded() && m.below->Visible()) next = m.below;
  if (!next) {
    Form* top = TopModal();
    if (top && top != gone && top->Visible()) next = top;
  }
  for (auto it = forms_.rbegin(); !next && it != forms_.rend(); ++it)
    if ((*it)->Loaded() && (*it)->Visible() && it->get() != gone) next = it->get();
  active_ = nullptr;
  if (next) next->Activate(true);
}

void App::Bury() {
  if (depth_ != 0 || graveyard_.empty()) return;
  graveyard_.clear();
#ifdef __GLIBC__
  // What the closed screens held goes back to the system, not only to the
  // allocator: the next screen may never need that much again.
  malloc_trim(0);
#endif
}

void App::Register(Timer* t) {
  t->order_ = timerOrder_++;
  timers_.push_back(t);
  if (t->enabled_) t->dueUs_ = clock_->NowUs() + t->intervalMs_ * 1000LL;
}

void App::Unregister(Timer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

void App::TimerEnabled(Timer* t) { t->dueUs_ = clock_->NowUs() + t->intervalMs_ * 1000LL; }

bool App::FireOneTimer() {
  const int64_t now = clock_->NowUs();
  Timer* best = nullptr;
  for (Timer* t : timers_) {
    if (!t->enabled_ || t->running_ || t->dueUs_ > now) continue;
    if (t->owner_ && !t->owner_->Loaded()) continue;
    if (!best || t->dueUs_ < best->dueUs_ || (t->dueUs_ == best->dueUs_ && t->order_ < best->order_)) best = t;
  }
  if (!best) return false;
  Timer* t = best;
  const int64_t wasDue = t->dueUs_;
  const int64_t interval = std::max(1, t->intervalMs_) * 1000LL;
  t->dueUs_ += interval;
  // Far behind (a stall, a long load): pick up the rhythm from now instead
  // of firing a burst of stale ticks.
  if (t->dueUs_ + 2 * interval < now) t->dueUs_ = now + interval;
  t->running_ = true;
  ++t->ticks_;
  {
    DepthGuard guard(depth_);
    t->tick_();
  }
  if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) {
    t->running_ = false;
    if (tickObserver) tickObserver(*t, wasDue, now);
  }
  return true;
}

Form* App::TargetOf(const Event& e) {
  Form* modal = TopModal();
  Form* byWindow = e.window ? ByWindow(e.window) : nullptr;
  // An event of a window that has gone belongs to nobody: handing it to
  // whatever window is there now would act on a place nobody aimed at.
  if (e.window && !byWindow) return nullptr;
  if (modal) return (!byWindow || byWindow == modal) ? modal : nullptr;
  if (byWindow) return byWindow;
  if (active_ && active_->Loaded()) return active_;
  return forms_.empty() ? nullptr : forms_.back().get();
}

void App::MouseDown(Form* f, int x, int y) {
  if (pressedIn_) pressedIn_->DispatchMouseUp(-1, -1, false);  // a release we never saw
  pressedIn_ = f;
  int cx = 0, cy = 0;
  if (f && f->ToClient(x, y, &cx, &cy)) f->DispatchMouseDown(cx, cy);  // a bar presses nothing
}

void App::MouseUp(Form* f, int x, int y) {
  Form* pressed = pressedIn_;
  pressedIn_ = nullptr;
  if (!pressed) return;
  int cx = -1, cy = -1;
  // Released in another window, or on a bar: the press clicks nothing.
  const bool inside = f == pressed && f->ToClient(x, y, &cx, &cy);
  pressed->DispatchMouseUp(cx, cy, inside);
}

void App::Dispatch(const Event& e) {
  DepthGuard guard(depth_);
  using T = Event::Type;
  switch (e.type) {
    case T::Quit: End(); return;
    case T::KeyDown: {
      const Key k = e.key == Key::BackTab ? Key::Tab : e.key;
      Form* f = TargetOf(e);
      if (!e.repeat) {
        const bool was = Holds(k);
        held_.insert(k);
        Changed(k, was, f);
      }
      if (f && f->DispatchKey(e.key, e.alt, e.ctrl, e.repeat) && !e.repeat) Spend(k);
      return;
    }
    case T::KeyUp: {
      // Shift may have been pressed or let go while Tab was down.
      const Key k = e.key == Key::BackTab ? Key::Tab : e.key;
      const bool was = Holds(k);
      held_.erase(k);
      Changed(k, was, nullptr);
      return;
    }
    case T::PadAdded: pads_[e.pad]; return;
    case T::PadRemoved: OnPadGone(e.pad); return;
    case T::PadButtonDown: OnPadButton(e, true); return;
    case T::PadButtonUp: OnPadButton(e, false); return;
    case T::PadAxisMotion: OnPadAxis(e); return;
    case T::Text:
      if (Form* f = TargetOf(e)) f->DispatchText(e.text);
      return;
    case T::MouseDown:
    case T::MouseUp: {
      Event at = e;
      if (!e.form.empty() || e.native) {
        if (!Named(e, &at.window)) at.window = 0;
        if (!at.window) {  // its window has gone
          if (e.type == T::MouseUp) MouseUp(nullptr, 0, 0);
          return;
        }
      }
      Form* f = TargetOf(at);
      if (e.type == T::MouseDown) MouseDown(f, e.x, e.y);
      else MouseUp(f, e.x, e.y);
      return;
    }
    case T::MouseMotion: {
      // A drag belongs to the control it started on, in the window it started in.
      Event at = e;
      if (!e.form.empty() && !Named(e, &at.window)) return;
      Form* f = TargetOf(at);
      int x = 0, y = 0;
      if (f && f == pressedIn_ && f->ToClient(e.x, e.y, &x, &y)) f->DispatchMouseMove(x, y);
      return;
    }
    case T::MouseWheel: {
      Form* f = TargetOf(e);
      int x = 0, y = 0;
      if (f && f->ToClient(e.x, e.y, &x, &y)) f->DispatchWheel(x, y, e.wheel);
      else if (f) f->DispatchWheel(-1, -1, e.wheel);  // off the picture: the focused control scrolls
      return;
    }
    case T::WindowClose:
      if (Form* f = TargetOf(e); f && f->WindowId() == e.window) f->OnCloseRequest();
      return;
    case T::WindowGone:
      // Not a request: the window is gone whatever window is modal now.
      if (Form* f = Named(e, nullptr)) {
        f->WindowLost();
        if (f->Loaded()) f->OnCloseRequest();
      }
      return;
    case T::WindowFocus:
      if (Form* f = ByWindow(e.window)) {
        // While a modal window is open the keyboard is its own.
        Form* modal = TopModal();
        if (modal && modal != f) modal->Activate(true);
        else f->Activate(false);
      }
      return;
    case T::WindowExposed:
      if (Form* f = ByWindow(e.window)) f->Invalidate();
      return;
    case T::ClickControl: {
      Form* f = Find(e.form);
      Control* c = f ? f->Find(e.control, e.index) : nullptr;
      if (!c) {
        std::fprintf(stderr, "script: no control %s(%d) on a loaded form %s\n", e.control.c_str(), e.index, e.form.c_str());
        return;
      }
      Event at;
      at.window = f->WindowId();
      if (TargetOf(at) != f) return;  // another window is modal: the click goes nowhere
      const Rect r = c->FormBounds();
      const Rect v = f->View();
      const int x = v.x + (r.x + r.w / 2) * f->Scale(), y = v.y + (r.y + r.h / 2) * f->Scale();
      MouseDown(f, x, y);
      MouseUp(f, x, y);
      return;
    }
    case T::CloseForm: {
      Form* f = Find(e.form);
      Event at;
      if (f) at.window = f->WindowId();
      if (f && TargetOf(at) == f) f->OnCloseRequest();
      return;
    }
    default: return;
  }
}

void App::PaintAll() {
  if (!paintWindows) return;
  for (size_t i = 0; i < forms_.size(); ++i) {
    Form* f = forms_[i].get();
    if (f->Loaded() && f->Visible() && f->Dirty()) f->Render();
  }
}

bool App::Turn(int64_t deadlineUs) {
  DepthGuard guard(depth_);
  bool busy = false;
  if (StopRequested()) End();
  Event e;
  while (!ended_ && events_->Poll(e)) {
    Dispatch(e);
    busy = true;
  }
  if (ended_) return true;
  if (FireOneTimer()) busy = true;
  if (ended_) return true;
  PaintAll();
  if (busy) return true;

  int64_t next = deadlineUs;
  for (Timer* t : timers_)
    if (t->enabled_ && !t->running_ && (!t->owner_ || t->owner_->Loaded())) next = std::min(next, t->dueUs_);
  if (next == kNever && events_->Exhausted()) {
    std::fprintf(stderr, "message loop stalled: no timer runs and no event is left\n");
    stalled_ = true;
    return false;
  }
  if (next > clock_->NowUs()) events_->Wait(next);
  return false;
}

void App::Run() {
  while (!ended_ && !stalled_ && !forms_.empty()) {
    Bury();
    Turn(kNever);
  }
  Bury();
}

bool App::RunUntil(const std::function<bool()>& done, int64_t maxMs) {
  const int64_t end = clock_->NowUs() + maxMs * 1000;
  while (!done() && !ended_ && !stalled_) {
    Bury();
    // Events and ticks due exactly at the end still run.
    const bool atEnd = clock_->NowUs() >= end;
    if (!Turn(end) && atEnd) break;
  }
  Bury();
  return done();
}

void App::RunFor(int64_t ms) {
  RunUntil([] { return false; }, ms);
}

void App::DoEvents() {
  DepthGuard guard(depth_);
  Event e;
  while (!ended_ && events_->Poll(e)) Dispatch(e);
  PaintAll();
}

void App::End() {
  ended_ = true;
  for (auto& f : forms_) f->Close();
  while (!forms_.empty()) {
    graveyard_.push_back(std::move(forms_.back()));
    forms_.pop_back();
  }
  modal_.clear();
  active_ = nullptr;
  pressedIn_ = nullptr;
}

void App::Reset() {
  End();
  Bury();
  ended_ = false;
  stalled_ = false;
  held_.clear();
  pads_.clear();
  presses_.clear();
  spent_.clear();
  forcedScale = 0;
}

bool App::AnyFullscreen() const {
  for (auto& f : forms_)
    if (f->Loaded() && f->Fullscreen()) return true;
  return false;
}

bool App::TappedSince(Key k, const Form& in, uint64_t mark) const {
  auto it = presses_.find(k);
  return it != presses_.end() && it->second.up != 0 && it->second.down > mark && !it->second.spent &&
         it->second.form == in.Serial();
}

bool App::Holds(Key k) const {
  if (held_.count(k)) return true;
  for (const auto& [id, pad] : pads_) {
    if (pad.buttons.count(k)) return true;
    if ((k == Key::Left && pad.stickX < 0) || (k == Key::Right && pad.stickX > 0) ||
        (k == Key::Up && pad.stickY < 0) || (k == Key::Down && pad.stickY > 0))
      return true;
  }
  return false;
}

void App::Spend(Key k) {
  // A press that a window used (Space on a close button, Esc on a question)
  // is that window's: nobody else sees it, held or tapped.
  spent_.insert(k);
  presses_[k].spent = true;
}

void App::Changed(Key k, bool wasHeld, Form* to, Key press) {
  const bool now = Holds(k);
  if (now && !wasHeld) {
    const bool pad = !held_.count(k);
    if (pad) to = TargetOf(Event{});  // a pad's press goes where the keys go
    presses_[k] = Press{++inputSeq_, 0, to ? to->Serial() : 0};
    // A pad's press reaches the form like a key's: a message box closes on it.
    if (pad && to) {
      // Start is Enter on a screen worked by its focus order; elsewhere (in
      // play, in the editor) it stays the key it holds.
      const Key sent = press != Key::None && !to->Order().Empty() ? press : k;
      if (to->DispatchKey(sent)) Spend(k);
    }
  } else if (!now && wasHeld) {
    presses_[k].up = ++inputSeq_;
    spent_.erase(k);
  }
}

namespace {
Key KeyOf(PadButton b) {
  switch (b) {
    case PadButton::DpadUp: return Key::Up;
    case PadButton::DpadDown: return Key::Down;
    case PadButton::DpadLeft: return Key::Left;
    case PadButton::DpadRight: return Key::Right;
    case PadButton::South: return Key::Space;
    case PadButton::East: return Key::Escape;
    case PadButton::Start: return Key::F1;
    default: return Key::None;
  }
}

// A stick counts as pushed past about half way and as let go below about a
// third, so that a thumb resting near the edge does not flicker the key.
int StickDirection(int value, int was) {
  constexpr int kPush = 16000, kLetGo = 11000;
  if (value <= -kPush || (was < 0 && value <= -kLetGo)) return -1;
  if (value >= kPush || (was > 0 && value >= kLetGo)) return 1;
  return 0;
}
}  // namespace

void App::OnPadButton(const Event& e, bool down) {
  const Key k = KeyOf(e.button);
  if (k == Key::None) return;
  if (!down && !pads_.count(e.pad)) return;  // a pad already pulled out
  const bool was = Holds(k);
  auto& buttons = pads_[e.pad].buttons;
  if (down) buttons.insert(k);
  else buttons.erase(k);
  // Start is the help key in play and Enter on every other screen.
  Changed(k, was, nullptr, e.button == PadButton::Start ? Key::Enter : Key::None);
}

void App::OnPadAxis(const Event& e) {
  if (e.axis == plat::PadAxis::Other) return;
  const bool horizontal = e.axis == plat::PadAxis::LeftX;
  const Key minus = horizontal ? Key::Left : Key::Up, plus = horizontal ? Key::Right : Key::Down;
  const bool wasMinus = Holds(minus), wasPlus = Holds(plus);
  PadState& pad = pads_[e.pad];
  int& dir = horizontal ? pad.stickX : pad.stickY;
  dir = StickDirection(e.value, dir);
  Changed(minus, wasMinus, nullptr);
  Changed(plus, wasPlus, nullptr);
}

void App::OnPadGone(int32_t pad) {
  // Whatever it held is let go, as if each button had come up.
  const Key keys[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space, Key::Escape, Key::F1};
  constexpr int n = sizeof keys / sizeof keys[0];
  bool was[n];
  for (int i = 0; i < n; ++i) was[i] = Holds(keys[i]);
  pads_.erase(pad);
  for (int i = 0; i < n; ++i) Changed(keys[i], was[i], nullptr);
}

void App::SetWaitCursor(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  static SDL_Cursor* wait = nullptr;
  static SDL_Cursor* arrow = nullptr;
  if (!wait) wait = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  if (!arrow) arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  SDL_Cursor* c = on ? wait : arrow;
  if (c) SDL_SetCursor(c);
}

Timer::Timer(Form* owner, int intervalMs, bool enabled, std::function<void()> tick)
    : owner_(owner), intervalMs_(intervalMs), enabled_(enabled), tick_(std::move(tick)) {
  App::Get().Register(this);
}

Timer::~Timer() { App::Get().Unregister(this); }

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;  // enabling a running timer keeps its rhythm
  enabled_ = on;
  if (on) App::Get().TimerEnabled(this);
}

void Timer::SetInterval(int ms) {
  intervalMs_ = ms;
  if (enabled_) App::Get().TimerEnabled(this);
}

}  // namespace plat

namespace plat {
void App::RunModal(Form& f, Form* below) {
  DepthGuard guard(depth_);
  if (below == &f || (below && !below->Loaded())) below = nullptr;
  for (auto it = forms_.rbegin(); !below && it != forms_.rend(); ++it)
    if (it->get() != &f && (*it)->Loaded() && (*it)->Visible()) below = it->get();
  modal_.push_back(Modal{&f, below});
  while (f.Loaded() && !ended_ && !stalled_) Turn(kNever);
  modal_.erase(std::remove_if(modal_.begin(), modal_.end(), [&f](const Modal& m) { return m.form == &f; }),
               modal_.end());
}
}  // namespace plat
