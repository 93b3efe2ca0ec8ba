// libFuzzer target: cutting text from files to what a screen can show. The
// first byte is the number of characters allowed, the rest the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/TextBounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t max = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string cut = files::CutText(text, max);
  const size_t chars = files::CountChars(text);
  if (chars <= max && max > 0) {
    if (cut != text) __builtin_trap();  // what fits is left alone
    return 0;
  }
  if (max == 0) {
    if (!cut.empty()) __builtin_trap();
    return 0;
  }
  // Cut: a prefix of the text, at a character, then one ellipsis; exactly
  // max characters in all.
  static const std::string_view kEllipsis = "\xE2\x80\xA6";
  if (cut.size() < kEllipsis.size() || cut.substr(cut.size() - kEllipsis.size()) != kEllipsis) __builtin_trap();
  const std::string_view kept = std::string_view(cut).substr(0, cut.size() - kEllipsis.size());
  if (text.substr(0, kept.size()) != kept) __builtin_trap();
  if (kept.size() < text.size() && (static_cast<unsigned char>(text[kept.size()]) & 0xC0) == 0x80) __builtin_trap();
  if (files::CountChars(cut) != max) __builtin_trap();
  return 0;
}
