// The one message loop of the program: dispatches events to forms, fires due
// timers one at a time, paints forms, runs nested loops for modal forms.
// Clock and event source come from outside: the performance counter and SDL's
// queue in the game, a manual clock and a script in tests.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Basics.h"
#include "platform/system/Clock.h"
#include "platform/system/Events.h"
#include "platform/ui/Form.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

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
  // A quit from the desktop (a stop signal, the session ending): every
  // screen is unloaded as its close box would (a game in play keeps its
  // replay), topmost first, and then the program ends. Message boxes no
  // longer wait for anyone meanwhile.
  void Quit();
  bool Quitting() const { return quitting_; }
  bool Ended() const { return ended_; }
  // Forgets that the program ended, and every form (tests start afresh).
  void Reset();

  // Whether the key is held now: a key of the keyboard, or a game pad's own
  // key for one of its buttons or its stick's ways (Key::PadSouth,
  // Key::StickLeft ...), held while any pad holds it. A press that a window
  // used is not held for anyone else until it is let go. A window reads its
  // own keys through a KeyReader: a press belongs to the window it went to
  // (see Input.h).
  bool KeyHeld(Key k) const { return input_.Held(k); }
  // Held now, pressed in that window and not used up there.
  bool KeyHeldIn(Key k, const Form& f) const { return input_.HeldIn(k, f); }
  // The game pads plugged in now.
  size_t PadCount() const { return input_.PadCount(); }
  // Counts the presses and releases of keys; a KeyReader remembers where it
  // stood. Also whether k was pressed in the form after that mark and
  // released since.
  uint64_t InputMark() const { return input_.Mark(); }
  bool TappedSince(Key k, const Form& in, uint64_t mark) const { return input_.TappedSince(k, in, mark); }

  // A message box with one OK button, shown modally. Tests set the hook to
  // see the message instead.
  void MessageBox(const std::string& text, const std::string& title);
  std::function<void(const std::string& text, const std::string& title)> messageBoxHook;

  // The window opens at this scale instead of the one its display calls
  // for (tests); 0 lets the display decide. Reset() clears it.
  int forcedScale = 0;
  // The program's one window, and the size it is made for: the largest main
  // screen, given before the first screen shows (a larger one makes it grow).
  Screen& GetScreen() { return screen_; }
  void SetScreenSize(int w, int h) { screen_.SetSize(w, h); }
  // The whole program fullscreen and back; every loaded form hears of it,
  // and so does the hook (the front end keeps the choice).
  void SetFullscreen(bool on);
  bool Fullscreen() const { return screen_.Fullscreen(); }
  std::function<void(bool)> fullscreenChanged;
  // Whether the keys and clicks go to this screen now (no modal screen over it).
  bool TakesInput(const Form& f) const {
    const Form* modal = TopModal();
    return !modal || modal == &f;
  }
  // Draws what changed on every screen shown and sends it to the window.
  void Paint();
  // The screens drawn now, bottom first (a main screen hides those below it).
  std::vector<Form*> Layers() const;
  // With QUARROW_TRACE=screens in the environment, a line on standard error
  // each time a screen is shown, moved or closed: its name and where it lies
  // in the window ("shown Options 240,180 592x548"). Set from the
  // environment at start; tests may set it.
  bool traceScreens = false;

  // Painting of windows can be left out in long headless runs; forms then
  // paint only when a test asks them to.
  bool paintWindows = true;
  // A closed window's last picture stays readable in its Canvas() (tests
  // look at it). The game has no use for that copy, which at scale 3 is as
  // large as the window, and turns it off.
  bool keepClosedPictures = true;

  // The hourglass or the arrow over the program's windows. Asked for before
  // any window of ours is on the screen, it is put up when the first one is.
  void SetWaitCursor(bool on);
  // A form has just been shown (and painted).
  void WindowShown();

  // Measurements: called after every timer tick with the time it was due
  // and the time it was delivered, in microseconds of the loop's clock.
  std::function<void(const Timer& t, int64_t dueUs, int64_t firedUs)> tickObserver;

 private:
  friend class Form;
  friend class Timer;
  App();
  ~App();
  void Start(std::unique_ptr<Form> f);
  void Retire(Form* f);
  void Register(Timer* t);
  void Unregister(Timer* t);
  void TimerEnabled(Timer* t);
  void Activated(Form* f) { active_ = f; }
  Form* TopModal() const;
  // After the active form went: the keyboard goes to the window below it.
  void FocusNext(Form* gone);
  // A form was shown (again): it goes on top of the screens of its kind.
  void Raise(Form& f);
  // The screens shown, their places or captions changed: the window is
  // composed anew at the next paint (placed anew, too, when relayout).
  void LayersChanged(bool relayout);
  void LayerGone(Form& f);
  void Trace(const char* what, const Form& f, const Rect* at) const;
  // Where an event of a script that names a form lies in the window.
  void ToWindow(const Event& e, int* x, int* y) const;

  // One turn of the loop; waits for the next event or due timer when it may.
  bool Turn(int64_t deadlineUs);  // true when it dispatched or ticked
  bool FireOneTimer();
  void Dispatch(const Event& e);
  Form* TargetOf(const Event& e);
  Form* ByWindow(uint32_t id) const;
  // The form an event from the window system or a script is meant for.
  Form* Named(const Event& e, uint32_t* window) const;
  void MouseDown(Form* f, int x, int y);  // x, y in the window's pixels
  void MouseUp(Form* f, int x, int y);
  void PaintAll();
  void Bury();
  // A new press of a game pad, handed to the window it went to like a key.
  void PadPressed(const Input::PadPress& p, Form* to);
  // The window a key, text or wheel event is addressed to, where the event
  // names it by form (a script) or by the window system's own id (X): the
  // SDL window id it stands for, or false when that window has gone.
  bool Address(const Event& e, Event& at) const;

  Clock* clock_;
  EventSource* events_;
  std::unique_ptr<SystemClock> systemClock_;
  std::unique_ptr<SdlEventSource> sdlEvents_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<std::unique_ptr<Form>> graveyard_;
  // The pointer asked for, and whether it still has to be put up.
  bool waitCursor_ = false;
  bool cursorDue_ = false;
  void PutUpCursor();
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
  Input input_;  // who each key press belongs to
  // The key-down just passed over was a repeat of a press that is not its
  // window's: the text it typed goes with it.
  bool dropText_ = false;
  Form* active_ = nullptr;
  Form* pressedIn_ = nullptr;  // the form the left button went down in
  int depth_ = 0;  // nested loops and handlers on the stack
  bool ended_ = false;
  bool stalled_ = false;
  bool quitting_ = false;
  Screen screen_;
  Form* sharedBy_ = nullptr;  // the form whose canvas is the window's picture
  uint64_t shownSeq_ = 0;
  bool layoutDue_ = true;
  bool titleDue_ = true;
  // What the trace said last of each screen drawn: its serial and place.
  std::vector<std::pair<uint64_t, Rect>> traced_;
  // The window's picture the layers were placed for.
  void* targetPixels_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
};

// The keyboard as one poller sees it, such as the game's input tick. A key
// counts when it was pressed in the poller's form and is held at the moment
// of the question, or was released since the poller's last moment: a press
// shorter than one period is not lost, and nothing pressed in another window
// (a modal one above, a window the poller's form was opened from) or before
// the moment began reaches the poller, held or tapped.
class KeyReader {
 public:
  explicit KeyReader(const Form& owner) : owner_(owner), mark_(App::Get().InputMark()) {}
  bool Held(Key k) const { return App::Get().KeyHeldIn(k, owner_) || App::Get().TappedSince(k, owner_, mark_); }
  // A new moment begins: what was pressed and released before no longer counts.
  void Restart() { mark_ = App::Get().InputMark(); }

 private:
  const Form& owner_;
  uint64_t mark_;
};

}  // namespace plat
