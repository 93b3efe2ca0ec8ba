// Input for the message loop. In the game the events come from SDL's queue;
// in tests from a script of timed events (click this control, hold this key).
// The loop dispatches both the same way.
#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/Basics.h"
#include "platform/Clock.h"

namespace plat {

struct Event {
  enum class Type {
    None,
    Quit,
    KeyDown,
    KeyUp,
    Text,
    MouseDown,
    MouseUp,
    MouseWheel,
    MouseMotion,  // only while the left button is held: a drag
    WindowClose,  // the window's close box
    WindowExposed,
    // Game pads: plugged in, pulled out, a button, a stick moved.
    PadAdded,
    PadRemoved,
    PadButtonDown,
    PadButtonUp,
    PadAxisMotion,
    // Script-only: resolved by the loop against the forms loaded at that moment.
    ClickControl,
    CloseForm,
  };
  Type type = Type::None;
  uint32_t window = 0;  // a screen's id (Form::WindowId); 0 = the screen on top
  Key key = Key::None;
  bool repeat = false;
  bool alt = false;
  bool ctrl = false;
  std::string text;
  int x = 0, y = 0;  // mouse position in the window, in the window's pixels
  int wheel = 0;
  // Game pads: which one (its id while plugged in), what, and how far.
  int32_t pad = 0;
  PadButton button = PadButton::None;
  PadAxis axis = PadAxis::Other;
  int value = 0;  // stick position, -32768 to 32767
  // ClickControl / CloseForm targets; for the mouse, the keys and text, the
  // screen the event was meant for (its position in the screen's own pixels).
  std::string form;
  std::string control;
  int index = -1;
};

inline constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

class EventSource {
 public:
  virtual ~EventSource() = default;
  // The next event that is due at the clock's present time, if any.
  virtual bool Poll(Event& e) = 0;
  // Wait until deadlineUs or until an event may be pending, whichever is first.
  virtual void Wait(int64_t deadlineUs) = 0;
  // Whether this source can ever deliver another event (a script can run out).
  virtual bool Exhausted() const { return false; }
};

// SDL's event queue, waiting on the performance counter.
class SdlEventSource : public EventSource {
 public:
  explicit SdlEventSource(Clock& clock) : clock_(clock) {}
  bool Poll(Event& e) override;
  void Wait(int64_t deadlineUs) override;

 private:
  Clock& clock_;
};

// A script of timed events over a manual clock: tests say what happens when.
class Script : public EventSource {
 public:
  explicit Script(ManualClock& clock) : clock_(clock) {}

  void At(int64_t ms, Event e);
  void KeyDown(int64_t ms, Key k, bool alt = false, bool ctrl = false);
  // Ctrl held with the key: pressed and let go at once.
  void CtrlKey(int64_t ms, Key k);
  void KeyUp(int64_t ms, Key k);
  void Hold(Key k, int64_t fromMs, int64_t toMs);
  void Type(int64_t ms, const std::string& text);
  // Keys, text and the wheel meant for the form's screen: they reach it only
  // while it is the one that takes them (no modal screen over it).
  void KeyDownIn(int64_t ms, const std::string& form, Key k);
  void KeyUpIn(int64_t ms, const std::string& form, Key k);
  void HoldIn(const std::string& form, Key k, int64_t fromMs, int64_t toMs);
  void TypeIn(int64_t ms, const std::string& form, const std::string& text);
  void Wheel(int64_t ms, const std::string& form, int x, int y, int amount);
  void Click(int64_t ms, const std::string& form, const std::string& control, int index = -1);
  void Close(int64_t ms, const std::string& form);
  // The window's close box, whichever screen is on top.
  void CloseWindow(int64_t ms);
  // A quit from the desktop (a stop signal, the session ending).
  void Quit(int64_t ms);
  // The left button pressed or released at (x, y) of the form's screen, in
  // window pixels from the screen's top left corner (what a player's mouse
  // gives, on a scaled or fullscreen window too). A click is a press and a
  // release on one control.
  void MouseDown(int64_t ms, const std::string& form, int x, int y);
  // The mouse moved to (x, y) with the left button held (a drag).
  void MouseMove(int64_t ms, const std::string& form, int x, int y);
  void MouseUp(int64_t ms, const std::string& form, int x, int y);
  void MouseClick(int64_t ms, const std::string& form, int x, int y);
  // A game pad, driven like the keys.
  void PadAdded(int64_t ms, int32_t pad);
  void PadRemoved(int64_t ms, int32_t pad);
  void PadButtonDown(int64_t ms, int32_t pad, PadButton b);
  void PadButtonUp(int64_t ms, int32_t pad, PadButton b);
  void PadHold(int32_t pad, PadButton b, int64_t fromMs, int64_t toMs);
  void PadAxisMotion(int64_t ms, int32_t pad, PadAxis a, int value);

  bool Poll(Event& e) override;
  void Wait(int64_t deadlineUs) override;
  bool Exhausted() const override { return events_.empty(); }
  size_t Pending() const { return events_.size(); }

 private:
  struct Timed {
    int64_t us;
    uint64_t seq;
    Event e;
  };
  ManualClock& clock_;
  std::vector<Timed> events_;  // kept sorted by (us, seq)
  uint64_t seq_ = 0;
};

}  // namespace plat
