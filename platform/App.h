// The one message loop of the program: dispatches events to forms, fires due
// timers one at a time, paints forms, runs nested loops for modal forms.
// Clock and event source come from outside: the performance counter and SDL's
// queue in the game, a manual clock and a script in tests.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Basics.h"
#include "Clock.h"
#include "Events.h"
#include "Form.h"
#include "Timer.h"

namespace plat {

class App {
 public:
  static App& Get();

  // Replaces the clock and the event source (tests). Null restores the defaults.
  void Use(Clock* clock, EventSource* events);
  Clock& GetClock() { return *clock_; }
  int64_t NowMs() { return clock_->NowUs() / 1000; }

  // Creates and loads a form, unless one of that name is loaded already.
  template <class T, class... A>
  T& Load(A&&... args) {
    auto f = std::make_unique<T>(std::forward<A>(args)...);
    if (Form* existing = Find(f->Name())) {
      if (auto* same = dynamic_cast<T*>(existing)) return *same;
    }
    T& ref = *f;
    Start(std::move(f));
    return ref;
  }
  Form* Find(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(Find(name));
  }

  // Runs until End() is called or no form is loaded any more.
  void Run();
  // The nested loop of a modal form: returns when the form is unloaded.
  void RunModal(Form& f);
  // Runs the loop until done() is true, the given time has passed or the
  // program ended; returns done(). For tests.
  bool RunUntil(const std::function<bool()>& done, int64_t maxMs);
  void RunFor(int64_t ms);
  // Lets pending events run once, without waiting and without timer ticks.
  void DoEvents();
  // Ends the program: every loop returns, every form closes without events.
  void End();
  bool Ended() const { return ended_; }
  // Forgets that the program ended, and every form (tests start afresh).
  void Reset();

  // Whether the key is held now, on the keyboard or by a game pad standing in
  // for it (d-pad and left stick: the arrows; south button: Space; east
  // button: Esc; Start: F1); held while either holds it. A press that a
  // window used is not held for anyone else until it is let go. A press so short that it began and
  // ended between two questions still counts once, so a quick tap is never lost.
  bool KeyHeld(Key k);
  // The game pads plugged in now.
  size_t PadCount() const { return pads_.size(); }
  // Drops the taps nobody asked about; a poller calls it after each poll so
  // that a tap counts only for the poll right after it.
  void ForgetTaps() { tapped_.clear(); }

  // A message box with one OK button, shown modally. Tests set the hook to
  // see the message instead.
  void MessageBox(const std::string& text, const std::string& title);
  std::function<void(const std::string& text, const std::string& title)> messageBoxHook;

  // Every form loaded from now on is painted at this scale instead of the
  // one its screen calls for (tests); 0 lets the screen decide. Reset() clears it.
  int forcedScale = 0;
  // Whether a loaded form is fullscreen now.
  bool AnyFullscreen() const;

  // Painting of windows can be left out in long headless runs; forms then
  // paint only when a test asks them to.
  bool paintWindows = true;

  void SetWaitCursor(bool on);

  // Measurements: called after every timer tick with the time it was due
  // and the time it was delivered, in microseconds of the loop's clock.
  std::function<void(const Timer& t, int64_t dueUs, int64_t firedUs)> tickObserver;

  // Set when a scripted run could never go on (no timer, no event left).
  bool Stalled() const { return stalled_; }

 private:
  friend class Form;
  friend class Timer;
  App();
  void Start(std::unique_ptr<Form> f);
  void Retire(Form* f);
  void Register(Timer* t);
  void Unregister(Timer* t);
  void TimerEnabled(Timer* t);
  void Activated(Form* f) { active_ = f; }

  // One turn of the loop; waits for the next event or due timer when it may.
  bool Turn(int64_t deadlineUs);  // true when it dispatched or ticked
  bool FireOneTimer();
  void Dispatch(const Event& e);
  Form* TargetOf(const Event& e);
  Form* ByWindow(uint32_t id) const;
  void PaintAll();
  void Bury();
  // Keys held by the keyboard or a pad; see KeyHeld.
  struct PadState {
    std::set<Key> buttons;  // keys its buttons hold
    int stickX = 0, stickY = 0;  // -1, 0 or 1 each way
  };
  bool Holds(Key k) const;
  // After a source took or let go of k; a new press reaches a window that has
  // a focus order as `press` when that is not k itself.
  void Changed(Key k, bool wasHeld, Key press = Key::None);
  void OnPadButton(const Event& e, bool down);
  void OnPadAxis(const Event& e);
  void OnPadGone(int32_t pad);

  Clock* clock_;
  EventSource* events_;
  std::unique_ptr<SystemClock> systemClock_;
  std::unique_ptr<SdlEventSource> sdlEvents_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<std::unique_ptr<Form>> graveyard_;
  std::vector<Form*> modal_;
  std::vector<Timer*> timers_;
  uint64_t timerOrder_ = 0;
  std::set<Key> held_;     // by the keyboard
  std::map<int32_t, PadState> pads_;
  std::set<Key> seen_;     // held keys that a question has seen
  std::set<Key> tapped_;   // released before anyone asked
  std::set<Key> spent_;    // pressed and used by a window, not yet let go
  Form* active_ = nullptr;
  int depth_ = 0;  // nested loops and handlers on the stack
  bool ended_ = false;
  bool stalled_ = false;
};

}  // namespace plat
