// libFuzzer target: the high-score reader on arbitrary bytes. Whatever record
// it reads, the line this program would write for it must read back as a
// record that is written as the very same line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/TextBounds.h"
#include "frontend/HighScores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto records = frontend::ParseHighScores(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& r : records) {
    // However long its fields, a row is short enough to lay out at once.
    if (files::CountChars(frontend::HighScoreRow(r)) > 11 + 17 + 15 + 2 * frontend::kShownFieldChars) __builtin_trap();
    const std::string line = frontend::HighScoreLine(r);
    const auto again = frontend::ParseHighScoreLine(std::string_view(line).substr(0, line.size() - 2));
    if (!again || frontend::HighScoreLine(*again) != line) __builtin_trap();
  }
  return 0;
}
