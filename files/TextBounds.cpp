// Text from files cut to what a screen can show, before anything measures or draws it.
#include "files/TextBounds.h"

namespace files {

namespace {
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
bool StartsChar(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace

std::size_t CountChars(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text)
    if (StartsChar(c)) ++n;
  return n;
}

std::string CutText(std::string_view text, std::size_t maxChars) {
  if (maxChars == 0) return {};
  // Find where character number maxChars (counting from 0) would start; the
  // text fits when there is none.
  std::size_t chars = 0, keepEnd = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!StartsChar(text[i])) continue;
    if (chars == maxChars - 1) keepEnd = i;
    if (chars == maxChars) return std::string(text.substr(0, keepEnd)) + std::string(kEllipsis);
    ++chars;
  }
  return std::string(text);
}

}  // namespace files
