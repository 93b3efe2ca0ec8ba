// libFuzzer target: the level file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quarrow::LevelData level;
  std::string error;
  const bool ok = quarrow::ParseLevel(std::string_view(reinterpret_cast<const char*>(data), size), level, error);
  // A success always has its grids and lists within their bounds; a failure
  // always says why.
  if (!ok && error.empty()) __builtin_trap();
  return 0;
}
