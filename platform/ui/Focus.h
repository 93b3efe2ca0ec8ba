// Working a form without a mouse. A form lists the controls that can take
// the focus in the order the player meets them on the screen, and says what
// its way out is; the arrows, Tab and Shift+Tab then move the focus, Enter
// and Space press the focused control, Esc takes the way out. A game pad's
// d-pad, south, east and Start buttons arrive here as those keys.
//
// The focused control gets a frame drawn round it, painted by its form with
// the controls, at the form's scale.
#pragma once
#include <functional>
#include <vector>

#include "platform/Basics.h"

namespace plat {

class Control;
class Form;
class Surface;

class FocusOrder {
 public:
  // One place the focus can rest. Several controls can share one place (an
  // on/off pair): the frame goes round all of them.
  struct Stop {
    std::vector<Control*> controls;
    // Enter, Space: unset presses the first control as a click would.
    std::function<void()> press;
    // Left (-1) and Right (+1) change the value here; unset, they move the
    // focus like Up and Down.
    std::function<void(int)> side;
  };

  Stop& Add(Control& c);
  Stop& Add(Stop s);
  bool Empty() const { return stops_.empty(); }
  // The stop a control belongs to, or null.
  const Stop* StopOf(const Control* c) const;
  // The first control of the first stop that can be seen.
  Control* First() const;

  // Esc: the screen's way out. Unset, Esc is left to the form.
  std::function<void()> onEscape;
  // Takes Up, Down, Page Up, Page Down, Home and End whatever has the focus
  // (a list that scrolls on a screen whose only stop is its close button).
  Control* scroller = nullptr;

  // A key for the form; true when it was used here. Held keys repeat the
  // moves of the focus, never a press.
  bool Key(Form& form, plat::Key k, bool repeat);

  // Where the frame of a control's stop lies, in client pixels (empty when
  // the control has no stop or cannot be seen).
  Rect Highlight(const Form& form, const Control* focus) const;
  // Whether the frame draws on any pixel of r: not when r lies in the hole
  // it goes round.
  bool HighlightMeets(const Form& form, const Control* focus, const Rect& r) const;
  // Draws the frame on a canvas painted at the given scale.
  void PaintHighlight(const Form& form, const Control* focus, Surface& canvas, int scale) const;

 private:
  int IndexOf(const Control* c) const;
  bool Seen(const Stop& s) const;
  Control* Step(const Control* from, int step) const;
  std::vector<Stop> stops_;
};

}  // namespace plat
