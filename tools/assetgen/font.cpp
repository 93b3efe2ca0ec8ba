// Our own pixel font for the words painted into pictures.
#include "tools/assetgen/font.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace assetgen {
namespace {

// Both the glyph parser and BaseMask stop at this count, so rows past the ninth in a source string
// are never read.
constexpr int kRows = 9;  // 7 rows above the baseline, 2 for descenders

struct GlyphSrc {
  char c;
  const char* rows;  // rows joined by '|', 'X' is ink; missing rows are blank
};

// Each glyph's width is the length of its rows; spacing is added when drawing.
const GlyphSrc kGlyphs[] = {
    {' ', "...|...|...|...|...|...|..."},
    {'A', ".XXX.|X...X|X...X|XXXXX|X...X|X...X|X...X"},
    {'B', "XXXX.|X...X|X...X|XXXX.|X...X|X...X|XXXX."},
    {'C', ".XXX.|X...X|X....|X....|X....|X...X|.XXX."},
    {'D', "XXXX.|X...X|X...X|X...X|X...X|X...X|XXXX."},
    {'E', "XXXXX|X....|X....|XXXX.|X....|X....|XXXXX"},
    {'F', "XXXXX|X....|X....|XXXX.|X....|X....|X...."},
    {'G', ".XXX.|X...X|X....|X.XXX|X...X|X...X|.XXXX"},
    {'H', "X...X|X...X|X...X|XXXXX|X...X|X...X|X...X"},
    {'I', "XXX|.X.|.X.|.X.|.X.|.X.|XXX"},
    {'J', "..XXX|...X.|...X.|...X.|...X.|X..X.|.XX.."},
    {'K', "X...X|X..X.|X.X..|XX...|X.X..|X..X.|X...X"},
    {'L', "X....|X....|X....|X....|X....|X....|XXXXX"},
    {'M', "X...X|XX.XX|X.X.X|X.X.X|X...X|X...X|X...X"},
    {'N', "X...X|X...X|XX..X|X.X.X|X..XX|X...X|X...X"},
    {'O', ".XXX.|X...X|X...X|X...X|X...X|X...X|.XXX."},
    {'P', "XXXX.|X...X|X...X|XXXX.|X....|X....|X...."},
    {'Q', ".XXX.|X...X|X...X|X...X|X.X.X|X..X.|.XX.X"},
    {'R', "XXXX.|X...X|X...X|XXXX.|X.X..|X..X.|X...X"},
    {'S', ".XXXX|X....|X....|.XXX.|....X|....X|XXXX."},
    {'T', "XXXXX|..X..|..X..|..X..|..X..|..X..|..X.."},
    {'U', "X...X|X...X|X...X|X...X|X...X|X...X|.XXX."},
    {'V', "X...X|X...X|X...X|X...X|X...X|.X.X.|..X.."},
    {'W', "X...X|X...X|X...X|X.X.X|X.X.X|X.X.X|.X.X."},
    {'X', "X...X|X...X|.X.X.|..X..|.X.X.|X...X|X...X"},
    {'Y', "X...X|X...X|.X.X.|..X..|..X..|..X..|..X.."},
    {'Z', "XXXXX|....X|...X.|..X..|.X...|X....|XXXXX"},
    {'a', ".....|.....|.XXX.|....X|.XXXX|X...X|.XXXX"},
    {'b', "X....|X....|XXXX.|X...X|X...X|X...X|XXXX."},
    {'c', ".....|.....|.XXX.|X....|X....|X...X|.XXX."},
    {'d', "....X|....X|.XXXX|X...X|X...X|X...X|.XXXX"},
    {'e', ".....|.....|.XXX.|X...X|XXXXX|X....|.XXX."},
    {'f', "..XX|.X..|XXX.|.X..|.X..|.X..|.X.."},
    {'g', ".....|.....|.XXXX|X...X|X...X|X...X|.XXXX|....X|.XXX."},
    {'h', "X....|X....|XXXX.|X...X|X...X|X...X|X...X"},
    {'i', "X|.|X|X|X|X|X"},
    {'j', "..X|...|..X|..X|..X|..X|..X|X.X|.X."},
    {'k', "X...|X...|X..X|X.X.|XX..|X.X.|X..X"},
    {'l', "XX.|.X.|.X.|.X.|.X.|.X.|XXX"},
    {'m', ".....|.....|XX.X.|X.X.X|X.X.X|X.X.X|X.X.X"},
    {'n', ".....|.....|XXXX.|X...X|X...X|X...X|X...X"},
    {'o', ".....|.....|.XXX.|X...X|X...X|X...X|.XXX."},
    {'p', ".....|.....|XXXX.|X...X|X...X|X...X|XXXX.|X....|X...."},
    {'q', ".....|.....|.XXXX|X...X|X...X|X...X|.XXXX|....X|....X"},
    {'r', "....|....|X.XX|XX..|X...|X...|X..."},
    {'s', ".....|.....|.XXXX|X....|.XXX.|....X|XXXX."},
    {'t', ".X..|.X..|XXX.|.X..|.X..|.X..|..XX"},
    {'u', ".....|.....|X...X|X...X|X...X|X...X|.XXXX"},
    {'v', ".....|.....|X...X|X...X|X...X|.X.X.|..X.."},
    {'w', ".....|.....|X...X|X...X|X.X.X|X.X.X|.X.X."},
    {'x', ".....|.....|X...X|.X.X.|..X..|.X.X.|X...X"},
    {'y', ".....|.....|X...X|X...X|X...X|X...X|.XXXX|....X|.XXX."},
    {'z', ".....|.....|XXXXX|...X.|..X..|.X...|XXXXX"},
    {'0', ".XXX.|X...X|X..XX|X.X.X|XX..X|X...X|.XXX."},
    {'1', ".X.|XX.|.X.|.X.|.X.|.X.|XXX"},
    {'2', ".XXX.|X...X|....X|...X.|..X..|.X...|XXXXX"},
    {'3', "XXXXX|...X.|..X..|...X.|....X|X...X|.XXX."},
    {'4', "...X.|..XX.|.X.X.|X..X.|XXXXX|...X.|...X."},
    {'5', "XXXXX|X....|XXXX.|....X|....X|X...X|.XXX."},
    {'6', "..XX.|.X...|X....|XXXX.|X...X|X...X|.XXX."},
    {'7', "XXXXX|....X|...X.|..X..|.X...|.X...|.X..."},
    {'8', ".XXX.|X...X|X...X|.XXX.|X...X|X...X|.XXX."},
    {'9', ".XXX.|X...X|X...X|.XXXX|....X|...X.|.XX.."},
    {'.', ".|.|.|.|.|.|X"},
    {',', "..|..|..|..|..|..|.X|X."},
    {':', ".|.|X|.|.|X|."},
    {';', "..|..|.X|..|..|.X|X."},
    {'!', "X|X|X|X|X|.|X"},
    {'?', ".XXX.|X...X|....X|...X.|..X..|.....|..X.."},
    {'\'', "X|X|.|.|.|.|."},
    {'"', "X.X|X.X|...|...|...|...|..."},
    {'-', "....|....|....|XXXX|....|....|...."},
    {'+', ".....|..X..|..X..|XXXXX|..X..|..X..|....."},
    {'/', "....X|....X|...X.|..X..|.X...|X....|X...."},
    {'(', "..X|.X.|X..|X..|X..|.X.|..X"},
    {')', "X..|.X.|..X|..X|..X|.X.|X.."},
    {'&', ".XX..|X..X.|X.X..|.X...|X.X.X|X..X.|.XX.X"},
    {'#', ".X.X.|.X.X.|XXXXX|.X.X.|XXXXX|.X.X.|.X.X."},
    {'%', "XX...|XX..X|...X.|..X..|.X...|X..XX|...XX"},
};

// A parsed glyph: ink is a fixed grid 8 cells wide per row, indexed y * 8 + x, and w is the length
// of the glyph's first source row.
struct Glyph {
  int w = 0;
  std::array<uint8_t, kRows * 8> ink{};  // at most 8 columns
  bool On(int x, int y) const { return ink[y * 8 + x] != 0; }
};

// Builds the lookup table once, on the first call, through the lambda that initialises the static.
// After that, each call is a plain index into the table.
const Glyph& GlyphFor(char c) {
  static std::array<Glyph, 128> table = [] {
    std::array<Glyph, 128> t{};
    // The fallback: a hollow box, so that a missing character shows.
    Glyph box;
    // The box is 4 columns by 7 rows, with ink only on its outer rim, so it sits on the baseline
    // like a capital letter.
    box.w = 4;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 4; ++x) box.ink[y * 8 + x] = (y == 0 || y == 6 || x == 0 || x == 3);
    // Every slot starts as the box. Only characters listed in kGlyphs are overwritten below, so
    // any other code still draws the box.
    t.fill(box);
    for (const GlyphSrc& g : kGlyphs) {
      Glyph out;
      const char* p = g.rows;
      // The width is taken from the first row only. For example, 'i' is "X|.|X|X|X|X|X", which
      // gives a width of 1.
      out.w = static_cast<int>(std::strcspn(p, "|"));
      // If a string has fewer rows than kRows, the loop stops when the text runs out and the
      // remaining rows stay blank. This is how the 7-row glyphs get empty descender rows.
      for (int y = 0; y < kRows && *p; ++y) {
        for (int x = 0; *p && *p != '|'; ++x, ++p)
          if (*p == 'X' && x < 8) out.ink[y * 8 + x] = 1;
        // Steps over the separator, so the next row starts at its first cell.
        if (*p == '|') ++p;
      }
      // The cast keeps the index from going negative when char is signed.
      t[static_cast<unsigned char>(g.c)] = out;
    }
    return t;
  }();
  // Masking with 127 keeps every byte inside the 128-entry table.
  return table[static_cast<unsigned char>(c) & 127];
}

// The text at scale 1 with one blank column between glyphs.
Mask BaseMask(const std::string& text) {
  // Each glyph adds its width plus one gap, and the trailing gap is then removed. For example,
  // "Hi" gives (5+1)+(1+1)-1 = 7. Empty text gives 0, and the next line widens that to a 1-pixel
  // mask.
  int w = 0;
  for (char c : text) w += GlyphFor(c).w + 1;
  w = std::max(0, w - 1);
  Mask m(std::max(1, w), kRows);
  int x0 = 0;
  for (char c : text) {
    const Glyph& g = GlyphFor(c);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < g.w; ++x)
        if (g.On(x, y)) m.Set(x0 + x, y);
    // Advances past the glyph and its one blank column; this must match the sum above, or the last
    // glyph would be clipped by Set.
    x0 += g.w + 1;
  }
  return m;
}

// Doubles a mask, cutting the corners of diagonal steps (the well-known
// "scale2x" rule), so that big letters get clean slopes instead of stairs.
Mask Scale2x(const Mask& s) {
  // Each source pixel becomes a 2x2 block. Its neighbours are a above, b right, c left and e
  // below. A neighbour outside the mask reads as off because Mask::On bounds-checks.
  Mask d(s.w * 2, s.h * 2);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const bool p = s.On(x, y), a = s.On(x, y - 1), b = s.On(x + 1, y), c = s.On(x - 1, y), e = s.On(x, y + 1);
      bool q[4] = {p, p, p, p};
      // A quarter copies the shared value of its two adjoining neighbours only when they agree and
      // the two opposite neighbours differ. For example, a blank pixel with ink above and to the
      // left, but not below or to the right, gets its top-left quarter inked, which fills the
      // stair step.
      if (c == a && c != e && a != b) q[0] = a;
      if (a == b && a != c && b != e) q[1] = b;
      if (e == c && e != b && c != a) q[2] = c;
      if (b == e && b != a && e != c) q[3] = e;
      if (q[0]) d.Set(2 * x, 2 * y);
      if (q[1]) d.Set(2 * x + 1, 2 * y);
      if (q[2]) d.Set(2 * x, 2 * y + 1);
      if (q[3]) d.Set(2 * x + 1, 2 * y + 1);
    }
  return d;
}

// Scale times 2 to the power smooth, with scale clamped to at least 1 and smooth to at least 0.
// For example, scale 2 and smooth 1 give a factor of 4.
int Factor(const FontLook& look) { return std::max(1, look.scale) << std::max(0, look.smooth); }

}  // namespace

// For example, with a factor of 4 a line is 9 × 4 = 36 pixels high.
int LineHeight(const FontLook& look) { return kRows * Factor(look); }
int CapHeight(const FontLook& look) { return 7 * Factor(look); }

int TextWidth(const std::string& text, const FontLook& look) {
  // Computes the same width TextMask produces, so callers can lay out text without rendering it.
  return BaseMask(text).w * Factor(look) + std::max(0, look.bold);
}

Mask TextMask(const std::string& text, const FontLook& look) {
  Mask m = BaseMask(text);
  // Smoothing runs before the whole-number scaling, so the cut corners are made at the finest step
  // and then enlarged.
  for (int i = 0; i < look.smooth; ++i) m = Scale2x(m);
  const int s = std::max(1, look.scale);
  const int bold = std::max(0, look.bold);
  // The extra bold columns on the right give room for the rightmost stroke's smear.
  Mask out(m.w * s + bold, m.h * s);
  // Each output pixel maps back to a source pixel through x / s and y / s, which is
  // nearest-neighbour enlargement.
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < m.w * s; ++x)
      if (m.On(x / s, y / s))
        for (int b = 0; b <= bold; ++b) out.Set(x + b, y);
  return out;
}

// Every inked pixel stamps a (2r+1)-square, so diagonal neighbours grow too. For example, with r =
// 1 a 3x3 mask becomes 5x5, and source pixel (x, y) lands at (x+1, y+1).
Mask Dilate(const Mask& m, int r) {
  Mask out(m.w + 2 * r, m.h + 2 * r);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.On(x, y))
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) out.Set(x + r + dx, y + r + dy);
  return out;
}

}  // namespace assetgen
