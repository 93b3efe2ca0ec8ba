// The level file reader and writer: text in, level data out, or a message saying what is wrong and where.
#include "game/LevelFile.h"

#include <limits>
#include <type_traits>

#include "files/FileRead.h"
#include "files/TextBounds.h"

namespace quarrow {

namespace {

// The longest name a file can have.
constexpr size_t kMaxFileNameBytes = 255;

// How much of an offending item a message quotes.
constexpr size_t kMaxQuoted = 24;

// Quotes an item for a one-line message: printable ASCII only, cut short.
std::string Quoted(std::string_view item) {
  std::string out = "'";
  for (size_t i = 0; i < item.size() && i < kMaxQuoted; ++i) {
    const auto ch = static_cast<unsigned char>(item[i]);
    out += (ch < 0x20 || ch >= 0x7F) ? '?' : static_cast<char>(ch);
  }
  if (item.size() > kMaxQuoted) out += "...";
  out += "'";
  return out;
}

// The name of an item as the messages show it: "title", "troll 2 direction",
// "wall row 7 column 3". Built only when a message needs it, so reading a
// well-formed level costs no string work per value.
struct Item {
  const char* Text = "";
  int Index = 0;                 // entry or row number, from 1
  const char* Field = nullptr;   // "x", "y", "direction"
  int Column = 0;                // column of a grid row, from 1

  std::string Name() const {
    std::string name = Text;
    if (Index > 0) name += " " + std::to_string(Index);
    if (Field != nullptr) name += std::string(" ") + Field;
    if (Column > 0) name += " column " + std::to_string(Column);
    return name;
  }
};

template <class T>
const char* TypeName() {
  if constexpr (std::is_same_v<T, int16_t>) return "a 16-bit number";
  if constexpr (std::is_same_v<T, int32_t>) return "a 32-bit number";
  if constexpr (std::is_same_v<T, uint8_t>) return "an 8-bit unsigned number";
  return "a number";
}

// Walks the text item by item. Items are separated by a comma or a line break
// (CR LF, LF or CR); blanks before an item and empty lines are skipped.
class Reader {
 public:
  explicit Reader(std::string_view text) : t_(text) {
    // A byte-order mark from an editor is not part of the title.
    if (t_.substr(0, 3) == "\xEF\xBB\xBF") p_ = lineStart_ = 3;
  }

  const std::string& Error() const { return error_; }
  int ItemLine() const { return itemLine_; }
  // Whether the item read last was the first on its line.
  bool ItemBeganLine() const { return itemBeganLine_; }

  // A text item that is the whole of its line's rest: as Text, except that an
  // empty line is an empty item rather than a gap before the next one (an
  // item ends at a line break, and the title and the music name mean
  // something even when empty).
  bool LineText(const Item& item, std::string& out) {
    if (started_) {
      SkipBlanks();
      if (p_ < t_.size() && t_[p_] == ',') ++p_;
      else if (AtBreak()) SkipBreak();
    }
    // What follows is the item itself, so Text finds no separator to skip.
    SkipBlanks();
    if (p_ < t_.size() && (AtBreak() || t_[p_] == ',')) {
      started_ = true;
      itemLine_ = line_;
      itemBeganLine_ = true;
      out.clear();
      return true;
    }
    return Text(item, out);
  }

  // How many values stand on the rest of the current line, after the item
  // read last. A comma with nothing after it counts for none.
  int ValuesLeftOnLine() const {
    int n = 0;
    bool inValue = false;
    for (size_t q = p_; q < t_.size() && t_[q] != '\r' && t_[q] != '\n'; ++q) {
      const bool separator = t_[q] == ',' || IsBlank(t_[q]);
      if (!separator && !inValue) ++n;
      inValue = !separator;
    }
    return n;
  }

  // A text item: to the next comma or line break, trailing blanks dropped; or,
  // when it starts with a double quote, to the closing quote, commas kept.
  bool Text(const Item& item, std::string& out) {
    if (!Begin(item)) return false;
    if (t_[p_] == '"') {
      size_t q = p_ + 1;
      while (q < t_.size() && t_[q] != '"' && t_[q] != '\r' && t_[q] != '\n') ++q;
      if (q >= t_.size() || t_[q] != '"') {
        return Fail(item, "the closing double quote is missing");
      }
      out.assign(t_.substr(p_ + 1, q - p_ - 1));
      p_ = q + 1;
      SkipBlanks();
      if (p_ < t_.size() && t_[p_] != ',' && !AtBreak()) {
        return Fail(item, Quoted(RestOfLine()) + " follows the closing double quote");
      }
      return true;
    }
    size_t q = p_;
    while (q < t_.size() && t_[q] != ',' && t_[q] != '\r' && t_[q] != '\n') ++q;
    size_t end = q;
    while (end > p_ && IsBlank(t_[end - 1])) --end;
    out.assign(t_.substr(p_, end - p_));
    p_ = q;
    return true;
  }

  // A decimal number with an optional sign that must fit T. It ends at a
  // comma, a line break or a blank.
  template <class T>
  bool Number(const Item& item, T& out) {
    if (!Begin(item)) return false;
    size_t q = p_;
    while (q < t_.size() && t_[q] != ',' && t_[q] != '\r' && t_[q] != '\n' && !IsBlank(t_[q])) ++q;
    const std::string_view token = t_.substr(p_, q - p_);
    if (token.empty()) return Fail(item, "a number is missing");
    size_t i = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    if (i == token.size()) return Fail(item, Quoted(token) + " is not a number");
    // Saturates far above every type we read, so a long run of digits is simply too big.
    constexpr int64_t kCap = int64_t{1} << 40;
    int64_t value = 0;
    for (; i < token.size(); ++i) {
      const char ch = token[i];
      if (ch < '0' || ch > '9') return Fail(item, Quoted(token) + " is not a number");
      if (value < kCap) value = value * 10 + (ch - '0');
    }
    if (token[0] == '-') value = -value;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
      return Fail(item, Quoted(token) + " does not fit " + TypeName<T>());
    }
    out = static_cast<T>(value);
    p_ = q;
    return true;
  }

  // After the last item only blanks and line breaks may follow.
  bool Finish() {
    SkipBlanks();
    SkipSpace();
    if (p_ < t_.size()) {
      error_ = "line " + std::to_string(line_) + ": unexpected data after the last ale row: " +
               Quoted(RestOfLine());
      return false;
    }
    return true;
  }

  // Nothing but blanks and line breaks.
  bool Empty() {
    const size_t keep = p_;
    const int keepLine = line_;
    SkipSpace();
    const bool empty = p_ >= t_.size();
    p_ = keep;
    line_ = keepLine;
    return empty;
  }

  bool Fail(const Item& item, const std::string& problem) { return FailAt(itemLine_, item, problem); }
  bool FailAt(int line, const Item& item, const std::string& problem) {
    error_ = "line " + std::to_string(line) + ": " + item.Name() + ": " + problem;
    return false;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  bool AtBreak() const { return p_ < t_.size() && (t_[p_] == '\r' || t_[p_] == '\n'); }
  void SkipBlanks() {
    while (p_ < t_.size() && IsBlank(t_[p_])) ++p_;
  }
  void SkipBreak() {
    if (t_[p_] == '\r' && p_ + 1 < t_.size() && t_[p_ + 1] == '\n') ++p_;
    ++p_;
    ++line_;
    lineStart_ = p_;
  }
  void SkipSpace() {
    for (;;) {
      SkipBlanks();
      if (!AtBreak()) return;
      SkipBreak();
    }
  }
  std::string_view RestOfLine() const {
    size_t q = p_;
    while (q < t_.size() && t_[q] != '\r' && t_[q] != '\n') ++q;
    return t_.substr(p_, q - p_);
  }

  // Moves past the separator that ended the previous item to the start of the
  // next one. A number that ended at a blank needs no separator: the next item
  // may start right after the blanks.
  bool Begin(const Item& item) {
    if (started_) {
      SkipBlanks();
      if (p_ < t_.size() && t_[p_] == ',') {
        ++p_;
      } else if (AtBreak()) {
        SkipBreak();
      }
    }
    started_ = true;
    SkipSpace();
    itemLine_ = line_;
    size_t q = p_;
    while (q > lineStart_ && IsBlank(t_[q - 1])) --q;
    itemBeganLine_ = q == lineStart_;
    if (p_ >= t_.size()) {
      error_ = "ends early at line " + std::to_string(line_) + ": expected " + item.Name();
      return false;
    }
    return true;
  }

  std::string_view t_;
  size_t p_ = 0;
  size_t lineStart_ = 0;
  int line_ = 1;
  int itemLine_ = 1;
  bool itemBeganLine_ = false;
  bool started_ = false;
  std::string error_;
};

bool ReadEntries(Reader& r, const char* countName, const char* entryName,
                 std::vector<ActorEntry>& list) {
  int16_t count = 0;
  if (!r.Number(Item{countName}, count)) return false;
  // No reserve by the count: a count of 30000 in a short file must fail at the
  // end of the text, not allocate for entries that are not there.
  for (int i = 1; i <= count; ++i) {
    ActorEntry e;
    if (!r.Number(Item{entryName, i, "x"}, e.X)) return false;
    if (!r.Number(Item{entryName, i, "y"}, e.Y)) return false;
    if (!r.Number(Item{entryName, i, "direction"}, e.Dir)) return false;
    list.push_back(e);
  }
  return true;
}

// Whether a heading holds what looks like a grid value.
bool LooksLikeValue(const std::string& text) {
  if (text.empty()) return false;
  for (const char ch : text)
    if ((ch < '0' || ch > '9') && ch != '-' && ch != '+') return false;
  return true;
}

// The layout of a grid row is free, but a row written as its own line must
// end with its line: that is where a missing or an extra value shows, and the
// message names the row rather than a later item that the count pushed aside.
template <class T>
bool ReadGrid(Reader& r, const char* heading, const char* rowName, const char* tooMany, Layer<T>& layer,
              bool lastGrid) {
  std::string text;
  if (!r.Text(Item{heading}, text)) return false;
  if (r.ItemBeganLine() && LooksLikeValue(text) && r.ValuesLeftOnLine() > 0)
    return r.Fail(Item{heading}, std::string("a line of values stands where the heading belongs: ") + tooMany);
  for (int row = 1; row <= kRows; ++row) {
    bool ownLine = false;
    int firstLine = 0, nextLineColumn = 0, lastLine = 0;
    for (int col = 1; col <= kCols; ++col) {
      if (!r.Number(Item{rowName, row, nullptr, col}, layer(col, row))) return false;
      if (col == 1) {
        ownLine = r.ItemBeganLine();
        firstLine = r.ItemLine();
      } else if (nextLineColumn == 0 && r.ItemLine() != firstLine) {
        nextLineColumn = col;
      }
      lastLine = r.ItemLine();
    }
    // The last ale row is judged by what may follow the whole level.
    if (!ownLine || (lastGrid && row == kRows)) continue;
    const int more = r.ValuesLeftOnLine();
    if (more == 0) continue;
    // Named at the line the row begins on, where the author will look.
    const Item item{rowName, row};
    const std::string holds = "; a row holds " + std::to_string(kCols);
    if (lastLine == firstLine) return r.FailAt(firstLine, item, "it has " + std::to_string(kCols + more) + " values" + holds);
    if (lastLine == firstLine + 1)
      return r.FailAt(firstLine, item, "it has " + std::to_string(nextLineColumn - 1) + " values" + holds);
    return r.FailAt(firstLine, item,
                    "its values run on to line " + std::to_string(lastLine) + " and stop in the middle of it" + holds);
  }
  return true;
}

// The music name becomes a path inside the sound folder; it must not lead out of it.
bool PlainFileName(const std::string& name) {
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    return false;
  }
  for (const char ch : name) {
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool ParseLevel(std::string_view text, LevelData& out, std::string& error) {
  Reader r(text);
  if (r.Empty()) {
    error = "the file is empty";
    return false;
  }
  LevelData d;
  const bool ok = [&] {
    if (!r.LineText(Item{"title"}, d.LevelName)) return false;
    if (files::CountChars(d.LevelName) > kMaxTitleChars) {
      return r.Fail(Item{"title"}, "it has " + std::to_string(files::CountChars(d.LevelName)) +
                                       " characters, more than any screen can show; a title has at most " +
                                       std::to_string(kMaxTitleChars));
    }
    if (!r.Number(Item{"level number"}, d.LevelNumber)) return false;
    if (!r.LineText(Item{"music file"}, d.MusicFile)) return false;
    if (d.MusicFile.size() > kMaxFileNameBytes) {
      return r.Fail(Item{"music file"}, Quoted(d.MusicFile) + " is longer than a file name can be");
    }
    if (!PlainFileName(d.MusicFile)) {
      return r.Fail(Item{"music file"}, Quoted(d.MusicFile) +
                                            " is not a plain file name (no '/', '\\', '..' "
                                            "or control characters)");
    }
    if (!r.Number(Item{"cave style"}, d.CaveStyle)) return false;
    if (d.CaveStyle < 1 || d.CaveStyle > kMaxCaveStyle) {
      return r.Fail(Item{"cave style"}, std::to_string(d.CaveStyle) + " is no cave style; styles are numbered 1 to " +
                                            std::to_string(kMaxCaveStyle));
    }
    if (!r.Number(Item{"level time"}, d.LevelTime)) return false;
    if (!r.Number(Item{"starting clock"}, d.TimeLeft)) return false;
    if (!ReadEntries(r, "troll count", "troll", d.Trolls)) return false;
    if (!ReadEntries(r, "rogue count", "rogue", d.Rogues)) return false;
    if (!ReadEntries(r, "third-list count", "third-list entry", d.Extras)) return false;
    if (!ReadGrid(r, "heading before the wall rows", "wall row", "the lists above hold more entries than their counts say",
                  d.Walls, false))
      return false;
    if (!ReadGrid(r, "heading before the gem rows", "gem row", "there are more than 18 wall rows", d.Gems, false))
      return false;
    if (!ReadGrid(r, "heading before the ale rows", "ale row", "there are more than 18 gem rows", d.Ale, true))
      return false;
    return r.Finish();
  }();
  if (!ok) {
    error = r.Error();
    return false;
  }
  out = std::move(d);
  return true;
}

bool ReadLevelFile(const std::string& path, LevelData& out, std::string& error) {
  files::FileBytes file = files::ReadFileBounded(path, files::FileKind::Level);
  if (!file.Ok()) {
    error = path + ": " + (file.status == files::FileStatus::Missing ? file.why : "cannot be read: " + file.why);
    return false;
  }
  std::string problem;
  if (!ParseLevel(file.bytes, out, problem)) {
    error = path + ": " + problem;
    return false;
  }
  return true;
}

namespace {

// A text item as the reader reads it back: bare when it can be, in double
// quotes when a bare one would lose something (it is empty, so the reader
// would skip to the next line; it holds a comma; it starts or ends with a
// blank; it starts with a quote).
std::string TextItem(const std::string& text) {
  const bool bare = !text.empty() && text.find(',') == std::string::npos && text.front() != ' ' &&
                    text.front() != '\t' && text.front() != '"' && text.back() != ' ' && text.back() != '\t';
  return bare ? text : "\"" + text + "\"";
}

template <class T>
void GridRows(std::string& out, const char* heading, const Layer<T>& layer) {
  out += heading;
  out += '\n';
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      if (c > 1) out += ',';
      out += std::to_string(static_cast<int>(layer(c, r)));
    }
    out += '\n';
  }
}

void Entries(std::string& out, const std::vector<ActorEntry>& list) {
  out += std::to_string(list.size()) + "\n";
  for (const ActorEntry& e : list)
    out += std::to_string(e.X) + "," + std::to_string(e.Y) + "," + std::to_string(e.Dir) + "\n";
}

}  // namespace

std::string FormatLevel(const LevelData& d) {
  std::string out;
  out += TextItem(d.LevelName) + "\n";
  out += std::to_string(d.LevelNumber) + "\n";
  out += TextItem(d.MusicFile) + "\n";
  out += std::to_string(d.CaveStyle) + "\n";
  out += std::to_string(d.LevelTime) + "\n";
  out += std::to_string(d.TimeLeft) + "\n";
  Entries(out, d.Trolls);
  Entries(out, d.Rogues);
  Entries(out, d.Extras);
  GridRows(out, "Walls", d.Walls);
  GridRows(out, "Gems", d.Gems);
  GridRows(out, "Ale", d.Ale);
  return out;
}

bool WritableLevel(const LevelData& level, std::string& text, std::string& error) {
  std::string formatted = FormatLevel(level);
  LevelData back;
  std::string problem;
  if (!ParseLevel(formatted, back, problem)) {
    error = "the level reader would refuse it: " + problem;
    return false;
  }
  if (!(back == level)) {
    // Only the texts can come back other than written: a line break or a
    // quote inside a quoted text.
    error = back.LevelName != level.LevelName   ? "the title cannot be written as it is (no line breaks, and no "
                                                  "double quote in a title that needs quotes)"
            : back.MusicFile != level.MusicFile ? "the music file name cannot be written as it is"
                                                : "it would not read back as it is";
    return false;
  }
  text = std::move(formatted);
  return true;
}

std::string LevelFileName(int index) { return "m" + std::to_string(index); }

}  // namespace quarrow
