// Our own pixel font for the words painted into pictures (headings, buttons,
// titles). Capitals are 7 pixels high, lower case has 2-pixel descenders, so a
// line is 9 rows at scale 1. Text is rendered to a mask first; the pictures
// colour, outline and shade the mask as they like.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Mask {
  int w = 0, h = 0;
  std::vector<uint8_t> bits;
  Mask() = default;
  Mask(int width, int height) : w(width), h(height), bits(static_cast<size_t>(width) * height, 0) {}
  bool On(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && bits[static_cast<size_t>(y) * w + x]; }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) bits[static_cast<size_t>(y) * w + x] = 1;
  }
};

struct FontLook {
  int scale = 1;   // whole-number enlargement of the 5x7 glyphs
  int smooth = 0;  // rounds diagonals: each pass doubles the size (on top of scale)
  int bold = 0;    // extra pixels added to the right of every stroke
};

// Height of a line of text (cap height plus descender) for the given look.
int LineHeight(const FontLook& look);
// Height of capitals alone, the part a centred heading is balanced on.
int CapHeight(const FontLook& look);
int TextWidth(const std::string& text, const FontLook& look);
// Characters the font has no glyph for are drawn as a small box, so a missing
// glyph is seen on the contact sheet instead of silently vanishing.
Mask TextMask(const std::string& text, const FontLook& look);

// Grows a mask by r pixels on every side (8-neighbour); the result is offset by r.
Mask Dilate(const Mask& m, int r);

}  // namespace assetgen
