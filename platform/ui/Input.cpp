// The account of key presses: which window each belongs to, which are held,
// used up or tapped, and the game pads standing in for keys.
#include "platform/ui/Input.h"

#include "platform/ui/Form.h"

namespace plat {

namespace {
// Each face button, d-pad direction, Start, Back, shoulder and stick click gets its own pad key;
// any other button gives None, which PadButton then ignores.
Key KeyOf(PadButton b) {
  switch (b) {
    case PadButton::DpadUp: return Key::PadUp;
    case PadButton::DpadDown: return Key::PadDown;
    case PadButton::DpadLeft: return Key::PadLeft;
    case PadButton::DpadRight: return Key::PadRight;
    case PadButton::South: return Key::PadSouth;
    case PadButton::East: return Key::PadEast;
    case PadButton::West: return Key::PadWest;
    case PadButton::North: return Key::PadNorth;
    case PadButton::Start: return Key::PadStart;
    case PadButton::Back: return Key::PadBack;
    case PadButton::LeftShoulder: return Key::PadLeftShoulder;
    case PadButton::RightShoulder: return Key::PadRightShoulder;
    case PadButton::LeftStick: return Key::PadLeftStick;
    case PadButton::RightStick: return Key::PadRightStick;
    default: return Key::None;
  }
}

// A stick counts as pushed past about half way and as let go below about a
// third, so that a thumb resting near the edge does not flicker the key.
int StickDirection(int value, int was) {
  // The second test keeps a direction only while it was already held. From was 0, a value of 12000
  // gives 0. From was 1, the same 12000 keeps 1. A value of -16000 gives -1 from any state.
  constexpr int kPush = 16000, kLetGo = 11000;
  if (value <= -kPush || (was < 0 && value <= -kLetGo)) return -1;
  if (value >= kPush || (was > 0 && value >= kLetGo)) return 1;
  return 0;
}
}  // namespace

// D-pad and stick directions both stand for the arrows. West, North, Back, the shoulders and the
// stick clicks stand for nothing.
Key Input::StandIn(Key pad) {
  switch (pad) {
    case Key::PadUp:
    case Key::StickUp: return Key::Up;
    case Key::PadDown:
    case Key::StickDown: return Key::Down;
    case Key::PadLeft:
    case Key::StickLeft: return Key::Left;
    case Key::PadRight:
    case Key::StickRight: return Key::Right;
    case Key::PadSouth: return Key::Space;
    case Key::PadEast: return Key::Escape;
    case Key::PadStart: return Key::F1;
    default: return Key::None;
  }
}

bool Input::Holds(Key k) const {
  if (keyboard_.count(k)) return true;
  // Keyboard keys end the search here; only pad keys go on to look through the pads, where any one
  // pad holding the key is enough.
  if (!IsPadKey(k)) return false;
  for (const auto& [id, pad] : pads_) {
    if (pad.buttons.count(k)) return true;
    // Stick keys are never in a pad's button set; they are read from the sign of the stored
    // direction.
    if ((k == Key::StickLeft && pad.stickX < 0) || (k == Key::StickRight && pad.stickX > 0) ||
        (k == Key::StickUp && pad.stickY < 0) || (k == Key::StickDown && pad.stickY > 0))
      return true;
  }
  return false;
}

bool Input::HeldIn(Key k, const Form& f) const { return Held(k) && PressedIn(k, &f); }

bool Input::PressedIn(Key k, const Form* f) const {
  if (!f || !Holds(k)) return false;
  auto it = presses_.find(k);
  // The last press must still be down and tagged with f's serial; a press made with no window
  // carries 0.
  return it != presses_.end() && it->second.up == 0 && it->second.form == f->Serial();
}

bool Input::TappedSince(Key k, const Form& in, uint64_t mark) const {
  // Example: with mark 5, a press that went down at 6 and up at 7 counts. One that went down at 5
  // does not, nor one that is still down (up 0).
  auto it = presses_.find(k);
  return it != presses_.end() && it->second.up != 0 && it->second.down > mark && !it->second.spent &&
         it->second.form == in.Serial();
}

void Input::Spend(Key k) {
  // spent_ is emptied on release, but the press record stays spent, so the finished press never
  // counts as a tap. The next press writes a fresh record.
  spent_.insert(k);
  presses_[k].spent = true;
}

// The hold is compared across all sources, so a second source taking a key already held starts no
// press. Only the last source letting go records the release.
bool Input::Changed(Key k, bool wasHeld, const Form* to) {
  const bool now = Holds(k);
  if (now && !wasHeld) {
    // A key held by the keyboard and a pad at once is one press, the first.
    presses_[k] = Press{++seq_, 0, to ? to->Serial() : 0};
    return true;
  }
  if (!now && wasHeld) {
    // A release gets the next count, so TappedSince can order it against a reader's mark.
    presses_[k].up = ++seq_;
    spent_.erase(k);
  }
  return false;
}

void Input::KeyDown(Key k, const Form* to) {
  // The hold is read before the change, so Changed sees the transition.
  const bool was = Holds(k);
  keyboard_.insert(k);
  Changed(k, was, to);
}

void Input::KeyUp(Key k) {
  const bool was = Holds(k);
  keyboard_.erase(k);
  Changed(k, was, nullptr);
}

// Indexing creates an empty pad entry.
void Input::PadAdded(int32_t pad) { pads_[pad]; }

void Input::PadGone(int32_t pad) {
  // This relies on the pad keys being contiguous from PadSouth to StickRight. Each hold is read
  // before the pad is erased, so every key only it held gets a release.
  constexpr int first = static_cast<int>(Key::PadSouth), last = static_cast<int>(Key::StickRight);
  bool was[last - first + 1];
  for (int i = first; i <= last; ++i) was[i - first] = Holds(static_cast<Key>(i));
  pads_.erase(pad);
  for (int i = first; i <= last; ++i) Changed(static_cast<Key>(i), was[i - first], nullptr);
}

std::vector<Input::PadPress> Input::PadButton(int32_t pad, plat::PadButton b, bool down, const Form* to) {
  const Key k = KeyOf(b);
  if (k == Key::None) return {};
  // Indexing pads_ below would otherwise bring the missing pad back.
  if (!down && !pads_.count(pad)) return {};  // a pad already pulled out
  const bool was = Holds(k);
  auto& buttons = pads_[pad].buttons;
  if (down) buttons.insert(k);
  else buttons.erase(k);
  // Only a new press is handed on; releases, and presses by a second source, return nothing.
  if (!Changed(k, was, to)) return {};
  return {PadPress{StandIn(k), b == plat::PadButton::Start ? Key::Enter : Key::None, k}};
}

std::vector<Input::PadPress> Input::PadAxis(int32_t pad, plat::PadAxis a, int value, const Form* to) {
  if (a == plat::PadAxis::Other) return {};
  // Any axis but LeftX and Other drives the vertical keys.
  const bool horizontal = a == plat::PadAxis::LeftX;
  const Key minus = horizontal ? Key::StickLeft : Key::StickUp, plus = horizontal ? Key::StickRight : Key::StickDown;
  const bool wasMinus = Holds(minus), wasPlus = Holds(plus);
  Pad& p = pads_[pad];
  int& dir = horizontal ? p.stickX : p.stickY;
  // The old direction is passed in, which gives the hold its hysteresis.
  dir = StickDirection(value, dir);
  std::vector<PadPress> pressed;
  // Both directions are checked, so a swing from -1 to 1 releases one key and presses the other in
  // a single call.
  if (Changed(minus, wasMinus, to)) pressed.push_back(PadPress{StandIn(minus), Key::None, minus});
  if (Changed(plus, wasPlus, to)) pressed.push_back(PadPress{StandIn(plus), Key::None, plus});
  return pressed;
}

void Input::Clear() {
  // seq_ is kept, so marks taken earlier stay comparable.
  keyboard_.clear();
  pads_.clear();
  presses_.clear();
  spent_.clear();
}

}  // namespace plat
