// Functions of a shared library the program opens only when it first needs
// it (the text and synthesiser libraries), so that a start does not pay for
// them and a machine without one still runs.
#pragma once
#include <dlfcn.h>

namespace plat {

// Points `function` at `name` in the opened library `lib` (at nothing when
// lib is null or has no such function); `all` is cleared when it is missing.
template <class Function>
void Bind(void* lib, Function& function, const char* name, bool& all) {
  function = lib ? reinterpret_cast<Function>(dlsym(lib, name)) : nullptr;
  all = all && function != nullptr;
}

}  // namespace plat
