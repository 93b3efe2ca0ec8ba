// The test script of timed events: the loop polls it as it polls SDL's queue.
#include "tests/support/Script.h"

#include <algorithm>

namespace plat {

// Times are stored in microseconds, and events are ordered by time and then by seq_. Because seq_
// only grows, events added for the same moment keep the order they were added in. For example,
// CtrlKey(100, k) stores its KeyDown and its KeyUp both at 100000 µs, and the KeyDown is polled
// first.
void Script::At(int64_t ms, Event e) {
  Timed t{ms * 1000, seq_++, std::move(e)};
  auto pos = std::upper_bound(events_.begin(), events_.end(), t,
                              [](const Timed& a, const Timed& b) { return a.us < b.us || (a.us == b.us && a.seq < b.seq); });
  events_.insert(pos, std::move(t));
}

// Both events fall on the same millisecond, and At's sequence order makes the press come before
// the release.
void Script::CtrlKey(int64_t ms, Key k) {
  KeyDown(ms, k, false, true);
  KeyUp(ms, k);
}

void Script::KeyDown(int64_t ms, Key k, bool alt, bool ctrl) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = k;
  e.alt = alt;
  e.ctrl = ctrl;
  At(ms, e);
}

void Script::KeyUp(int64_t ms, Key k) {
  Event e;
  e.type = Event::Type::KeyUp;
  e.key = k;
  At(ms, e);
}

void Script::Hold(Key k, int64_t fromMs, int64_t toMs) {
  KeyDown(fromMs, k);
  KeyUp(toMs, k);
}

// The first repeat comes delayMs after the press, and repeats stop strictly before toMs. With
// fromMs 0, toMs 600, delay 500 and every 40, repeats land at 500, 540 and 580 ms. If delayMs
// reaches past toMs, only the press and the release remain.
void Script::HoldRepeating(Key k, int64_t fromMs, int64_t toMs, int64_t delayMs, int64_t everyMs) {
  KeyDown(fromMs, k);
  // A step of zero or less is raised to 1 ms so that the loop still ends.
  for (int64_t t = fromMs + delayMs; t < toMs; t += std::max<int64_t>(1, everyMs)) {
    Event e;
    e.type = Event::Type::KeyDown;
    e.key = k;
    e.repeat = true;
    At(t, e);
  }
  KeyUp(toMs, k);
}

void Script::KeyDownIn(int64_t ms, const std::string& form, Key k) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = k;
  e.form = form;
  At(ms, e);
}

void Script::KeyUpIn(int64_t ms, const std::string& form, Key k) {
  Event e;
  e.type = Event::Type::KeyUp;
  e.key = k;
  e.form = form;
  At(ms, e);
}

void Script::HoldIn(const std::string& form, Key k, int64_t fromMs, int64_t toMs) {
  KeyDownIn(fromMs, form, k);
  KeyUpIn(toMs, form, k);
}

void Script::TypeIn(int64_t ms, const std::string& form, const std::string& text) {
  Event e;
  e.type = Event::Type::Text;
  e.text = text;
  e.form = form;
  At(ms, e);
}

void Script::Wheel(int64_t ms, const std::string& form, int x, int y, int amount) {
  Event e;
  e.type = Event::Type::MouseWheel;
  e.form = form;
  e.x = x;
  e.y = y;
  e.wheel = amount;
  At(ms, e);
}

void Script::Type(int64_t ms, const std::string& text) {
  Event e;
  e.type = Event::Type::Text;
  e.text = text;
  At(ms, e);
}

void Script::Click(int64_t ms, const std::string& form, const std::string& control, int index) {
  Event e;
  e.type = Event::Type::ClickControl;
  e.form = form;
  e.control = control;
  e.index = index;
  At(ms, e);
}

void Script::Close(int64_t ms, const std::string& form) {
  Event e;
  e.type = Event::Type::CloseForm;
  e.form = form;
  At(ms, e);
}

void Script::CloseWindow(int64_t ms) {
  Event e;
  e.type = Event::Type::WindowClose;
  At(ms, e);
}

void Script::Quit(int64_t ms) {
  Event e;
  e.type = Event::Type::Quit;
  At(ms, e);
}

void Script::MouseDown(int64_t ms, const std::string& form, int x, int y) {
  Event e;
  e.type = Event::Type::MouseDown;
  e.form = form;
  e.x = x;
  e.y = y;
  At(ms, e);
}

void Script::MouseMove(int64_t ms, const std::string& form, int x, int y) {
  Event e;
  e.type = Event::Type::MouseMotion;
  e.form = form;
  e.x = x;
  e.y = y;
  At(ms, e);
}

void Script::MouseUp(int64_t ms, const std::string& form, int x, int y) {
  Event e;
  e.type = Event::Type::MouseUp;
  e.form = form;
  e.x = x;
  e.y = y;
  At(ms, e);
}

void Script::MouseClick(int64_t ms, const std::string& form, int x, int y) {
  MouseDown(ms, form, x, y);
  MouseUp(ms, form, x, y);
}

void Script::PadAdded(int64_t ms, int32_t pad) {
  Event e;
  e.type = Event::Type::PadAdded;
  e.pad = pad;
  At(ms, e);
}

void Script::PadRemoved(int64_t ms, int32_t pad) {
  Event e;
  e.type = Event::Type::PadRemoved;
  e.pad = pad;
  At(ms, e);
}

void Script::PadButtonDown(int64_t ms, int32_t pad, PadButton b) {
  Event e;
  e.type = Event::Type::PadButtonDown;
  e.pad = pad;
  e.button = b;
  At(ms, e);
}

void Script::PadButtonUp(int64_t ms, int32_t pad, PadButton b) {
  Event e;
  e.type = Event::Type::PadButtonUp;
  e.pad = pad;
  e.button = b;
  At(ms, e);
}

void Script::PadHold(int32_t pad, PadButton b, int64_t fromMs, int64_t toMs) {
  PadButtonDown(fromMs, pad, b);
  PadButtonUp(toMs, pad, b);
}

void Script::PadAxisMotion(int64_t ms, int32_t pad, PadAxis a, int value) {
  Event e;
  e.type = Event::Type::PadAxisMotion;
  e.pad = pad;
  e.axis = a;
  e.value = value;
  At(ms, e);
}

// Hands out at most one event per call, and only once the manual clock has reached its time. Later
// events wait until Wait moves the clock. Erasing the front of the vector shifts all remaining
// events.
bool Script::Poll(Event& e) {
  if (events_.empty() || events_.front().us > clock_.NowUs()) return false;
  e = std::move(events_.front().e);
  events_.erase(events_.begin());
  return true;
}

void Script::Wait(int64_t deadlineUs) {
  // Moves the clock to whichever comes first, the deadline or the next scripted event, so the loop
  // never skips past an event. With no events and a kNever deadline, the clock stays where it is.
  int64_t next = events_.empty() ? deadlineUs : std::min(deadlineUs, events_.front().us);
  if (next != kNever) clock_.Set(next);
}

}  // namespace plat
