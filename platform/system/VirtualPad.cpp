// A game pad made in software, for tests that drive SDL's controller events.
#include "platform/system/VirtualPad.h"

#include <SDL.h>

namespace plat {

// Leaves index_ at -1, so Ok() reports false, when the game-controller subsystem is neither
// running nor can be started.
VirtualPad::VirtualPad() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  // The axis and button counts span SDL's whole controller enumeration, so every index that Button
  // and Stick pass is in range; zero hats.
  index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
  // Its own handle to set buttons and sticks through; the program opens the
  // pad again as a game controller when SDL announces it.
  if (index_ >= 0) stick_ = SDL_JoystickOpen(index_);
  // Without a handle nothing could be driven, so the pad is unplugged again and Ok() reports
  // false.
  if (!stick_ && index_ >= 0) {
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
}

// Detaching needs a device index, and SDL's indices can change as other joysticks come and go, so
// the pad is found again by its instance id.
VirtualPad::~VirtualPad() {
  if (index_ < 0) return;
  // Read before the close, while the handle is still open.
  const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
  SDL_JoystickClose(stick_);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

// PadButton::None sends nothing; a pad that failed to plug in ignores every call.
void VirtualPad::Button(PadButton b, bool down) {
  int button = -1;
  switch (b) {
    case PadButton::South: button = SDL_CONTROLLER_BUTTON_A; break;
    case PadButton::East: button = SDL_CONTROLLER_BUTTON_B; break;
    case PadButton::Start: button = SDL_CONTROLLER_BUTTON_START; break;
    case PadButton::DpadUp: button = SDL_CONTROLLER_BUTTON_DPAD_UP; break;
    case PadButton::DpadDown: button = SDL_CONTROLLER_BUTTON_DPAD_DOWN; break;
    case PadButton::DpadLeft: button = SDL_CONTROLLER_BUTTON_DPAD_LEFT; break;
    case PadButton::DpadRight: button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT; break;
    case PadButton::West: button = SDL_CONTROLLER_BUTTON_X; break;
    case PadButton::North: button = SDL_CONTROLLER_BUTTON_Y; break;
    case PadButton::Back: button = SDL_CONTROLLER_BUTTON_BACK; break;
    case PadButton::LeftShoulder: button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER; break;
    case PadButton::RightShoulder: button = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER; break;
    case PadButton::LeftStick: button = SDL_CONTROLLER_BUTTON_LEFTSTICK; break;
    case PadButton::RightStick: button = SDL_CONTROLLER_BUTTON_RIGHTSTICK; break;
    case PadButton::Other: button = SDL_CONTROLLER_BUTTON_MISC1; break;
    case PadButton::None: return;
  }
  if (stick_) SDL_JoystickSetVirtualButton(stick_, button, down ? 1 : 0);
}

// Every axis other than LeftX and LeftY goes to the right stick's X. The value is passed through a
// Sint16 cast, so -32768..32767 arrives as given.
void VirtualPad::Stick(PadAxis a, int value) {
  const int axis = a == PadAxis::LeftX ? SDL_CONTROLLER_AXIS_LEFTX
                   : a == PadAxis::LeftY ? SDL_CONTROLLER_AXIS_LEFTY
                                         : SDL_CONTROLLER_AXIS_RIGHTX;
  if (stick_) SDL_JoystickSetVirtualAxis(stick_, axis, static_cast<Sint16>(value));
}

}  // namespace plat
