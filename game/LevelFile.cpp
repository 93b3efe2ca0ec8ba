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

// An optional sign and at least one digit: what a number item looks like,
// whether or not it fits its type.
bool IsNumber(std::string_view token) {
  const size_t sign = !token.empty() && (token[0] == '-' || token[0] == '+') ? 1 : 0;
  if (token.size() == sign) return false;
  for (size_t i = sign; i < token.size(); ++i)
    if (token[i] < '0' || token[i] > '9') return false;
  return true;
}

template <class T>
const char* TypeName() {
  if constexpr (std::is_same_v<T, int16_t>) return "a 16-bit number";
  if constexpr (std::is_same_v<T, int32_t>) return "a 32-bit number";
  if constexpr (std::is_same_v<T, uint8_t>) return "an 8-bit unsigned number";
  return "a number";
}

// Walks the text item by item. Items are separated by a comma or a line break
// (CR LF, LF or CR); blanks before an item are skipped, and so are empty lines
// before a number (an empty line read as a number could only be refused). A
// comma that ends its line (blanks may follow it) is no separator of its own:
// the line break is, as on a line without it. So a line reads the same with
// or without one, wherever it stands, the last line of the file included.
class Reader {
 public:
  explicit Reader(std::string_view text) : t_(text) {
    // A byte-order mark from an editor is not part of the title.
    if (t_.substr(0, 3) == "\xEF\xBB\xBF") p_ = lineStart_ = 3;
  }

  const std::string& Error() const { return error_; }
  void AddToError(const std::string& more) { error_ += more; }
  // Whether the last failure was a text standing alone on its line where a
  // number belongs: most often the heading of the next grid, met early
  // because a grid or a list is short.
  bool FailedOnALoneText() const { return loneText_; }
  int ItemLine() const { return itemLine_; }

  // A text item where an empty line means something (the title, the music
  // name, a heading). An item ends at a line break, so an empty line there is
  // that item, empty, as long as what follows reads on from it: the next
  // line begins with a number, as the item after each of these does. When
  // the next line begins with a text instead, the empty line is only a gap
  // before the item (read as the item, it would leave that text where a
  // number belongs, and the file could not be read at all).
  bool TextItem(const Item& item, std::string& out) {
    if (started_) SkipSeparator();
    // What follows is the item itself, so Text finds no separator to skip.
    SkipBlanks();
    const bool emptyAtComma = p_ < t_.size() && t_[p_] == ',';
    if (emptyAtComma || (AtBreak() && NextLineBeginsWithNumber())) {
      started_ = true;
      itemLine_ = line_;
      itemBeganLine_ = true;
      out.clear();
      return true;
    }
    return Text(item, out);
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
    if (!IsNumber(token)) {
      const size_t keep = p_;
      p_ = q;
      loneText_ = itemBeganLine_ && ValuesLeftOnLine() == 0;
      p_ = keep;
      return Fail(item, Quoted(token) + " is not a number");
    }
    // Saturates far above every type we read, so a long run of digits is simply too big.
    constexpr int64_t kCap = int64_t{1} << 40;
    int64_t value = 0;
    for (size_t i = token[0] == '-' || token[0] == '+' ? 1 : 0; i < token.size(); ++i) {
      if (value < kCap) value = value * 10 + (token[i] - '0');
    }
    if (token[0] == '-') value = -value;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
      return Fail(item, Quoted(token) + " does not fit " + TypeName<T>());
    }
    out = static_cast<T>(value);
    p_ = q;
    return true;
  }

  // After the last item only blanks and line breaks may follow. On failure,
  // sameLine tells whether what follows stands on the line of the last value,
  // and looksLikeValues whether it begins with a number.
  bool Finish(bool& sameLine, bool& looksLikeValues) {
    const int lastLine = line_;
    SkipBlanks();
    if (CommaEndsLine()) ++p_;
    SkipSpace();
    if (p_ < t_.size()) {
      sameLine = line_ == lastLine;
      size_t q = p_;
      while (q < t_.size() && (t_[q] == ',' || IsBlank(t_[q]))) ++q;
      size_t e = q;
      while (e < t_.size() && t_[e] != ',' && t_[e] != '\r' && t_[e] != '\n' && !IsBlank(t_[e])) ++e;
      looksLikeValues = IsNumber(t_.substr(q, e - q));
      error_ = "line " + std::to_string(line_) + ": end of the file expected after the last ale row, but " +
               Quoted(RestOfLine()) + " follows";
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
  // How many values stand on the rest of the current line, from here. A
  // comma with nothing after it counts for none.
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
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  // At a comma with nothing but blanks after it on its line.
  bool CommaEndsLine() const {
    if (p_ >= t_.size() || t_[p_] != ',') return false;
    size_t q = p_ + 1;
    while (q < t_.size() && IsBlank(t_[q])) ++q;
    return q >= t_.size() || t_[q] == '\r' || t_[q] == '\n';
  }
  // Moves past the separator that ended the previous item to the start of
  // the next one: a comma, or a line break (with the comma that ends the
  // line before it, if any). A number that ended at a blank needs no
  // separator: the next item may start right after the blanks.
  void SkipSeparator() {
    SkipBlanks();
    if (CommaEndsLine()) {
      ++p_;
      SkipBlanks();
    } else if (p_ < t_.size() && t_[p_] == ',') {
      ++p_;
      return;
    }
    if (AtBreak()) SkipBreak();
  }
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
  // Whether the first item after the line breaks and blanks ahead is a
  // number (the end of the text counts as none).
  bool NextLineBeginsWithNumber() const {
    size_t q = p_;
    while (q < t_.size() && (IsBlank(t_[q]) || t_[q] == '\r' || t_[q] == '\n')) ++q;
    size_t e = q;
    while (e < t_.size() && t_[e] != ',' && t_[e] != '\r' && t_[e] != '\n' && !IsBlank(t_[e])) ++e;
    return IsNumber(t_.substr(q, e - q));
  }
  std::string_view RestOfLine() const {
    size_t q = p_;
    while (q < t_.size() && t_[q] != '\r' && t_[q] != '\n') ++q;
    return t_.substr(p_, q - p_);
  }

  // To the start of the next item, past the separator before it.
  bool Begin(const Item& item) {
    if (started_) SkipSeparator();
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
  bool loneText_ = false;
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

constexpr int kGridValues = kRows * kCols;

// What the reader saw of one grid, kept so that a refusal can say which grid
// holds too many or too few values, and on which line a row is off.
struct GridSeen {
  GridSeen(const char* rows, const char* rowItem) : Rows(rows), RowItem(rowItem) {}
  const char* Rows;     // "wall rows"
  const char* RowItem;  // "wall row"
  std::string Heading;
  int HeadingLine = 0;
  int Values = 0;
  std::vector<std::pair<int, int>> Lines;  // a line, and how many of the grid's values stand on it

  void Count(int line) {
    if (Lines.empty() || Lines.back().first != line) Lines.emplace_back(line, 0);
    ++Lines.back().second;
    ++Values;
  }
  // " (line 16 holds 20 values)": the first line, other than the one given,
  // whose values make no whole number of rows; empty when every line does.
  std::string UnevenLine(int except) const {
    for (const auto& [line, n] : Lines)
      if (line != except && n % kCols != 0)
        return " (line " + std::to_string(line) + " holds " + std::to_string(n) + " values)";
    return "";
  }
};

// Line layout is free: a grid is its heading and then 324 values, however
// they are spread over lines. A row that is short on one line and long on the
// next reads as the two rows it adds up to.
template <class T>
bool ReadGrid(Reader& r, const char* heading, GridSeen& seen, Layer<T>& layer) {
  if (!r.TextItem(Item{heading}, seen.Heading)) return false;
  seen.HeadingLine = r.ItemLine();
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      if (!r.Number(Item{seen.RowItem, row, nullptr, col}, layer(col, row))) return false;
      seen.Count(r.ItemLine());
    }
  }
  return true;
}

// Why a text standing alone on its line met grid g where a value belongs.
// Either g's heading took a value (a list or the grid before holds more than
// it should, or the heading is missing), or g itself is short and the text is
// the heading after it.
std::string ShortGridHint(const GridSeen* grids, int g) {
  const GridSeen& seen = grids[g];
  if (IsNumber(seen.Heading)) {
    std::string cause = g == 0 ? std::string("the lists above hold more entries than their counts say")
                               : std::string("the ") + grids[g - 1].Rows + " hold more than " +
                                     std::to_string(kGridValues) + " values";
    std::string hint = "; the heading before the " + std::string(seen.Rows) + " was read as " +
                       Quoted(seen.Heading) + " on line " + std::to_string(seen.HeadingLine) + ": " + cause +
                       ", or that heading is missing";
    if (g > 0 && !grids[g - 1].Lines.empty()) hint += grids[g - 1].UnevenLine(grids[g - 1].Lines.back().first);
    return hint;
  }
  return "; the " + std::string(seen.Rows) + " hold only " + std::to_string(seen.Values) + " of their " +
         std::to_string(kGridValues) + " values" + seen.UnevenLine(0);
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

namespace {

// The head of a level: its title, number, music, style and times, each
// checked as it is read.
bool ReadHead(Reader& r, LevelData& d) {
  if (!r.TextItem(Item{"title"}, d.LevelName)) return false;
  if (files::CountChars(d.LevelName) > kMaxTitleChars) {
    return r.Fail(Item{"title"}, "it has " + std::to_string(files::CountChars(d.LevelName)) +
                                     " characters, more than any screen can show; a title has at most " +
                                     std::to_string(kMaxTitleChars));
  }
  // Every screen would show the title only up to it.
  if (d.LevelName.find('\0') != std::string::npos)
    return r.Fail(Item{"title"}, "it holds a NUL character (a zero byte), where a screen's text ends");
  if (!r.Number(Item{"level number"}, d.LevelNumber)) return false;
  if (!r.TextItem(Item{"music file"}, d.MusicFile)) return false;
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
  return true;
}

}  // namespace

bool ParseLevel(std::string_view text, LevelData& out, std::string& error) {
  Reader r(text);
  if (r.Empty()) {
    error = "line 1: title: the file is empty";
    return false;
  }
  LevelData d;
  GridSeen grids[3] = {{"wall rows", "wall row"}, {"gem rows", "gem row"}, {"ale rows", "ale row"}};
  const bool ok = [&] {
    if (!ReadHead(r, d)) return false;
    if (!ReadEntries(r, "troll count", "troll", d.Trolls)) return false;
    if (!ReadEntries(r, "rogue count", "rogue", d.Rogues)) return false;
    if (!ReadEntries(r, "third-list count", "third-list entry", d.Extras)) return false;
    const char* const headings[3] = {"heading before the wall rows", "heading before the gem rows",
                                     "heading before the ale rows"};
    auto grid = [&](int g, auto& layer) {
      if (ReadGrid(r, headings[g], grids[g], layer)) return true;
      if (r.FailedOnALoneText()) r.AddToError(ShortGridHint(grids, g));
      return false;
    };
    if (!grid(0, d.Walls) || !grid(1, d.Gems) || !grid(2, d.Ale)) return false;
    bool sameLine = false, looksLikeValues = false;
    if (!r.Finish(sameLine, looksLikeValues)) {
      if (looksLikeValues) {
        const GridSeen& ale = grids[2];
        r.AddToError(std::string("; the ale rows hold more than ") + std::to_string(kGridValues) + " values" +
                     ale.UnevenLine(sameLine ? ale.Lines.back().first : 0));
      }
      return false;
    }
    return true;
  }();
  if (!ok) {
    error = r.Error();
    return false;
  }
  out = std::move(d);
  return true;
}

HeadResult ParseLevelHead(std::string_view text, bool whole, LevelData& out, std::string& error) {
  if (!whole) {
    // Whole lines only: an item never runs past a line break, so each one
    // read here reads as it does in the whole file.
    const size_t end = text.find_last_of("\r\n");
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  }
  Reader r(text);
  if (r.Empty()) {
    if (!whole) return HeadResult::Unknown;
    error = "line 1: title: the file is empty";
    return HeadResult::Refused;
  }
  LevelData d;
  if (!ReadHead(r, d)) {
    // Where the text read ran out, the rest of the file decides.
    if (!whole && r.Error().find("ends early") == 0) return HeadResult::Unknown;
    error = r.Error();
    return HeadResult::Refused;
  }
  out.LevelName = std::move(d.LevelName);
  out.LevelNumber = d.LevelNumber;
  out.MusicFile = std::move(d.MusicFile);
  out.CaveStyle = d.CaveStyle;
  out.LevelTime = d.LevelTime;
  out.TimeLeft = d.TimeLeft;
  return HeadResult::Read;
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
