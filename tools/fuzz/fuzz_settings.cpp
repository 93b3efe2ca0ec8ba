// libFuzzer target: the settings reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "audio/MuSolVar.h"
#include "frontend/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MuSolVar::MusicOn = MuSolVar::SoundOn = MuSolVar::Difficulty = 0;
  frontend::ApplySettingsText(std::string_view(reinterpret_cast<const char*>(data), size));
  // The flags only ever hold on or off.
  if (MuSolVar::MusicOn != 0 && MuSolVar::MusicOn != -1) __builtin_trap();
  if (MuSolVar::SoundOn != 0 && MuSolVar::SoundOn != -1) __builtin_trap();
  // The difficulty is always one the options screen can show.
  if (MuSolVar::Difficulty < 0 || MuSolVar::Difficulty > 2) __builtin_trap();
  return 0;
}
