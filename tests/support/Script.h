// A script of timed events over a manual clock: tests say what happens when.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Basics.h"
#include "platform/system/Clock.h"
#include "platform/system/Events.h"

namespace plat {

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
  // Held as a keyboard holds a key: repeated every everyMs from delayMs
  // after the press until it is let go.
  void HoldRepeating(Key k, int64_t fromMs, int64_t toMs, int64_t delayMs = 500, int64_t everyMs = 40);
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
