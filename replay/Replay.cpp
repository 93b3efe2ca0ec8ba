// The replay file: writing it and reading it back, line by line, within its limits.
#include "replay/Replay.h"

#include "files/FileRead.h"
#include "files/TextFields.h"
#include "game/packs/CavePack.h"

#include <cstring>
#include <limits>
#include <optional>

namespace quarrow::replay {

namespace {

// Parse checks this prefix, then reads the rest of the first line as the format number, 1 to
// 65535.
constexpr std::string_view kMagic = "quarrow replay ";  // and the format's number
// Counts the characters of a line without its break. The format-1 frames line, "frames " plus 324
// digits, is 331 long and fits.
constexpr size_t kMaxLine = 400;
// A letter's position is its bit, so Keys writes the letters in this order and ParseKeys demands
// it: bits 0 and 2 read "HU".
constexpr char kKeyLetters[] = "HSUDLR";  // F1, Space, Up, Down, Left, Right: bit order
constexpr int16_t kI16Min = std::numeric_limits<int16_t>::min();
constexpr int16_t kI16Max = std::numeric_limits<int16_t>::max();
// Bounds the optional fourth word of the end line, the loop in which a closed window's last tick
// fell; Parse accepts 1 to this.
constexpr uint16_t kMaxLoops = 255;  // message loops in one tick: a handful at most

// Maps 1-based column and row to a row-major 0-based index: column 1 of row 2 gives kCols.
size_t CellIndex(int col, int row) { return static_cast<size_t>((row - 1) * kCols + col - 1); }

// Whether the field appears on the carried line of a replay of this format.
bool Written(const CarriedField& f, int format) { return f.kept || format == 1; }

// Always 16 lowercase digits, zero-padded, most significant first: 255 gives "00000000000000ff".
// HexNumber reads back exactly this form.
std::string Hex(uint64_t v) {
  static const char* digits = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = digits[v & 15];
  return out;
}

// No key gives "-", so the word is never empty and Words keeps it one word.
std::string Keys(uint8_t keys) {
  std::string out;
  for (int b = 0; b < 6; ++b)
    if (keys & (1u << b)) out += kKeyLetters[b];
  return out.empty() ? "-" : out;
}

// Any value outside the three falls back to "closed".
const char* EndingName(Ending e) {
  switch (e) {
    case Ending::Closed: return "closed";
    case Ending::Over: return "over";
    case Ending::Won: return "won";
  }
  return "closed";
}

// A pack's name as one word of printable ASCII: every byte other than a
// letter, a digit, '.', '-' or '_' as %XX, so that any folder name fits a line.
std::string Encoded(const std::string& name) {
  // Uppercase digits only; Decoded accepts only these, and Parse demands that re-encoding give
  // back the same word, so "%2e" or a plain letter spelled "%41" is refused.
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (const char ch : name) {
    const auto u = static_cast<unsigned char>(ch);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '-' || u == '_')
      out += ch;
    else
      out += std::string("%") + digits[u >> 4] + digits[u & 15];
  }
  return out;
}

// A "%" needs two hex digits after it: "%4" at the end of a word fails because i + 2 reaches the
// size. A decoded byte may be any value; Parse then checks PlainPackName.
bool Decoded(std::string_view word, std::string& out) {
  out.clear();
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    if (i + 2 >= word.size()) return false;
    int v = 0;
    for (size_t k = i + 1; k <= i + 2; ++k) {
      const char c = word[k];
      const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out += static_cast<char>(v);
    i += 2;
  }
  return true;
}

// FNV-1a, fed field by field in a fixed width, so that the hash is the same
// on every machine whatever the layout of the structure.
struct Fnv {
  // The standard 64-bit FNV-1a offset basis and prime; Byte XORs before it multiplies, the FNV-1a
  // order.
  uint64_t h = 0xcbf29ce484222325ull;
  void Byte(uint8_t b) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  void Bytes(std::string_view s) {
    for (char c : s) Byte(static_cast<uint8_t>(c));
  }
  template <class T>
  void Int(T v) {
    // Written low byte first by shifts, so the bytes do not depend on the host's byte order; a
    // signed value hashes as its two's complement bits (int16_t -1 gives ff ff).
    auto u = static_cast<std::make_unsigned_t<T>>(v);
    for (size_t i = 0; i < sizeof(T); ++i) Byte(static_cast<uint8_t>(u >> (8 * i)));
  }
  // The length goes first, so two texts cut differently, "ab" then "c" or "a" then "bc", hash
  // differently.
  void Text(const std::string& s) {
    Int(static_cast<uint32_t>(s.size()));
    Bytes(s);
  }
  // The count precedes the actors, so lists of different lengths that share a prefix still differ.
  void Actors(const std::vector<Actor>& list) {
    Int(static_cast<uint32_t>(list.size()));
    for (const Actor& a : list) {
      Int(a.Dir);
      Int(a.Step);
      Int(a.X);
      Int(a.Y);
      Int(a.StartX);
      Int(a.StartY);
    }
  }
};

// ---- reading -------------------------------------------------------------

class Lines {
 public:
  // Holds a view into the caller's text, which must outlive the reader.
  explicit Lines(std::string_view text) : rest_(text) {}
  // The next line without its line break; false at the end or on a fault.
  bool Next(std::string_view& line, std::string& error) {
    // Running out is reported at the line after the last one taken.
    if (rest_.empty()) {
      error = Where(1) + "the replay ends too early";
      return false;
    }
    const size_t nl = rest_.find('\n');
    // Every line must end in '\n', the last one too. A carriage return fails the character check
    // below, so CRLF files are refused.
    if (nl == std::string_view::npos) {
      error = Where(1) + "the last line has no line break";
      return false;
    }
    line = rest_.substr(0, nl);
    rest_.remove_prefix(nl + 1);
    ++number_;
    // The count was raised first, so Where() names this line.
    if (line.size() > kMaxLine) {
      error = Where() + "the line is too long";
      return false;
    }
    for (char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
        error = Where() + "the line holds a character that has no place in a replay";
        return false;
      }
    }
    return true;
  }
  bool AtEnd() const { return rest_.empty(); }
  // Matches the word and a blank: "levels 1" does not pass for "level", and at the end the empty
  // rest matches nothing.
  bool PeekStarts(std::string_view word) const {
    return rest_.substr(0, word.size() + 1) == std::string(word) + " ";
  }
  // number_ counts the lines already taken; ahead = 1 names the next one.
  std::string Where(int ahead = 0) const { return "line " + std::to_string(number_ + ahead) + ": "; }

 private:
  std::string_view rest_;
  int number_ = 0;
};

// Splits on each single blank, so a doubled, leading or trailing blank yields an empty word: "a
// b" gives "a", "", "b". An empty line gives one empty word.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ') {
      out.push_back(line.substr(start, i - start));  // an empty word (two blanks) is a fault later
      start = i + 1;
    }
  }
  return out;
}

// A decimal number in its plain form (no plus sign, no leading zeros) that
// lies in [lo, hi].
template <class T>
bool Number(std::string_view s, T lo, T hi, T& out) {
  const std::optional<T> v = files::WholeNumber<T>(s, files::Digits::Plain);
  // Both bounds are inclusive.
  if (!v || *v < lo || *v > hi) return false;
  out = *v;
  return true;
}

// Exactly 16 digits, lowercase only, so the value cannot overflow 64 bits and only what Hex writes
// is accepted.
bool HexNumber(std::string_view s, uint64_t& out) {
  if (s.size() != 16) return false;
  uint64_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  out = v;
  return true;
}

// name=value with the value a number in range.
template <class T>
bool Field(std::string_view word, std::string_view name, T lo, T hi, T& out) {
  // The word must be the name, "=", and at least one more character: "lives=3" passes for "lives",
  // while "livesx=3" and "lives=" fail.
  if (word.size() <= name.size() || word.substr(0, name.size()) != name || word[name.size()] != '=') return false;
  return Number(word.substr(name.size() + 1), lo, hi, out);
}

// "-" means no key. Otherwise the letters must rise strictly in bit order, so "SH" and "HSH" fail.
// An empty word is refused through the final check.
bool ParseKeys(std::string_view s, uint8_t& out) {
  if (s == "-") {
    out = 0;
    return true;
  }
  uint8_t keys = 0;
  int last = -1;
  for (char c : s) {
    const char* at = std::strchr(kKeyLetters, c);
    if (!at || c == '\0') return false;
    const int bit = static_cast<int>(at - kKeyLetters);
    if (bit <= last) return false;  // in order, each once
    last = bit;
    keys = static_cast<uint8_t>(keys | (1u << bit));
  }
  out = keys;
  return !s.empty();
}

// Exactly the five fields ResultLine writes, in its order, after the word "result"; ticks may not
// exceed kMaxTicks.
bool ParseResult(const std::vector<std::string_view>& w, Result& r) {
  return w.size() == 6 && w[0] == "result" &&
         Field<int32_t>(w[1], "score", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                        r.score) &&
         Field<int16_t>(w[2], "level", kI16Min, kI16Max, r.level) &&
         Field<int16_t>(w[3], "lives", kI16Min, kI16Max, r.lives) &&
         Field<uint32_t>(w[4], "ticks", 0, kMaxTicks, r.ticks) && w[5].substr(0, 6) == "state=" &&
         HexNumber(w[5].substr(6), r.state);
}

}  // namespace

// Taken from the build's version macros, the same ones ProgramCaption shows.
Version ProgramVersion() { return {QUARROW_VERSION_MAJOR, QUARROW_VERSION_MINOR, QUARROW_VERSION_PATCH}; }

std::string VersionText(const Version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

// Each entry ties a line name to a Carried member, a GameState member, an inclusive range and the
// kept flag. Table order is both the writing and the reading order. Only "clock" is kept, so
// beyond format 1 the carried line holds just clock=N.
const std::array<CarriedField, 9> kCarriedFields = {{
    {"clock", &Carried::ClockTicks, &GameState::ClockTicks, 0, 20, true},
    {"moving", &Carried::PlayerMoving, &GameState::PlayerMoving, -1, 0, false},
    {"dying", &Carried::PlayerDying, &GameState::PlayerDying, -1, 0, false},
    {"prevx", &Carried::PlayerPrevX, &GameState::PlayerPrevX, kI16Min, kI16Max, false},
    {"prevy", &Carried::PlayerPrevY, &GameState::PlayerPrevY, kI16Min, kI16Max, false},
    {"ale", &Carried::AleDuration, &GameState::AleDuration, kI16Min, kI16Max, false},
    {"keyframe", &Carried::KeyGemFrame, &GameState::KeyGemFrame, 0, 8, false},
    {"portalframe", &Carried::PortalFrame, &GameState::PortalFrame, 0, 8, false},
    {"won", &Carried::GameWon, &GameState::GameWon, -1, 0, false},
}};

// Copies the table's fields and the frame of each cell's gem.
Carried CarriedFrom(const GameState& s) {
  Carried c;
  for (const CarriedField& f : kCarriedFields) c.*f.carried = s.*f.state;
  for (int r = 1; r <= kRows; ++r)
    for (int col = 1; col <= kCols; ++col) c.Frames[CellIndex(col, r)] = s.GemMap(col, r).Frame;
  return c;
}

// The whole state is reset first, so everything not carried starts from its default.
void StartFrom(const Carried& c, GameState& s) {
  s = GameState{};
  for (const CarriedField& f : kCarriedFields) s.*f.state = c.*f.carried;
  for (int r = 1; r <= kRows; ++r)
    for (int col = 1; col <= kCols; ++col) s.GemMap(col, r).Frame = c.Frames[CellIndex(col, r)];
}

// The shipped caves end at kLastLevel; a pack ends at the cave count recorded with it.
int LastLevelOf(const Replay& r) { return r.pack.empty() ? kLastLevel : r.packCaves; }

// This is also the tail of the file's result line, which ParseResult reads back field by field.
std::string ResultLine(const Result& r) {
  return "score=" + std::to_string(r.score) + " level=" + std::to_string(r.level) +
         " lives=" + std::to_string(r.lives) + " ticks=" + std::to_string(r.ticks) + " state=" + Hex(r.state);
}

// ticks is the caller's count of input ticks; the rest comes from the state.
Result ResultOf(const GameState& s, uint32_t inputTicks) {
  return {s.Score, s.LevelNumber, s.Lives, inputTicks, StateHash(s)};
}

uint64_t ContentHash(std::string_view bytes) {
  Fnv f;
  f.Bytes(bytes);
  return f.h;
}

// Fields are fed in a fixed order and width. A result recorded under one order matches only a
// state hashed in that same order, so adding or moving a field changes every hash.
uint64_t StateHash(const GameState& s) {
  Fnv f;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      f.Int(s.WallMap(c, r));
      f.Int(s.GemMap(c, r).Kind);
      f.Int(s.GemMap(c, r).Frame);
      f.Int(s.AleMap(c, r));
    }
  }
  f.Actors(s.Trolls);
  f.Actors(s.Rogues);
  for (int16_t v : {s.PlayerX, s.PlayerY, s.PlayerDir, s.PlayerStep, s.PlayerMoving, s.PlayerDying, s.PlayerPrevX,
                    s.PlayerPrevY})
    f.Int(v);
  for (int32_t v : {s.Score, s.LifeProgress}) f.Int(v);
  for (int16_t v : {s.Lives, s.AleCount, s.AleTimer, s.AleDuration}) f.Int(v);
  for (int32_t v : {s.TimeLeft, s.LevelTime, s.RubyCount, s.EmeraldCount, s.AmethystCount, s.DiamondCount}) f.Int(v);
  for (int16_t v : {s.GemsInLevel, s.GemsTaken, s.KeyGemX, s.KeyGemY, s.KeyGemShown, s.KeyGemFrame, s.KeyGemTaken,
                    s.PortalX, s.PortalY, s.PortalShown, s.PortalFrame, s.LevelIndex, s.LevelNumber})
    f.Int(v);
  f.Text(s.LevelName);
  f.Text(s.MusicFile);
  for (int16_t v : {s.CaveStyle, s.GameWon, s.ClockTicks}) f.Int(v);
  return f.h;
}

// Lines go out in the order Parse expects: a pack line only for a pack, and a frames line only for
// format 1.
std::string Write(const Replay& r) {
  std::string out;
  out += std::string(kMagic) + std::to_string(r.format) + "\n";
  out += "program " + VersionText(r.program) + "\n";
  out += "difficulty " + std::to_string(r.difficulty) + "\n";
  out += "seed " + std::to_string(r.seed) + "\n";
  const Carried& c = r.carried;
  out += "carried";
  for (const CarriedField& f : kCarriedFields)
    if (Written(f, r.format)) out += " " + std::string(f.name) + "=" + std::to_string(c.*f.carried);
  out += "\n";
  if (r.format == 1) {
    out += "frames ";
    // One digit per cell; a frame outside 0 to 9 is written as '?'.
    for (int16_t f : c.Frames) out += (f >= 0 && f <= 9) ? static_cast<char>('0' + f) : '?';
    out += "\n";
  }
  if (!r.pack.empty()) out += "pack " + Encoded(r.pack) + " " + std::to_string(r.packCaves) + "\n";
  for (const LevelHash& l : r.levels) out += "level " + std::to_string(l.index) + " " + Hex(l.hash) + "\n";
  for (const KeyChange& k : r.keys) out += "keys " + std::to_string(k.tick) + " " + Keys(k.keys) + "\n";
  out += std::string("end ") + EndingName(r.ending) + " " + std::to_string(r.delivered);
  // The fourth word is written only where Parse accepts it: format 2 or later, a closed ending, a
  // nonzero loop.
  if (r.format >= 2 && r.ending == Ending::Closed && r.closedIn != 0) out += " " + std::to_string(r.closedIn);
  out += "\n";
  out += "result " + ResultLine(r.result) + "\n";
  return out;
}

// Builds into a local replay and moves it into out only at the end, so out is left as it was on
// any failure.
bool Parse(std::string_view text, Replay& out, std::string& error) {
  // Checked before anything is split into lines.
  if (text.size() > kMaxReplayBytes) {
    error = "the replay is far too large (" + std::to_string(text.size()) + " bytes)";
    return false;
  }
  Lines lines(text);
  std::string_view line;
  Replay r;
  // Prefixes the number of the line just taken.
  auto bad = [&](const std::string& what) {
    error = lines.Where() + what;
    return false;
  };
  if (!lines.Next(line, error)) return false;
  if (line.substr(0, kMagic.size()) != kMagic) {
    error = "this is not a Quarrow replay";
    return false;
  }
  // A first line whose number is missing or out of range counts as no replay at all.
  if (!Number<int>(line.substr(kMagic.size()), 1, 65535, r.format)) {
    error = "this is not a Quarrow replay";
    return false;
  }
  if (r.format > kReplayFormat) return bad("the replay is of a newer kind than this program reads");

  if (!lines.Next(line, error)) return false;
  auto w = Words(line);
  if (w.size() != 2 || w[0] != "program") return bad("expected the program's version");
  {
    const std::string_view s = w[1];
    // Wants "a.b.c": fewer dots leave d2 at npos, and an extra dot makes the patch part, such as
    // "0.1", fail Number.
    const size_t d1 = s.find('.'), d2 = d1 == std::string_view::npos ? d1 : s.find('.', d1 + 1);
    if (d2 == std::string_view::npos || !Number<int>(s.substr(0, d1), 0, 65535, r.program.major) ||
        !Number<int>(s.substr(d1 + 1, d2 - d1 - 1), 0, 65535, r.program.minor) ||
        !Number<int>(s.substr(d2 + 1), 0, 65535, r.program.patch))
      return bad("the program's version is not a version");
  }

  if (!lines.Next(line, error)) return false;
  w = Words(line);
  if (w.size() != 2 || w[0] != "difficulty" || !Number<int16_t>(w[1], kI16Min, kI16Max, r.difficulty))
    return bad("expected the difficulty");

  if (!lines.Next(line, error)) return false;
  w = Words(line);
  if (w.size() != 2 || w[0] != "seed" ||
      !Number<uint64_t>(w[1], 0, std::numeric_limits<uint64_t>::max(), r.seed))
    return bad("expected the seed");

  if (!lines.Next(line, error)) return false;
  w = Words(line);
  Carried& c = r.carried;
  {
    // One word is taken per written field, and its name must be that field's, in table order; a
    // word left over fails at != w.size().
    bool ok = !w.empty() && w[0] == "carried";
    size_t at = 1;
    for (const CarriedField& f : kCarriedFields) {
      if (!ok || !Written(f, r.format)) continue;
      ok = at < w.size() && Field<int16_t>(w[at++], f.name, f.lo, f.hi, c.*f.carried);
    }
    if (!ok || at != w.size()) return bad("expected what the game took over from the one before");
  }

  if (r.format == 1) {
    if (!lines.Next(line, error)) return false;
    w = Words(line);
    if (w.size() != 2 || w[0] != "frames" || w[1].size() != c.Frames.size())
      return bad("expected the frames of the 324 cells");
    for (size_t i = 0; i < c.Frames.size(); ++i) {
      if (w[1][i] < '0' || w[1][i] > '8') return bad("a cell's frame is not 0 to 8");
      c.Frames[i] = static_cast<int16_t>(w[1][i] - '0');
    }
  }

  // The pack's name leads the game to one folder of the player's caves: a
  // plain folder name, never a path.
  if (lines.PeekStarts("pack")) {
    if (!lines.Next(line, error)) return false;
    w = Words(line);
    // Decoding and then encoding must reproduce the word exactly, so each name has a single
    // spelling.
    if (w.size() != 3 || !Decoded(w[1], r.pack) || Encoded(r.pack) != w[1] || !packs::PlainPackName(r.pack))
      return bad("expected the name of a cave pack's folder");
    if (!Number<int16_t>(w[2], 1, kLastLevel, r.packCaves)) return bad("a pack holds 1 to 50 caves");
  }

  while (lines.PeekStarts("level")) {
    if (!lines.Next(line, error)) return false;
    w = Words(line);
    LevelHash l;
    if (w.size() != 3 || !Number<int16_t>(w[1], 1, kLastLevel, l.index) || !HexNumber(w[2], l.hash))
      return bad("expected a level's number and hash");
    // Levels must run 1, 2, 3… with no gap or repeat.
    const int16_t expected = static_cast<int16_t>(r.levels.size() + 1);
    if (l.index != expected) return bad("level " + std::to_string(expected) + " was expected here");
    r.levels.push_back(l);
  }
  if (r.levels.empty()) return bad("the replay names no level");
  if (!r.pack.empty() && r.levels.size() > static_cast<size_t>(r.packCaves))
    return bad("the replay names more caves than its pack holds");

  // The keys start with none held, so a first change to "-" is refused; each change must differ
  // from the one before, at a strictly later tick.
  uint8_t keys = 0;
  while (lines.PeekStarts("keys")) {
    if (!lines.Next(line, error)) return false;
    w = Words(line);
    KeyChange k;
    if (w.size() != 3 || !Number<uint32_t>(w[1], 0, kMaxTicks, k.tick) || !ParseKeys(w[2], k.keys))
      return bad("expected an input tick and its keys");
    if (!r.keys.empty() && k.tick <= r.keys.back().tick) return bad("the input ticks do not follow in order");
    if (k.keys == keys) return bad("the keys do not change here");
    keys = k.keys;
    r.keys.push_back(k);
  }

  if (!lines.Next(line, error)) return false;
  w = Words(line);
  if (w.size() < 3 || w.size() > 4 || w[0] != "end") return bad("expected how the game ended");
  if (w[1] == "closed") r.ending = Ending::Closed;
  else if (w[1] == "over") r.ending = Ending::Over;
  else if (w[1] == "won") r.ending = Ending::Won;
  else return bad("the game ended in no known way");
  // The delivered count may reach four times kMaxTicks.
  if (!Number<uint64_t>(w[2], 0, uint64_t{kMaxTicks} * 4, r.delivered)) return bad("expected the count of ticks");
  if (w.size() == 4 && (r.format < 2 || r.ending != Ending::Closed ||
                        !Number<uint16_t>(w[3], 1, kMaxLoops, r.closedIn)))
    return bad("expected the message loop of the last tick in which the window was closed");

  if (!lines.Next(line, error)) return false;
  if (!ParseResult(Words(line), r.result)) return bad("expected the result");
  // Every key change must fall before the last input tick, and input ticks cannot outnumber all
  // ticks delivered.
  if (!r.keys.empty() && r.keys.back().tick >= r.result.ticks) return bad("keys after the last input tick");
  if (r.result.ticks > r.delivered) return bad("more input ticks than ticks");
  // Anything after the result line refuses the file, and the fault is named at the next line.
  if (!lines.AtEnd()) {
    error = lines.Where(1) + "there is more after the result";
    return false;
  }
  out = std::move(r);
  return true;
}

// bytes is cleared even when the read fails.
bool ReadSmallFile(const std::string& path, size_t cap, std::string& bytes, std::string& error) {
  // Through the one reading rule of the game: only a regular file, never a
  // pipe to wait on, and nothing larger than the cap.
  files::FileBytes file = files::ReadFileBounded(path, cap, "a file");
  bytes.clear();
  if (!file.Ok()) {
    error = file.why;
    return false;
  }
  bytes = std::move(file.bytes);
  return true;
}

bool ReadReplayFile(const std::string& path, Replay& out, std::string& error) {
  // Through the one reading rule of the game: only a regular file, never a
  // pipe to wait on, and no larger than a replay may be.
  const files::FileBytes file =
      files::ReadFileBounded(path, kMaxReplayBytes, files::FileKindName(files::FileKind::Replay));
  if (!file.Ok()) {
    error = path + ": " + file.why;
    return false;
  }
  if (!Parse(file.bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace quarrow::replay
