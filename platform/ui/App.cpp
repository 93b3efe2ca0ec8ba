// The one message loop: events to forms, due timers one at a time, painting, nested loops for modal forms.
#include "platform/ui/App.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/Controls.h"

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
  const char* trace = std::getenv("QUARROW_TRACE");
  traceScreens = trace && std::strstr(trace, "screens") != nullptr;
  systemClock_ = std::make_unique<SystemClock>();
  sdlEvents_ = std::make_unique<SdlEventSource>(*systemClock_);
  clock_ = systemClock_.get();
  events_ = sdlEvents_.get();
}

// Forms still there when the program ends (a replay watched from the desktop
// returns with its window never buried) go first: their timers unregister
// from a list that must still be there.
App::~App() {
  graveyard_.clear();
  forms_.clear();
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

Form* App::Named(const Event& e, uint32_t* window) const {
  Form* f = nullptr;
  if (!e.form.empty()) f = Find(e.form);  // scripted: the form names the screen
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
  // Quitting, the program opens nothing new (the menu after a game): the form
  // stays unloaded, and whoever asked sees that.
  if (quitting_) return;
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
  if (next) next->Activate();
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

bool App::Address(const Event& e, Event& at) const {
  at = e;
  if (e.form.empty()) return true;
  return Named(e, &at.window) != nullptr;
}

void App::PadPressed(const Input::PadPress& p, Form* to) {
  if (!to || !to->Loaded()) return;
  // Start is Enter on a screen worked by its focus order; elsewhere (in
  // play, in the editor) it stays the key it holds. A message box closes on
  // a pad's press as on a key's.
  // A window that reads the pad's own buttons (a screen waiting for one to
  // be chosen, play's button for fullscreen) has them first.
  if (to->OnPadButton(p.pad)) {
    input_.Spend(p.pad);
    return;
  }
  if (!to->Loaded()) return;
  const Key sent = p.onScreen != Key::None && !to->Order().Empty() ? p.onScreen : p.key;
  if (sent != Key::None && to->DispatchKey(sent)) input_.Spend(p.pad);
}

void App::Dispatch(const Event& e) {
  DepthGuard guard(depth_);
  using T = Event::Type;
  // Text comes right after the key-down that typed it.
  const bool dropText = dropText_;
  dropText_ = false;
  switch (e.type) {
    case T::Quit: Quit(); return;
    case T::KeyDown: {
      const Key k = e.key == Key::BackTab ? Key::Tab : e.key;
      Event at;
      // Sent to a window that has gone, or to one under a modal window: the
      // press is nobody's, then and after.
      Form* f = Address(e, at) ? TargetOf(at) : nullptr;
      if (e.repeat) {
        // A held key repeats only in the window it went down in: held into a
        // window that opened meanwhile (the initials at the end of a game),
        // it acts there once it is pressed again, not before.
        if (!input_.PressedIn(k, f)) {
          dropText_ = true;
          return;
        }
      } else {
        input_.KeyDown(k, f);
      }
      if (f && f->DispatchKey(e.key, e.alt, e.ctrl, e.repeat) && !e.repeat) input_.Spend(k);
      return;
    }
    case T::KeyUp:
      // Shift may have been pressed or let go while Tab was down.
      input_.KeyUp(e.key == Key::BackTab ? Key::Tab : e.key);
      return;
    case T::PadAdded: input_.PadAdded(e.pad); return;
    case T::PadRemoved: input_.PadGone(e.pad); return;
    case T::PadButtonDown:
    case T::PadButtonUp: {
      Form* to = TargetOf(Event{});  // a pad's press goes where the keys go
      for (const Input::PadPress& p : input_.PadButton(e.pad, e.button, e.type == T::PadButtonDown, to))
        PadPressed(p, to);
      return;
    }
    case T::PadAxisMotion: {
      Form* to = TargetOf(Event{});
      for (const Input::PadPress& p : input_.PadAxis(e.pad, e.axis, e.value, to)) PadPressed(p, to);
      return;
    }
    case T::Text: {
      Event at;
      if (dropText || !Address(e, at)) return;
      if (Form* f = TargetOf(at)) f->DispatchText(e.text);
      return;
    }
    case T::MouseDown:
    case T::MouseUp: {
      Event at = e;
      int x = e.x, y = e.y;
      if (!e.form.empty()) {
        if (!Named(e, &at.window)) {  // its screen has gone
          if (e.type == T::MouseUp) MouseUp(nullptr, 0, 0);
          return;
        }
        ToWindow(e, &x, &y);
      }
      Form* f = TargetOf(at);
      if (e.type == T::MouseDown) MouseDown(f, x, y);
      else MouseUp(f, x, y);
      return;
    }
    case T::MouseMotion: {
      // A drag belongs to the control it started on, in the screen it started in.
      Event at = e;
      int wx = e.x, wy = e.y;
      if (!e.form.empty()) {
        if (!Named(e, &at.window)) return;
        ToWindow(e, &wx, &wy);
      }
      Form* f = TargetOf(at);
      int x = 0, y = 0;
      if (f && f == pressedIn_ && f->ToClient(wx, wy, &x, &y)) f->DispatchMouseMove(x, y);
      return;
    }
    case T::MouseWheel: {
      Event at;
      Form* f = Address(e, at) ? TargetOf(at) : nullptr;
      int wx = e.x, wy = e.y, x = 0, y = 0;
      if (!e.form.empty()) ToWindow(e, &wx, &wy);
      if (f && f->ToClient(wx, wy, &x, &y)) f->DispatchWheel(x, y, e.wheel);
      else if (f) f->DispatchWheel(-1, -1, e.wheel);  // off the screen: the focused control scrolls
      return;
    }
    case T::WindowClose: {
      // The window's close box does what the topmost screen's own did: a
      // modal one closes, the game ends, the menu ends the program.
      Form* f = TopModal();
      if (!f) {
        const std::vector<Form*> layers = Layers();
        for (auto it = layers.rbegin(); !f && it != layers.rend(); ++it)
          if ((*it)->MainScreen()) f = *it;
        if (!f && !layers.empty()) f = layers.back();
      }
      if (f) f->OnCloseRequest();
      return;
    }
    case T::WindowExposed: screen_.Update({}, true); return;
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

std::vector<Form*> App::Layers() const {
  std::vector<Form*> shown;
  for (auto& f : forms_)
    if (f->Loaded() && f->Visible()) shown.push_back(f.get());
  std::stable_sort(shown.begin(), shown.end(), [](const Form* a, const Form* b) {
    if (a->Topmost() != b->Topmost()) return b->Topmost();
    return a->shownAt_ < b->shownAt_;
  });
  // A main screen hides every screen below it.
  for (size_t i = shown.size(); i-- > 0;)
    if (shown[i]->MainScreen()) {
      shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  return shown;
}

void App::Raise(Form& f) {
  f.shownAt_ = ++shownSeq_;
  screen_.SetSize(f.ClientWidth(), f.ClientHeight());
  LayersChanged(true);
}

void App::LayersChanged(bool relayout) {
  titleDue_ = true;
  if (relayout) layoutDue_ = true;
}

void App::LayerGone(Form& f) {
  layoutDue_ = titleDue_ = true;
  auto it = std::find_if(traced_.begin(), traced_.end(), [&f](const auto& t) { return t.first == f.Serial(); });
  if (it == traced_.end()) return;
  traced_.erase(it);
  Trace("closed", f, nullptr);
}

void App::Trace(const char* what, const Form& f, const Rect* at) const {
  if (!traceScreens) return;
  std::string name = f.Name();
  if (name.rfind("frm", 0) == 0 && name.size() > 3) name.erase(0, 3);
  if (at) std::fprintf(stderr, "%s %s %d,%d %dx%d\n", what, name.c_str(), at->x, at->y, at->w, at->h);
  else std::fprintf(stderr, "%s %s\n", what, name.c_str());
  std::fflush(stderr);
}

void App::ToWindow(const Event& e, int* x, int* y) const {
  if (Form* f = Find(e.form)) {
    *x += f->View().x;
    *y += f->View().y;
  }
}

void App::SetFullscreen(bool on) {
  if (on == screen_.Fullscreen()) return;
  if (!screen_.SetFullscreen(on)) return;
  layoutDue_ = true;
  std::vector<Form*> loaded;
  for (auto& f : forms_)
    if (f->Loaded()) loaded.push_back(f.get());
  const uint64_t mark = loaded.empty() ? 0 : loaded.back()->Serial();
  for (Form* f : loaded) {
    // A form unloaded by another's handler is not asked.
    bool still = false;
    for (auto& g : forms_) still = still || (g.get() == f && f->Loaded());
    if (still && f->Serial() <= mark) f->OnFullscreenChange(on);
  }
  if (fullscreenChanged) fullscreenChanged(on);
}

void App::Paint() {
  if (!paintWindows) return;
  const std::vector<Form*> layers = Layers();
  if (!screen_.IsOpen()) {
    if (layers.empty() || !screen_.Open(forcedScale)) return;
    layoutDue_ = true;
  }
  SDL_Surface* target = screen_.Target();
  if (!target) return;
  if (target->pixels != targetPixels_ || target->w != targetW_ || target->h != targetH_) {
    // A new size, or SDL made the window's picture anew: everything is placed again.
    if (sharedBy_) sharedBy_->DropCanvas();
    targetPixels_ = target->pixels;
    targetW_ = target->w;
    targetH_ = target->h;
    screen_.Refit();
    layoutDue_ = true;
  }
  if (titleDue_) {
    titleDue_ = false;
    std::string title;
    for (auto it = layers.rbegin(); title.empty() && it != layers.rend(); ++it) title = (*it)->Caption();
    screen_.SetTitle(title);
  }
  const bool everything = layoutDue_;
  std::vector<Rect> parts;
  if (layoutDue_) {
    layoutDue_ = false;
    // Screens hidden under a main screen need no picture until they are seen again.
    for (auto& f : forms_)
      if (f->Loaded() && f->Visible() && std::find(layers.begin(), layers.end(), f.get()) == layers.end())
        f->DropCanvas();
    std::vector<std::pair<uint64_t, Rect>> traced;
    for (Form* f : layers) {
      const Screen::Place p = screen_.PlaceOf(*f);
      f->Place(p.scale, p.view);
      traced.emplace_back(f->Serial(), p.view);
      auto was = std::find_if(traced_.begin(), traced_.end(), [f](const auto& t) { return t.first == f->Serial(); });
      if (was == traced_.end()) Trace("shown", *f, &p.view);
      else if (!(was->second == p.view)) Trace("moved", *f, &p.view);
    }
    for (const auto& t : traced_) {
      const bool still = std::find_if(traced.begin(), traced.end(), [&t](const auto& n) { return n.first == t.first; }) !=
                         traced.end();
      if (still) continue;
      for (auto& f : forms_)
        if (f->Serial() == t.first && f->Loaded()) Trace("hidden", *f, nullptr);
    }
    traced_ = std::move(traced);
    const Rect all{0, 0, target->w, target->h};
    screen_.Clear(all);
    for (Form* f : layers) f->Invalidate();
    for (Form* f : layers) (void)f->RenderParts();
    screen_.Compose(layers, 0, all);
  } else {
    for (size_t i = 0; i < layers.size(); ++i) {
      if (!layers[i]->Dirty()) continue;
      for (const Rect& r : layers[i]->RenderParts()) {
        screen_.Compose(layers, i, r);
        parts.push_back(r);
      }
    }
  }
  screen_.Update(parts, everything);
}

void App::Quit() {
  if (quitting_) return;
  quitting_ = true;
  // Topmost first: a question or the help open in play closes before the
  // game ends, and the game keeps its replay as its close box would.
  for (int round = 0; round < 64 && !ended_; ++round) {
    Form* top = TopModal();
    if (!top) {
      for (auto& f : forms_) {
        if (!f->Loaded()) continue;
        if (!top || (f->Topmost() && !top->Topmost()) ||
            (f->Topmost() == top->Topmost() && f->shownAt_ >= top->shownAt_))
          top = f.get();
      }
    }
    if (!top) break;
    top->Unload();
  }
  End();
}

bool App::Turn(int64_t deadlineUs) {
  DepthGuard guard(depth_);
  bool busy = false;
  if (StopRequested()) Quit();
  Event e;
  while (!ended_ && events_->Poll(e)) {
    Dispatch(e);
    busy = true;
  }
  if (ended_) return true;
  if (FireOneTimer()) busy = true;
  if (ended_) return true;
  Paint();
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
  Paint();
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
  sharedBy_ = nullptr;
}

void App::Reset() {
  End();
  Bury();
  ended_ = false;
  stalled_ = false;
  quitting_ = false;
  screen_.Reset();
  traced_.clear();
  targetPixels_ = nullptr;
  targetW_ = targetH_ = 0;
  layoutDue_ = titleDue_ = true;
  input_.Clear();
  dropText_ = false;
  forcedScale = 0;
  waitCursor_ = cursorDue_ = false;
}

void App::SetWaitCursor(bool on) {
  waitCursor_ = on;
  cursorDue_ = true;
  // The system's pointers are read from the desktop's cursor theme, its
  // hourglass in tens of milliseconds. Until a window of ours shows there is
  // no pointer over one to change: the start-up picture is not kept waiting.
  if (screen_.IsOpen()) PutUpCursor();
}

void App::WindowShown() {
  if (cursorDue_) PutUpCursor();
}

void App::PutUpCursor() {
  cursorDue_ = false;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  static SDL_Cursor* wait = nullptr;
  static SDL_Cursor* arrow = nullptr;
  SDL_Cursor*& c = waitCursor_ ? wait : arrow;
  if (!c) c = SDL_CreateSystemCursor(waitCursor_ ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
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
  // The screens below no longer take the keys: drawn again without their
  // focus frames.
  layoutDue_ = true;
  while (f.Loaded() && !ended_ && !stalled_) Turn(kNever);
  modal_.erase(std::remove_if(modal_.begin(), modal_.end(), [&f](const Modal& m) { return m.form == &f; }),
               modal_.end());
}
}  // namespace plat
