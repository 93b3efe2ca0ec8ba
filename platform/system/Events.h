// Input for the message loop. In the game the events come from SDL's queue;
// in tests from a script of timed events (tests/support/Script.h). The loop
// dispatches both the same way.
#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/Basics.h"
#include "platform/system/Clock.h"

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

}  // namespace plat
