// Functions of a shared library the program opens only when it first needs
// it (FluidSynth, for a MIDI tune), through SDL's loader, so that a start
// does not pay for it and a machine without it still runs.
#pragma once
#include <SDL_loadso.h>

namespace plat {

// Points `function` at `name` in the opened library `lib` (at nothing when
// lib is null or has no such function); `all` is cleared when it is missing.
template <class Function>
void Bind(void* lib, Function& function, const char* name, bool& all) {
  function = lib ? reinterpret_cast<Function>(SDL_LoadFunction(lib, name)) : nullptr;
  all = all && function != nullptr;
}

}  // namespace plat
