// Small value types shared by the whole platform layer.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Screens are laid out in twips, 15 to a pixel.
constexpr int Twips(int t) { return (t + 7) / 15; }
constexpr Rect TwipsRect(int left, int top, int width, int height) {
  return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

enum class Key {
  None,
  Up,
  Down,
  Left,
  Right,
  Space,
  F1,
  Enter,
  Escape,
  Backspace,
  Delete,
  Tab,
  Home,
  End,
  // For the cave editor: Try it, the palette, and the Ctrl shortcuts.
  F5,
  PageUp,
  PageDown,
  R,
  S,
  Y,
  Z,
  BackTab,  // Tab with Shift held
  Pause,
  P,
  N,
  C,      // the main menu's way to the caves
  Plus,   // either plus key (or the key of = and +)
  Minus,
  // The rest of the keyboard a player may choose to play with.
  A, B, D, E, F, G, H, I, J, K, L, M, O, Q, T, U, V, W, X,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F2, F3, F4, F6, F7, F8, F9, F10, F11, F12,
  Insert,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
  Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, Backquote,
  // A game pad's buttons, each held as a key of its own so that play can
  // tell them from the keyboard's: the windows around the game are sent the
  // key a button stands for (see Input.h).
  PadSouth, PadEast, PadWest, PadNorth, PadStart, PadBack,
  PadLeftShoulder, PadRightShoulder, PadLeftStick, PadRightStick,
  PadUp, PadDown, PadLeft, PadRight,
  // The left stick pushed one way.
  StickUp, StickDown, StickLeft, StickRight,
  Other,
};

// Whether k is one of a game pad's buttons or its stick's ways.
constexpr bool IsPadKey(Key k) { return k >= Key::PadSouth && k <= Key::StickRight; }

// A game pad's buttons and sticks, by place rather than by label: the south
// button is A on one maker's pads and a cross on another's.
enum class PadButton {
  None,
  South,
  East,
  Start,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  West,
  North,
  Back,
  LeftShoulder,
  RightShoulder,
  LeftStick,   // the sticks pressed in
  RightStick,
  Other,
};

enum class PadAxis {
  LeftX,
  LeftY,
  Other,
};

// SDL set-up. The game calls Init; tests and benchmarks first call
// UseHeadlessDrivers so that they need no screen and no sound card.
void UseHeadlessDrivers();
// What Init says when no video driver was asked for and no display can be
// opened: the DISPLAY and WAYLAND_DISPLAY it was given (either may be null).
std::string NoDisplayText(const char* display, const char* wayland);
bool Init(std::string* error);
void Quit();
// Whether the program was asked from outside to end (SIGTERM, SIGINT,
// SIGHUP). The message loop then ends it as a quit from the desktop (see
// App::Quit); should it be stuck instead (a second of the main thread's own
// processor time spent without ending, or a second of waiting on nothing),
// the process ends anyway (the files it writes are replaced whole, never
// cut). A second signal ends it at once.
bool StopRequested();

}  // namespace plat
