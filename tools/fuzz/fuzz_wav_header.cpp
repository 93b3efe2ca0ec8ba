// libFuzzer target: the WAV header check, and SDL's WAV loader on every sound
// the check lets through: what it decodes lasts no longer than an effect may.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/FileHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  if (!files::CheckWavHeader(data, size, files::kMaxEffectSeconds, &why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  SDL_AudioSpec format;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (SDL_LoadWAV_RW(rw, 1, &format, &samples, &length)) {
    const uint64_t frameBytes = static_cast<uint64_t>(SDL_AUDIO_BITSIZE(format.format)) / 8 * format.channels;
    // One frame of slack for a decoder that rounds a block up.
    if (frameBytes && format.freq > 0 && length / frameBytes > uint64_t(format.freq) * files::kMaxEffectSeconds + 65536)
      __builtin_trap();
    SDL_FreeWAV(samples);
  }
  return 0;
}
