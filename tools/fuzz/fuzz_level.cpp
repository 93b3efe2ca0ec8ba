// libFuzzer target: the level file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/TextBounds.h"
#include "game/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quarrow::LevelData level;
  std::string error;
  const bool ok = quarrow::ParseLevel(std::string_view(reinterpret_cast<const char*>(data), size), level, error);
  // A success always has its grids and lists within their bounds; a failure
  // always says why.
  if (!ok && error.empty()) __builtin_trap();
  // What the level shows or names is bounded: the title fits a screen, the
  // cave style names pictures that can exist.
  if (ok && files::CountChars(level.LevelName) > quarrow::kMaxTitleChars) __builtin_trap();
  if (ok && (level.CaveStyle < 1 || level.CaveStyle > quarrow::kMaxCaveStyle)) __builtin_trap();
  // A message is one line of a length a message box can show.
  if (!ok && (error.find_first_of("\r\n") != std::string::npos || error.size() > 400)) __builtin_trap();
  return 0;
}
