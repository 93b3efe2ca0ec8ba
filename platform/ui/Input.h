// Who owns each key press. A key goes down in one window, the one the message
// loop sent it to, and is that window's until it is let go: only there does it
// count as held, do its repeats arrive and does a quick tap count. A press
// sent to a window under a modal one belongs to no window at all, so nothing
// pressed while a modal window is open ever acts in the window below, then
// or after it closes. A game pad's buttons and the ways of its left stick are
// keys of their own here (Key::PadSouth, Key::StickLeft ...) under the same
// rule, so that play can tell a pad's button from the keyboard's key the
// player chose; a window is sent the key a button stands for. The message
// loop decides where each event goes; this only keeps the account.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/Basics.h"

namespace plat {

class Form;

class Input {
 public:
  // A key of the keyboard went down (not a repeat) in the window `to`; null
  // when no window may take it.
  void KeyDown(Key k, const Form* to);
  void KeyUp(Key k);

  // A new press made by a game pad, which the loop hands to the window it
  // went to like a key: `pad` is the pad's own key it holds; `key` the key
  // it stands for (the d-pad and stick: the arrows; south: Space; east: Esc;
  // Start: F1), None for a button that stands for none; `onScreen`, when
  // not None, the key it stands for on a screen worked by its focus order
  // (Start is the help key in play and Enter there).
  struct PadPress {
    Key key = Key::None;
    Key onScreen = Key::None;
    Key pad = Key::None;
  };
  void PadAdded(int32_t pad);
  // Whatever it held is let go, as if each button had come up.
  void PadGone(int32_t pad);
  // A button went down or up, or the left stick moved; a new press belongs
  // to `to`, which is also where the loop hands it.
  std::vector<PadPress> PadButton(int32_t pad, plat::PadButton b, bool down, const Form* to);
  std::vector<PadPress> PadAxis(int32_t pad, plat::PadAxis a, int value, const Form* to);
  size_t PadCount() const { return pads_.size(); }

  // The window the press went to used it (Space on a close button, Esc on a
  // question): it is not held for anyone, nor a tap, until it is let go.
  void Spend(Key k);

  // The key a pad's own key stands for in the windows (None for none).
  static Key StandIn(Key pad);

  // Held now by the keyboard or a pad, whoever pressed it.
  bool Holds(Key k) const;
  // Held now and not used up by the window it went to.
  bool Held(Key k) const { return !spent_.count(k) && Holds(k); }
  // Held now, pressed in that window and not used up there.
  bool HeldIn(Key k, const Form& f) const;
  // Whether k is down and went down in f: its repeats are f's.
  bool PressedIn(Key k, const Form* f) const;
  // Counts the presses and releases; a reader remembers where it stood.
  uint64_t Mark() const { return seq_; }
  // Whether k was pressed in `in` after the mark and let go since.
  bool TappedSince(Key k, const Form& in, uint64_t mark) const;

  // Forgets every key and pad (tests start afresh).
  void Clear();

 private:
  struct Pad {
    std::set<Key> buttons;       // the pad keys its buttons hold
    int stickX = 0, stickY = 0;  // -1, 0 or 1 each way
  };
  // The last press of each key: when, and for which window (by serial
  // number, as the window may be gone; 0 for none); let go when up is not 0;
  // spent when that window used it.
  struct Press {
    uint64_t down = 0, up = 0;
    uint64_t form = 0;
    bool spent = false;
  };
  // After a source took or let go of k. Returns whether this made a new press.
  bool Changed(Key k, bool wasHeld, const Form* to);

  std::set<Key> keyboard_;
  std::map<int32_t, Pad> pads_;
  std::map<Key, Press> presses_;
  std::set<Key> spent_;  // pressed and used by a window, not yet let go
  uint64_t seq_ = 0;
};

}  // namespace plat
