// The keys and game pad buttons the player plays with: one key and one
// button for each action of play, chosen on the Controls screen and kept in
// options.txt. Plain data and names, no window: the game window reads it,
// the screen changes it, the options file writes and reads it. The rules
// never see it (they ask for actions, and replays record actions).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Basics.h"

namespace quarrow {

enum class PlayAction { Up, Down, Left, Right, Swig, Help, Leave, Fullscreen };
inline constexpr int kPlayActions = 8;
inline constexpr PlayAction kAllActions[kPlayActions] = {PlayAction::Up,   PlayAction::Down, PlayAction::Left,
                                                         PlayAction::Right, PlayAction::Swig, PlayAction::Help,
                                                         PlayAction::Leave, PlayAction::Fullscreen};

// A key of the keyboard, with Alt held (only fullscreen's may need Alt).
struct KeyChord {
  plat::Key key = plat::Key::None;
  bool alt = false;
  bool operator==(const KeyChord&) const = default;
};

struct KeyBindings {
  KeyBindings();  // the game's own keys
  KeyChord& Key(PlayAction a) { return keys[static_cast<size_t>(a)]; }
  const KeyChord& Key(PlayAction a) const { return keys[static_cast<size_t>(a)]; }
  // A pad's own key (Key::PadSouth ...), or Key::None for no button.
  plat::Key& Pad(PlayAction a) { return pads[static_cast<size_t>(a)]; }
  plat::Key Pad(PlayAction a) const { return pads[static_cast<size_t>(a)]; }
  bool operator==(const KeyBindings&) const = default;

  std::array<KeyChord, kPlayActions> keys;
  std::array<plat::Key, kPlayActions> pads;
};

// The bindings in use; the defaults until options.txt is read.
KeyBindings& Bindings();
const KeyBindings& DefaultBindings();

// What the Controls screen calls an action ("Walk up", "Swig of ale" ...).
const char* ActionName(PlayAction a);
// Its name in options.txt: key-NAME=..., pad-NAME=...
const char* ActionToken(PlayAction a);

// How the screens name a key ("W", "Space", "Esc", "Alt+Enter", "Left Shift")
// and a pad's button ("South", "D-pad up", "L shoulder"; "none").
std::string KeyName(KeyChord k);
std::string KeyName(plat::Key k);
std::string PadName(plat::Key pad);
// Whether a key of the keyboard, or a pad's key, can be chosen for play
// (Esc cannot be pressed for one: it cancels the choice; the stick's ways
// always walk and are no button).
bool KeyBindable(plat::Key k);
bool PadBindable(plat::Key pad);

// A modifier is a key of its own and a part of a chord at once: a walk on
// Left Alt would walk at every Alt+Enter, and help on it would open at every
// one. So a bare Alt key is refused while an action is done with Alt held,
// and a chord with Alt while an action is a bare Alt key. The action that
// stands in the way of giving `a` the key, if any.
std::optional<PlayAction> ModifierUser(const KeyBindings& b, KeyChord k, PlayAction a);

// The action other than `except` that uses the key or the button now.
std::optional<PlayAction> KeyUser(const KeyBindings& b, KeyChord k, PlayAction except);
std::optional<PlayAction> PadUser(const KeyBindings& b, plat::Key pad, PlayAction except);
// Gives the action the key (or button). An action that had it before gets
// the one `a` had, so that no two actions share one and none is left
// without its key.
void SetKey(KeyBindings& b, PlayAction a, KeyChord k);
void SetPad(KeyBindings& b, PlayAction a, plat::Key pad);

// options.txt: one line name=value for each key and button that is not the
// game's own (so a file of the defaults has none), lines ended by CR LF.
std::string BindingsText(const KeyBindings& b);
// One line of the file. True when the name is one of ours; a value that
// cannot be read leaves that action as it was (the default, on a fresh read).
bool ApplyBindingLine(KeyBindings& b, std::string_view name, std::string_view value);
// After the lines: an action whose key (or button) an earlier one has
// already taken gets its own default back, so that a file edited by hand
// cannot make one press do two things; so does a bare Alt key beside a
// chord with Alt (see ModifierUser).
void SettleBindings(KeyBindings& b);

}  // namespace quarrow
