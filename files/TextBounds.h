// Text from files, cut to what a screen can show, before anything measures or
// draws it: laying out text costs time for every character, and a file can
// hold millions. Plain C++, no SDL.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace files {

// No label, grid row or message box of the game can show this many characters
// on one line; the text layout never measures more.
inline constexpr std::size_t kMaxLayoutChars = 1000;

// The number of characters of UTF-8 text: every byte that does not continue a
// character starts one, so broken text is counted too.
std::size_t CountChars(std::string_view text);

// The text itself when it has at most maxChars characters; otherwise its first
// maxChars - 1 characters followed by an ellipsis, so that the result has
// maxChars characters and shows that something was cut.
std::string CutText(std::string_view text, std::size_t maxChars);

}  // namespace files
