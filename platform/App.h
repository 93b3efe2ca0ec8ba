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
  // The nested loop of a modal form: returns when the form is unloaded. The
  // window below is the one the form was opened over (by default the last
  // one shown before it).
  void RunModal(Form& f, Form* below = nullptr);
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
  // window used is not held for anyone else until it is let go. A poller
  // that must not lose a press shorter than its period reads the keys
  // through a KeyReader.
  bool KeyHeld(Key k) const { return !spent_.count(k) && Holds(k); }
  // The game pads plugged in now.
  size_t PadCount() const { return pads_.size(); }
  // Counts the presses and releases of keys; a KeyReader remembers where it
  // stood. Also whether k was pressed in the form after that mark and
  // released since.
  uint64_t InputMark() const { return inputSeq_; }
  bool TappedSince(Key k, const Form& in, uint64_t mark) const;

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
  // A closed window's last picture stays readable in its Canvas() (tests
  // look at it). The game has no use for that copy, which at scale 3 is as
  // large as the window, and turns it off.
  bool keepClosedPictures = true;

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
  Form* TopModal() const;
  // After the active form went: the keyboard goes to the window below it.
  void FocusNext(Form* gone);

  // One turn of the loop; waits for the next event or due timer when it may.
  bool Turn(int64_t deadlineUs);  // true when it dispatched or ticked
  bool FireOneTimer();
  void Dispatch(const Event& e);
  Form* TargetOf(const Event& e);
  Form* ByWindow(uint32_t id) const;
  Form* ByNative(uint64_t id) const;
  // The form an event from the window system or a script is meant for.
  Form* Named(const Event& e, uint32_t* window) const;
  void MouseDown(Form* f, int x, int y);  // x, y in the window's pixels
  void MouseUp(Form* f, int x, int y);
  void PaintAll();
  void Bury();
  // Keys held by the keyboard or a pad; see KeyHeld.
  struct PadState {
    std::set<Key> buttons;  // keys its buttons hold
    int stickX = 0, stickY = 0;  // -1, 0 or 1 each way
  };
  bool Holds(Key k) const;
  // After a source took or let go of k; a press belongs to the form it went
  // to. A new press reaches a window that has a focus order as `press` when
  // that is not k itself.
  void Changed(Key k, bool wasHeld, Form* to, Key press = Key::None);
  // The form the press went to used it.
  void Spend(Key k);
  void OnPadButton(const Event& e, bool down);
  void OnPadAxis(const Event& e);
  void OnPadGone(int32_t pad);

  Clock* clock_;
  EventSource* events_;
  std::unique_ptr<SystemClock> systemClock_;
  std::unique_ptr<SdlEventSource> sdlEvents_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<std::unique_ptr<Form>> graveyard_;
  // Modal forms running a loop now, innermost last, and the window each was
  // opened over: it gets the keyboard back when the modal one closes, and it
  // takes the modal one with it when it goes.
  struct Modal {
    Form* form;
    Form* below;
  };
  std::vector<Modal> modal_;
  std::vector<Timer*> timers_;
  uint64_t timerOrder_ = 0;
  std::set<Key> held_;     // by the keyboard
  std::map<int32_t, PadState> pads_;
  // The last press of each key: when, and for which form (by serial number,
  // as the form may be gone); released when up is not 0; spent when that
  // form used it.
  struct Press {
    uint64_t down = 0, up = 0;
    uint64_t form = 0;
    bool spent = false;
  };
  std::map<Key, Press> presses_;
  uint64_t inputSeq_ = 0;
  std::set<Key> spent_;    // pressed and used by a window, not yet let go
  Form* active_ = nullptr;
  Form* pressedIn_ = nullptr;  // the form the left button went down in
  int depth_ = 0;  // nested loops and handlers on the stack
  bool ended_ = false;
  bool stalled_ = false;
};

// The keyboard as one poller sees it, such as the game's input tick. A key
// counts when it is held at the moment of the question, or when it was
// pressed in the poller's form and released since the poller's last moment:
// a press shorter than one period is not lost, and nothing typed into another
// window or before the moment began reaches the poller.
class KeyReader {
 public:
  explicit KeyReader(const Form& owner) : owner_(owner), mark_(App::Get().InputMark()) {}
  bool Held(Key k) const { return App::Get().KeyHeld(k) || App::Get().TappedSince(k, owner_, mark_); }
  // A new moment begins: what was pressed and released before no longer counts.
  void Restart() { mark_ = App::Get().InputMark(); }

 private:
  const Form& owner_;
  uint64_t mark_;
};

}  // namespace plat
