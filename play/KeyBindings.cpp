// The player's keys and pad buttons: defaults, names, choosing, and the lines
// of options.txt that keep them.
#include "play/KeyBindings.h"

namespace quarrow {

using plat::Key;

namespace {

// A row of the tables below: the key it stands for, the spelling kept in options.txt, and the
// spelling shown on the screens. Rows are looked up by key to name a key, and by token to read the
// file.
struct Named {
  Key key;
  const char* token;  // in options.txt
  const char* name;   // on the screens
};

// Every key a player may play with. The file's names never change; the
// screens' may.
constexpr Named kKeys[] = {
    {Key::Up, "Up", "Up"}, {Key::Down, "Down", "Down"}, {Key::Left, "Left", "Left"}, {Key::Right, "Right", "Right"},
    {Key::Space, "Space", "Space"}, {Key::Enter, "Enter", "Enter"}, {Key::Escape, "Esc", "Esc"},
    {Key::Tab, "Tab", "Tab"}, {Key::Backspace, "Backspace", "Backspace"}, {Key::Delete, "Delete", "Delete"},
    {Key::Insert, "Insert", "Insert"}, {Key::Home, "Home", "Home"}, {Key::End, "End", "End"},
    {Key::PageUp, "PageUp", "Page Up"}, {Key::PageDown, "PageDown", "Page Down"}, {Key::Pause, "Pause", "Pause"},
    {Key::F1, "F1", "F1"}, {Key::F2, "F2", "F2"}, {Key::F3, "F3", "F3"}, {Key::F4, "F4", "F4"},
    {Key::F5, "F5", "F5"}, {Key::F6, "F6", "F6"}, {Key::F7, "F7", "F7"}, {Key::F8, "F8", "F8"},
    {Key::F9, "F9", "F9"}, {Key::F10, "F10", "F10"}, {Key::F11, "F11", "F11"}, {Key::F12, "F12", "F12"},
    {Key::A, "A", "A"}, {Key::B, "B", "B"}, {Key::C, "C", "C"}, {Key::D, "D", "D"}, {Key::E, "E", "E"},
    {Key::F, "F", "F"}, {Key::G, "G", "G"}, {Key::H, "H", "H"}, {Key::I, "I", "I"}, {Key::J, "J", "J"},
    {Key::K, "K", "K"}, {Key::L, "L", "L"}, {Key::M, "M", "M"}, {Key::N, "N", "N"}, {Key::O, "O", "O"},
    {Key::P, "P", "P"}, {Key::Q, "Q", "Q"}, {Key::R, "R", "R"}, {Key::S, "S", "S"}, {Key::T, "T", "T"},
    {Key::U, "U", "U"}, {Key::V, "V", "V"}, {Key::W, "W", "W"}, {Key::X, "X", "X"}, {Key::Y, "Y", "Y"},
    {Key::Z, "Z", "Z"}, {Key::Num0, "0", "0"}, {Key::Num1, "1", "1"}, {Key::Num2, "2", "2"},
    {Key::Num3, "3", "3"}, {Key::Num4, "4", "4"}, {Key::Num5, "5", "5"}, {Key::Num6, "6", "6"},
    {Key::Num7, "7", "7"}, {Key::Num8, "8", "8"}, {Key::Num9, "9", "9"}, {Key::Kp0, "Keypad0", "Keypad 0"},
    {Key::Kp1, "Keypad1", "Keypad 1"}, {Key::Kp2, "Keypad2", "Keypad 2"}, {Key::Kp3, "Keypad3", "Keypad 3"},
    {Key::Kp4, "Keypad4", "Keypad 4"}, {Key::Kp5, "Keypad5", "Keypad 5"}, {Key::Kp6, "Keypad6", "Keypad 6"},
    {Key::Kp7, "Keypad7", "Keypad 7"}, {Key::Kp8, "Keypad8", "Keypad 8"}, {Key::Kp9, "Keypad9", "Keypad 9"},
    {Key::Plus, "Plus", "+"}, {Key::Minus, "Minus", "-"}, {Key::Comma, "Comma", ","},
    {Key::Period, "Period", "."}, {Key::Slash, "Slash", "/"}, {Key::Semicolon, "Semicolon", ";"},
    {Key::Quote, "Quote", "'"}, {Key::LeftBracket, "LeftBracket", "["}, {Key::RightBracket, "RightBracket", "]"},
    {Key::Backslash, "Backslash", "\\"}, {Key::Backquote, "Backquote", "`"},
    {Key::LeftShift, "LeftShift", "Left Shift"}, {Key::RightShift, "RightShift", "Right Shift"},
    {Key::LeftCtrl, "LeftCtrl", "Left Ctrl"}, {Key::RightCtrl, "RightCtrl", "Right Ctrl"},
    {Key::LeftAlt, "LeftAlt", "Left Alt"}, {Key::RightAlt, "RightAlt", "Right Alt"},
};

// Pad buttons are looked up the same way. Key::None has its own row, so "no button" can be shown
// ("none") and written ("None"), though PadBindable refuses it.
constexpr Named kPads[] = {
    {Key::PadUp, "DpadUp", "D-pad up"},       {Key::PadDown, "DpadDown", "D-pad down"},
    {Key::PadLeft, "DpadLeft", "D-pad left"}, {Key::PadRight, "DpadRight", "D-pad right"},
    {Key::PadSouth, "South", "South"},        {Key::PadEast, "East", "East"},
    {Key::PadWest, "West", "West"},           {Key::PadNorth, "North", "North"},
    {Key::PadStart, "Start", "Start"},        {Key::PadBack, "Back", "Back"},
    {Key::PadLeftShoulder, "LeftShoulder", "L shoulder"},
    {Key::PadRightShoulder, "RightShoulder", "R shoulder"},
    {Key::PadLeftStick, "LeftStick", "L stick press"},
    {Key::PadRightStick, "RightStick", "R stick press"},
    {Key::None, "None", "none"},
};

// A linear search through the fixed table. The first row with the key wins, and nullptr means none
// has it; callers turn that into "?" or leave the line out.
template <size_t N>
const Named* ByKey(const Named (&table)[N], Key k) {
  for (const Named& n : table)
    if (n.key == k) return &n;
  return nullptr;
}

// Tokens are matched exactly and case-sensitively, so "up" does not find the row for "Up".
template <size_t N>
const Named* ByToken(const Named (&table)[N], std::string_view token) {
  for (const Named& n : table)
    if (token == n.token) return &n;
  return nullptr;
}

// The prefix of a chord with Alt, both on the screens and in options.txt, as in "Alt+Enter".
constexpr std::string_view kAlt = "Alt+";

// Indexes the arrays kept in PlayAction's order: names, tokens, keys and pads.
size_t At(PlayAction a) { return static_cast<size_t>(a); }

}  // namespace

// Defaults in action order: the arrows walk, Space swigs, F1 is help, Esc leaves, and Alt+Enter is
// fullscreen. The pad gives the d-pad, South, Start and East, and fullscreen has no button.
KeyBindings::KeyBindings()
    : keys{KeyChord{Key::Up},  KeyChord{Key::Down},   KeyChord{Key::Left},  KeyChord{Key::Right},
           KeyChord{Key::Space}, KeyChord{Key::F1}, KeyChord{Key::Escape}, KeyChord{Key::Enter, true}},
      pads{Key::PadUp, Key::PadDown, Key::PadLeft, Key::PadRight, Key::PadSouth, Key::PadStart, Key::PadEast,
           Key::None} {}

// One shared set, built from the defaults on the first call and changed in place afterwards.
KeyBindings& Bindings() {
  static KeyBindings b;
  return b;
}

// A separate constant copy, so comparisons with the defaults hold after Bindings() has been
// changed.
const KeyBindings& DefaultBindings() {
  static const KeyBindings b;
  return b;
}

const char* ActionName(PlayAction a) {
  static const char* const names[kPlayActions] = {"Walk up",        "Walk down",      "Walk left",
                                                  "Walk right",     "Swig of ale",    "Help and pause",
                                                  "Leave the game", "Fullscreen"};
  return names[At(a)];
}

// The words that follow key- or pad- in options.txt, in PlayAction's order.
const char* ActionToken(PlayAction a) {
  static const char* const tokens[kPlayActions] = {"up", "down", "left", "right", "swig", "help", "leave", "fullscreen"};
  return tokens[At(a)];
}

std::string KeyName(Key k) {
  const Named* n = ByKey(kKeys, k);
  return n ? n->name : "?";
}

// For example, KeyChord{Key::Enter, true} gives "Alt+" followed by "Enter", which is "Alt+Enter".
std::string KeyName(KeyChord k) { return (k.alt ? std::string(kAlt) : std::string()) + KeyName(k.key); }

std::string PadName(Key pad) {
  const Named* n = ByKey(kPads, pad);
  return n ? n->name : "?";
}

// Esc has a row in kKeys, so it can be named and read from the file, but it is refused here.
bool KeyBindable(Key k) { return k != Key::Escape && ByKey(kKeys, k) != nullptr; }

bool PadBindable(Key pad) { return pad != Key::None && ByKey(kPads, pad) != nullptr; }

namespace {
bool IsAlt(Key k) { return k == Key::LeftAlt || k == Key::RightAlt; }
}  // namespace

// Only a bare Alt key, or a chord with Alt set, can clash. The first other action in kAllActions
// order that clashes is returned. With the defaults, giving Up the bare Left Alt finds Fullscreen,
// because of Alt+Enter.
std::optional<PlayAction> ModifierUser(const KeyBindings& b, KeyChord k, PlayAction a) {
  if (!IsAlt(k.key) && !k.alt) return std::nullopt;
  for (PlayAction x : kAllActions) {
    if (x == a) continue;
    const KeyChord& theirs = b.Key(x);
    if ((IsAlt(k.key) && !k.alt && theirs.alt) || (k.alt && IsAlt(theirs.key) && !theirs.alt)) return x;
  }
  return std::nullopt;
}

// Compares whole chords, so Enter and Alt+Enter count as different keys.
std::optional<PlayAction> KeyUser(const KeyBindings& b, KeyChord k, PlayAction except) {
  for (PlayAction a : kAllActions)
    if (a != except && b.Key(a) == k) return a;
  return std::nullopt;
}

// None is never reported as in use, so several actions may have no button.
std::optional<PlayAction> PadUser(const KeyBindings& b, Key pad, PlayAction except) {
  if (pad == Key::None) return std::nullopt;
  for (PlayAction a : kAllActions)
    if (a != except && b.Pad(a) == pad) return a;
  return std::nullopt;
}

// A swap: the action that held k takes the chord `a` had. With the defaults, giving Up the Space
// key hands Swig the Up arrow.
void SetKey(KeyBindings& b, PlayAction a, KeyChord k) {
  // Only fullscreen is done with Alt held; the others are keys held in play.
  if (a != PlayAction::Fullscreen) k.alt = false;
  if (auto other = KeyUser(b, k, a)) {
    KeyChord given = b.Key(a);
    // The handed-over chord keeps Alt only if it goes to fullscreen. Giving fullscreen F1 hands
    // help a plain Enter, not Alt+Enter.
    if (*other != PlayAction::Fullscreen) given.alt = false;
    b.Key(*other) = given;
  }
  b.Key(a) = k;
}

// The same swap for buttons. Giving None never swaps, because PadUser ignores None.
void SetPad(KeyBindings& b, PlayAction a, Key pad) {
  if (auto other = PadUser(b, pad, a)) b.Pad(*other) = b.Pad(a);
  b.Pad(a) = pad;
}

// For each action in order, writes its key line and then its pad line, only where these differ
// from the defaults. For example, swig on X gives "key-swig=X\r\n". A key missing from the tables
// is not written, so it reads back as the default.
std::string BindingsText(const KeyBindings& b) {
  const KeyBindings& d = DefaultBindings();
  std::string text;
  for (PlayAction a : kAllActions) {
    if (b.Key(a) != d.Key(a)) {
      const Named* n = ByKey(kKeys, b.Key(a).key);
      if (n) text += std::string("key-") + ActionToken(a) + "=" + (b.Key(a).alt ? std::string(kAlt) : "") + n->token + "\r\n";
    }
    if (b.Pad(a) != d.Pad(a)) {
      const Named* n = ByKey(kPads, b.Pad(a));
      if (n) text += std::string("pad-") + ActionToken(a) + "=" + n->token + "\r\n";
    }
  }
  return text;
}

// The four-character prefix is dropped and the rest is matched against the tokens. A known name
// whose value cannot be read still returns true.
bool ApplyBindingLine(KeyBindings& b, std::string_view name, std::string_view value) {
  const bool key = name.starts_with("key-"), pad = name.starts_with("pad-");
  if (!key && !pad) return false;
  name.remove_prefix(4);
  for (PlayAction a : kAllActions) {
    if (name != ActionToken(a)) continue;
    if (pad) {
      if (const Named* n = ByToken(kPads, value)) b.Pad(a) = n->key;
      return true;
    }
    KeyChord k;
    // "Alt+" is stripped only for fullscreen. For any other action, "Alt+Enter" is looked up
    // whole, matches no row, and the key is left as it was.
    if (value.starts_with(kAlt) && a == PlayAction::Fullscreen) {
      k.alt = true;
      value.remove_prefix(kAlt.size());
    }
    // Esc is written for leave alone, where it is the default; read for any.
    if (const Named* n = ByToken(kKeys, value)) {
      // The whole chord is replaced, so a fullscreen line without "Alt+" clears Alt.
      k.key = n->key;
      b.Key(a) = k;
    }
    return true;
  }
  return false;
}

void SettleBindings(KeyBindings& b) {
  const KeyBindings& d = DefaultBindings();
  // Each round puts one action that is not at its default back to it; the
  // defaults never clash, so this ends within one round per action.
  for (int round = 0; round < 2 * kPlayActions; ++round) {
    // At most one repair is made per round. The next round checks everything again from the start.
    bool clash = false;
    // A bare Alt key beside a chord with Alt: the bare key, which is never
    // a default, goes.
    for (PlayAction a : kAllActions)
      if (!clash && ModifierUser(b, b.Key(a), a) && IsAlt(b.Key(a).key) && !b.Key(a).alt) {
        clash = true;
        // Resetting the bare Alt key to the action's default removes the clash.
        b.Key(a) = d.Key(a);
      }
    // Pairs are taken in action order, i before j. Of a clashing pair, the later action j is reset
    // if it is off its default, otherwise the earlier one. For example, if Up and Swig both hold
    // W, Swig is not at Space, so it gets Space back. Two pads set to None never clash.
    for (size_t i = 0; i < kPlayActions && !clash; ++i)
      for (size_t j = i + 1; j < kPlayActions && !clash; ++j) {
        if (b.keys[i] == b.keys[j]) {
          clash = true;
          (b.keys[j] != d.keys[j] ? b.keys[j] : b.keys[i]) = (b.keys[j] != d.keys[j] ? d.keys[j] : d.keys[i]);
        } else if (b.pads[i] != Key::None && b.pads[i] == b.pads[j]) {
          clash = true;
          (b.pads[j] != d.pads[j] ? b.pads[j] : b.pads[i]) = (b.pads[j] != d.pads[j] ? d.pads[j] : d.pads[i]);
        }
      }
    // A round that found no clash means every key and button is distinct.
    if (!clash) return;
  }
}

}  // namespace quarrow
