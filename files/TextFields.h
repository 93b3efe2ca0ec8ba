// Whole numbers in the text files the game reads: the settings, the options,
// the high scores, the replays and the names of the replay files. One parser,
// so that they all agree on what a number is.
#pragma once
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace files {

// How a whole number may be written. Any: as a person may write it into a
// file by hand, leading zeros and all ("007"). Plain: as the game writes it,
// so that a file the game did not write is not taken for one of its own: no
// leading zero and no "-0".
enum class Digits { Any, Plain };

// The whole number the field holds when every character of it belongs to
// the number (an optional minus, then decimal digits) and it lies in T's
// range; otherwise none. No blanks, no plus sign.
template <class T>
std::optional<T> WholeNumber(std::string_view field, Digits form = Digits::Any) {
  if (field.empty()) return std::nullopt;
  if (form == Digits::Plain) {
    const std::string_view digits = field[0] == '-' ? field.substr(1) : field;
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    if (field == "-0") return std::nullopt;
  }
  T value{};
  const char* last = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

}  // namespace files
