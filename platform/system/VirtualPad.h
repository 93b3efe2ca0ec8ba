// A game pad made in software, seen by SDL like one plugged in: lets a test
// drive the whole way from SDL's controller events to our own.
#pragma once
#include "platform/Basics.h"

struct _SDL_Joystick;

namespace plat {

class VirtualPad {
 public:
  VirtualPad();   // plugs it in
  ~VirtualPad();  // pulls it out
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Ok() const { return index_ >= 0; }
  void Button(PadButton b, bool down);
  void Stick(PadAxis a, int value);

 private:
  int index_ = -1;
  ::_SDL_Joystick* stick_ = nullptr;
};

}  // namespace plat
