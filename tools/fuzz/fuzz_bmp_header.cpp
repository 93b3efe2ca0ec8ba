// libFuzzer target: the BMP header check, and SDL's loader on every picture
// the check lets through. A picture the check accepts never makes the loader
// allocate more than the largest picture allowed (the run's memory limit would
// stop it), and the check never reads outside the bytes it is given.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/FileHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const bool ok = files::CheckBmpHeader(data, size, files::kMaxPictureSide, files::kMaxPictureSide, &why);
  if (!ok) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  // The reading rule's part.
  if (size > files::MaxBmpFileBytes(files::kMaxPictureSide, files::kMaxPictureSide)) return 0;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (SDL_Surface* s = SDL_LoadBMP_RW(rw, 1)) {
    if (s->w > files::kMaxPictureSide || s->h > files::kMaxPictureSide) __builtin_trap();
    SDL_FreeSurface(s);
  }
  return 0;
}
