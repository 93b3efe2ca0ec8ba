// Helpers for writing tunes: repeats, rests and accompaniment figures from chord symbols.
#include "tools/assetgen/audio_arrange.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace assetgen::audio {
namespace {

// A parsed chord symbol, as used by Figure: a root pitch class (0 is C) and the chord's intervals
// in semitones.
struct ChordTones {
  int root = 0;  // pitch class
  std::vector<int> intervals;  // above the root, the root itself first
};

// "Bb" gives 11 + 11 = 22, and 22 % 12 = 10; the 'b' adds 11 rather than subtracting 1 so that the
// root never goes negative. The quality must match a listed suffix exactly, and an empty symbol, a
// letter outside A..G or an unknown suffix throws. "Gm" gives root 7 with intervals {0, 3, 7}.
ChordTones ParseChord(const std::string& sym) {
  static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (sym.empty() || sym[0] < 'A' || sym[0] > 'G') throw std::runtime_error("bad chord '" + sym + "'");
  ChordTones c;
  c.root = kBase[sym[0] - 'A'];
  size_t i = 1;
  if (i < sym.size() && sym[i] == '#') c.root += 1, ++i;
  else if (i < sym.size() && sym[i] == 'b') c.root += 11, ++i;
  c.root %= 12;
  const std::string q = sym.substr(i);
  if (q.empty()) c.intervals = {0, 4, 7};
  else if (q == "m") c.intervals = {0, 3, 7};
  else if (q == "7") c.intervals = {0, 4, 7, 10};
  else if (q == "m7") c.intervals = {0, 3, 7, 10};
  else if (q == "dim") c.intervals = {0, 3, 6};
  else if (q == "sus4") c.intervals = {0, 5, 7};
  else throw std::runtime_error("bad chord '" + sym + "'");
  return c;
}

// The lowest note of pitch class pc at or above low.
int AtOrAbove(int pc, int low) {
  // The result always lies in [low, low + 11]. For pitch class 0 and low 55: 55 % 12 = 7, and (0 -
  // 7 + 12) % 12 = 5, so the note is 60.
  int n = low + ((pc - low % 12) + 12) % 12;
  return n;
}

// Bass letters are offsets from one root note and can climb past bassLow + 11: the octave lands at
// root + 12. Each chord tone is placed in the pad register on its own and the results are sorted.
// With default registers, "Gm" gives a root of 43 (T 46, F 50) and a pad of {55, 58, 62}. Every
// chord type has at least three tones, so pad[1] and intervals[2] always exist.
std::string Figure(const ChordTones& c, const std::string& figure, const Register& reg) {
  const int root = AtOrAbove(c.root, reg.bassLow);
  std::vector<int> pad;
  for (int iv : c.intervals) pad.push_back(AtOrAbove((c.root + iv) % 12, reg.padLow));
  std::sort(pad.begin(), pad.end());
  const int third = c.intervals[1], fifth = c.intervals[2];
  const int seventh = c.intervals.size() > 3 ? c.intervals[3] : 12;
  std::string out;
  for (char ch : figure) {
    switch (ch) {
      case 'R': out += NoteText(root); break;
      case 'T': out += NoteText(root + third); break;
      case 'F': out += NoteText(root + fifth); break;
      case 'S': out += NoteText(root + seventh); break;
      case 'O': out += NoteText(root + 12); break;
      case 'X': out += NoteText(pad.front()); break;
      case 'Y': out += NoteText(pad[1]); break;
      case 'Z': out += NoteText(pad.back()); break;
      case 'C': {
        out += "{";
        for (int n : pad) out += NoteText(n);
        out += "}";
        break;
      }
      default: out += ch;
    }
  }
  return out;
}

}  // namespace

// 62 / 12 - 1 = 4 and 62 % 12 = 2, which gives "o4d=". Naturals are written with '=' because the
// note parser treats '=' as an explicit accidental, so a key signature cannot alter these notes.
std::string NoteText(int midi) {
  static const char* kNames[12] = {"c=", "c+", "d=", "d+", "e=", "f=", "f+", "g=", "g+", "a=", "a+", "b="};
  return "o" + std::to_string(midi / 12 - 1) + kNames[midi % 12];
}

// A count of zero or less yields an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string RestBars(int bars, const std::string& barRest) { return Repeat(barRest + " | ", bars); }

// Bars are split on whitespace and parts on commas, and the number of parts picks the figure. An
// empty part, as in "G,,A", fails in ParseChord. Each chord's figure is followed by a space, and
// each bar by "| ".
std::string Accompany(const std::string& chords, const std::map<int, std::string>& figures, Register reg) {
  std::istringstream bars(chords);
  std::string bar, out;
  while (bars >> bar) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream split(bar);
    while (std::getline(split, part, ',')) parts.push_back(part);
    const auto figure = figures.find(static_cast<int>(parts.size()));
    if (figure == figures.end())
      throw std::runtime_error("no figure for a bar of " + std::to_string(parts.size()) + " chords");
    for (const std::string& p : parts) out += Figure(ParseChord(p), figure->second, reg) + " ";
    out += "| ";
  }
  return out;
}

}  // namespace assetgen::audio
