// libFuzzer target: the replay reader on arbitrary bytes. What it accepts
// must write back to exactly the bytes it read, and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quarrow::replay::Replay r;
  std::string error;
  if (!quarrow::replay::Parse(text, r, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const std::string again = quarrow::replay::Write(r);
  if (again != text) __builtin_trap();
  quarrow::replay::Replay back;
  if (!quarrow::replay::Parse(again, back, error) || !(back == r)) __builtin_trap();
  return 0;
}
