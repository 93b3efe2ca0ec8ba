// libFuzzer target: a tune from outside as the sound device plays it, read
// over its loop point several times. Whatever the bytes, a tune is either
// refused with a reason or plays; MIDI is left to the midi_header target
// (no soundfont here, so a MIDI tune is refused before the synthesiser).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/TuneStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  std::unique_ptr<plat::tunes::Stream> tune = plat::tunes::Open(data, size, "", &why);
  if (!tune) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  std::vector<int16_t> out(2 * 4096);
  int frames = 0;
  for (int i = 0; i < 40 && frames < 3 * plat::tunes::kRate; ++i) {
    const int n = tune->Read(out.data(), 4096);
    if (n < 0 || n > 4096) __builtin_trap();
    frames += n;
    if (n < 4096) break;
  }
  tune->Restart();
  if (tune->Read(out.data(), 16) < 0) __builtin_trap();
  return 0;
}
