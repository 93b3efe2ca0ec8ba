#include "LevelFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <type_traits>

namespace quarrow {

namespace {

// A legal level holds at most three lists of 32767 entries of three numbers
// each, which stays well below this; anything larger is not a level file and is
// refused before it is read into memory.
constexpr std::uintmax_t kMaxLevelBytes = 8u << 20;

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
    if (t_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;
  }

  const std::string& Error() const { return error_; }
  int ItemLine() const { return itemLine_; }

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

  bool Fail(const Item& item, const std::string& problem) {
    error_ = "line " + std::to_string(itemLine_) + ": " + item.Name() + ": " + problem;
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
    if (p_ >= t_.size()) {
      error_ = "ends early at line " + std::to_string(line_) + ": expected " + item.Name();
      return false;
    }
    return true;
  }

  std::string_view t_;
  size_t p_ = 0;
  int line_ = 1;
  int itemLine_ = 1;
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

template <class T>
bool ReadGrid(Reader& r, const char* heading, const char* rowName, Layer<T>& layer) {
  std::string ignored;
  if (!r.Text(Item{heading}, ignored)) return false;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      if (!r.Number(Item{rowName, row, nullptr, col}, layer(col, row))) return false;
    }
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
    if (!r.Text(Item{"title"}, d.LevelName)) return false;
    if (!r.Number(Item{"level number"}, d.LevelNumber)) return false;
    if (!r.Text(Item{"music file"}, d.MusicFile)) return false;
    if (!PlainFileName(d.MusicFile)) {
      return r.Fail(Item{"music file"}, Quoted(d.MusicFile) +
                                            " is not a plain file name (no '/', '\\', '..' "
                                            "or control characters)");
    }
    if (!r.Number(Item{"cave style"}, d.CaveStyle)) return false;
    if (!r.Number(Item{"level time"}, d.LevelTime)) return false;
    if (!r.Number(Item{"starting clock"}, d.TimeLeft)) return false;
    if (!ReadEntries(r, "troll count", "troll", d.Trolls)) return false;
    if (!ReadEntries(r, "rogue count", "rogue", d.Rogues)) return false;
    if (!ReadEntries(r, "third-list count", "third-list entry", d.Extras)) return false;
    if (!ReadGrid(r, "heading before the wall rows", "wall row", d.Walls)) return false;
    if (!ReadGrid(r, "heading before the gem rows", "gem row", d.Gems)) return false;
    if (!ReadGrid(r, "heading before the ale rows", "ale row", d.Ale)) return false;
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
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) {
    error = path + ": the file is missing";
    return false;
  }
  if (ec) {
    error = path + ": cannot be read: " + ec.message();
    return false;
  }
  if (!fs::is_regular_file(st)) {
    error = path + ": is not a file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    error = path + ": cannot be read: " + ec.message();
    return false;
  }
  if (size > kMaxLevelBytes) {
    error = path + ": " + std::to_string(size) + " bytes is far too large for a level file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened: " + std::strerror(errno);
    return false;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  std::string problem;
  if (!ParseLevel(text, out, problem)) {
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
