// A tune is written as a MIDI file, and the build also renders it once to an
// Ogg Vorbis stream that loops, lying beside it under the same name with .ogg.
// Playing the rendering spares the program a synthesiser and its soundfont.
// The rendering carries a fingerprint of the MIDI file it was made from, so a
// MIDI file that a player replaced is never played with the old sound.
// Shared by the game and the rendering tool; no SDL here.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quarrow {

// The rendering's file name for a MIDI file name ("hall.mid" -> "hall.ogg"),
// or "" when the name is not one of a MIDI file.
inline std::string TuneRenderingFile(const std::string& midiFile) {
  for (std::string_view ext : {std::string_view(".mid"), std::string_view(".midi")}) {
    if (midiFile.size() <= ext.size()) continue;
    const size_t at = midiFile.size() - ext.size();
    bool same = true;
    for (size_t i = 0; i < ext.size(); ++i) {
      char c = midiFile[at + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = same && c == ext[i];
    }
    if (same) return midiFile.substr(0, at) + ".ogg";
  }
  return {};
}

// The comment of the rendering that names its source: "QUARROWMIDI=" and 16
// hexadecimal digits of the FNV-1a hash of the MIDI file's bytes.
inline constexpr std::string_view kTuneSourceField = "QUARROWMIDI=";

inline std::string TuneSourceTag(const std::vector<uint8_t>& midiBytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : midiBytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::string(kTuneSourceField) + hex;
}

// Whether a rendering was made from these MIDI bytes. The comment lies in the
// stream's second header, within its first few hundred bytes.
inline bool TuneRenderingMatches(const std::vector<uint8_t>& oggBytes, const std::vector<uint8_t>& midiBytes) {
  static constexpr std::string_view kMagic = "OggS";
  if (oggBytes.size() < kMagic.size() || std::string_view(reinterpret_cast<const char*>(oggBytes.data()), kMagic.size()) != kMagic)
    return false;
  const std::string tag = TuneSourceTag(midiBytes);
  const size_t window = std::min<size_t>(oggBytes.size(), 4096);
  const std::string_view head(reinterpret_cast<const char*>(oggBytes.data()), window);
  return head.find(tag) != std::string_view::npos;
}

}  // namespace quarrow
