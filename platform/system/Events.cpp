// Input for the message loop: SDL's queue.
#include "platform/system/Events.h"

#include <SDL.h>

#include <algorithm>

#include "platform/system/Wait.h"
#include "platform/x11/X11.h"

namespace plat {

namespace {
// Named keys are picked out first; anything they miss is looked up by its offset in the letter,
// digit, keypad and function-key runs, and a key in none of them becomes Key::Other. Some keys
// (F1, F5, p, n, c, r, s, y, z) appear both in the switch and in a run, and both paths give the
// same Key.
Key Translate(SDL_Keycode k, Uint16 mod) {
  switch (k) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_F1: return Key::F1;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    // Either Shift key held turns Tab into BackTab. This is the only key whose result depends on
    // the modifiers.
    case SDLK_TAB: return (mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
    case SDLK_PAUSE: return Key::Pause;
    case SDLK_p: return Key::P;
    case SDLK_n: return Key::N;
    case SDLK_c: return Key::C;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_F5: return Key::F5;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_r: return Key::R;
    case SDLK_s: return Key::S;
    case SDLK_y: return Key::Y;
    case SDLK_z: return Key::Z;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_SEMICOLON: return Key::Semicolon;
    case SDLK_QUOTE: return Key::Quote;
    case SDLK_LEFTBRACKET: return Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return Key::RightBracket;
    case SDLK_BACKSLASH: return Key::Backslash;
    case SDLK_BACKQUOTE: return Key::Backquote;
    default: break;
  }
  // Letters, digits, function and keypad keys come in runs.
  static constexpr Key kLetters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                       Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                       Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
  static constexpr Key kDigits[10] = {Key::Num0, Key::Num1, Key::Num2, Key::Num3, Key::Num4,
                                      Key::Num5, Key::Num6, Key::Num7, Key::Num8, Key::Num9};
  // SDL numbers the keypad's digits 1 to 9 and then 0, so Kp0 sits last. For example, SDLK_KP_0 -
  // SDLK_KP_1 = 9 gives kKeypad[9], which is Kp0.
  static constexpr Key kKeypad[10] = {Key::Kp1, Key::Kp2, Key::Kp3, Key::Kp4, Key::Kp5,
                                      Key::Kp6, Key::Kp7, Key::Kp8, Key::Kp9, Key::Kp0};
  static constexpr Key kFunction[12] = {Key::F1, Key::F2, Key::F3, Key::F4,  Key::F5,  Key::F6,
                                        Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12};
  // SDL's letter and digit keycodes are their ASCII characters. For example, 'd' - 'a' = 3 gives
  // Key::D.
  if (k >= SDLK_a && k <= SDLK_z) return kLetters[k - SDLK_a];
  if (k >= SDLK_0 && k <= SDLK_9) return kDigits[k - SDLK_0];
  if (k >= SDLK_KP_1 && k <= SDLK_KP_0) return kKeypad[k - SDLK_KP_1];
  if (k >= SDLK_F1 && k <= SDLK_F12) return kFunction[k - SDLK_F1];
  return Key::Other;
}

// SDL's controller buttons are named by position on the pad: A is the bottom face button (South),
// B the right (East), X the left (West) and Y the top (North). Any button not listed becomes
// PadButton::Other.
PadButton TranslateButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    default: return PadButton::Other;
  }
}

// The program has one window: every event of SDL's is the window's, and the
// loop hands it to the screen on top.
bool Convert(const SDL_Event& s, Event& e) {
  // Clears every field first, so that nothing from the previous event (its text, position or pad)
  // is left in an event of another type.
  e = Event{};
  switch (s.type) {
    case SDL_QUIT: e.type = Event::Type::Quit; return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      e.type = s.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp;
      e.key = Translate(s.key.keysym.sym, s.key.keysym.mod);
      e.repeat = s.key.repeat != 0;
      e.alt = (s.key.keysym.mod & KMOD_ALT) != 0;
      e.ctrl = (s.key.keysym.mod & KMOD_CTRL) != 0;
      return true;
    case SDL_TEXTINPUT:
      e.type = Event::Type::Text;
      e.text = s.text.text;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only the left button counts. Other buttons return false, and Poll drops them and moves on
      // to the next queued event.
      if (s.button.button != SDL_BUTTON_LEFT) return false;
      e.type = s.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp;
      e.x = s.button.x;
      e.y = s.button.y;
      return true;
    case SDL_MOUSEMOTION:
      // Motion with the left button up is dropped; only drags are reported.
      if ((s.motion.state & SDL_BUTTON_LMASK) == 0) return false;
      e.type = Event::Type::MouseMotion;
      e.x = s.motion.x;
      e.y = s.motion.y;
      return true;
    case SDL_MOUSEWHEEL: {
      e.type = Event::Type::MouseWheel;
      e.wheel = s.wheel.y;
      // The event's position is read from SDL's present mouse state, so that the loop can tell
      // which point the wheel turned over.
      SDL_GetMouseState(&e.x, &e.y);
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (s.window.event) {
        case SDL_WINDOWEVENT_CLOSE: e.type = Event::Type::WindowClose; return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        // All four of these mean the window's contents must be shown again, so they become a
        // single type.
        case SDL_WINDOWEVENT_SIZE_CHANGED: e.type = Event::Type::WindowExposed; return true;
        default: return false;
      }
    case SDL_CONTROLLERDEVICEADDED: {
      // Opened here so that its buttons and sticks report from now on; SDL
      // also announces the pads plugged in before the program started.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(s.cdevice.which);
      // A pad that is already open, for example because SDL announced it twice, is not opened
      // again. A pad that fails to open yields no event at all. Here `which` is a device index,
      // while the event reports the instance id.
      if (!SDL_GameControllerFromInstanceID(id) && !SDL_GameControllerOpen(s.cdevice.which)) return false;
      e.type = Event::Type::PadAdded;
      e.pad = id;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // For removal, `which` is already the instance id. The pad is closed only if it is still
      // open.
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(s.cdevice.which)) SDL_GameControllerClose(pad);
      e.type = Event::Type::PadRemoved;
      e.pad = s.cdevice.which;
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      e.type = s.type == SDL_CONTROLLERBUTTONDOWN ? Event::Type::PadButtonDown : Event::Type::PadButtonUp;
      e.pad = s.cbutton.which;
      e.button = TranslateButton(s.cbutton.button);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      e.type = Event::Type::PadAxisMotion;
      e.pad = s.caxis.which;
      // Only the left stick's two axes are named; every other axis becomes PadAxis::Other.
      e.axis = s.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX   ? PadAxis::LeftX
               : s.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? PadAxis::LeftY
                                                           : PadAxis::Other;
      e.value = s.caxis.value;
      return true;
    default: return false;
  }
}
}  // namespace

// Drains SDL's queue until one event converts. Events that do not convert are discarded, not kept
// for later. Returns false once the queue is empty; `e` may have been cleared even then.
bool SdlEventSource::Poll(Event& e) {
  SDL_Event s;
  while (SDL_PollEvent(&s)) {
    if (Convert(s, e)) return true;
  }
  return false;
}

// Returns as soon as any event is queued, a stop signal has come, or the deadline has passed. No
// single sleep lasts longer than kHotPlugLookUs; after each one, the queue is pumped and checked
// again.
void SdlEventSource::Wait(int64_t deadlineUs) {
  // On X, and without any display, the loop sleeps on what can wake it (see
  // Wait.cpp). Another video driver (or a build without X11) has SDL's wait.
  const char* driver = SDL_GetCurrentVideoDriver();
  // A browser's page sleeps until its own events (Wait.cpp as well): SDL's
  // wait looks again every millisecond there.
  const bool own = x11::Active() || !driver || SDL_strcmp(driver, "offscreen") == 0 ||
                   SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "emscripten") == 0;
  for (;;) {
    SDL_PumpEvents();
    // SDL_HasEvents only looks at the queue. The pump before it is what moves new input from the
    // system into that queue.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || StopRequested()) return;
    const int64_t left = deadlineUs - clock_.NowUs();
    if (left <= 0) return;
    const int64_t sleep = std::min(left, kHotPlugLookUs);
    // SDL's wait takes milliseconds, so the time left is rounded up. For example, 1500 µs becomes
    // 2 ms, and 1 µs becomes 1 ms rather than 0.
    if (own) SleepUntilInput(sleep);
    else SDL_WaitEventTimeout(nullptr, static_cast<int>((sleep + 999) / 1000));
  }
}

}  // namespace plat
