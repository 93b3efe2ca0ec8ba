// Drawing tools shared by the cave tiles and the screen pictures: repeatable
// noise, palette ramps with dithering, bevels, sparkles, gems and painted text.
// Everything draws from the palette, so tiles, screens and figures match.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/font.h"
#include "tools/assetgen/image.h"

namespace assetgen {

// Deterministic noise: the same inputs give the same picture on every run.
uint32_t Hash(int x, int y, uint32_t seed);
double Rand01(int x, int y, uint32_t seed);  // [0, 1)
// Smooth value noise in [0, 1] on a lattice of `cell` pixels. With a period
// (a multiple of cell) the lattice wraps, so a tile of that size joins itself.
double ValueNoise(double x, double y, int cell, uint32_t seed, int period = 0);
// Octaves of value noise, each half the cell of the one before, in [0, 1].
double Fbm(double x, double y, int cell, int octaves, uint32_t seed, int period = 0);
double SmoothStep(double e0, double e1, double x);

// Palette indices from dark to light. A fractional position is dithered
// between its two neighbours, so shading stays inside the palette.
struct Ramp {
  std::vector<int> idx;
  int Last() const { return static_cast<int>(idx.size()) - 1; }
  Rgb At(int i) const;
  Rgb Grain(double v, int x, int y, uint32_t seed) const;  // scattered dither: rock grain
  Rgb Ordered(double v, int x, int y) const;               // 4x4 ordered dither: calm gradients
};

void FillRect(Image& img, int x, int y, int w, int h, Rgb c);
void Outline(Image& img, int x, int y, int w, int h, Rgb c);
// Raised edge: light on the top and left, dark on the bottom and right.
// Swap the colours for a sunken one.
void Bevel(Image& img, int x, int y, int w, int h, Rgb light, Rgb dark, int thick = 1);
void Line(Image& img, int x0, int y0, int x1, int y1, Rgb c);
void FillEllipse(Image& img, double cx, double cy, double rx, double ry, Rgb c);
// A four-pointed glint with a bright core.
void Sparkle(Image& img, int cx, int cy, int r, Rgb core, Rgb ray);
// A small round rivet head lit from the top left.
void Rivet(Image& img, int cx, int cy);

enum class GemKind { kRuby, kEmerald, kAmethyst, kDiamond, kGold };
// A cut gem seen from the side (table, crown, pavilion), `w` pixels wide,
// centred on cx with its table at `top`. Shaded with the light from the top left.
void DrawGem(Image& img, int cx, int top, int w, GemKind kind);

// A stone slab: textured fill from a ramp with a raised bevel.
void StoneSlab(Image& img, int x, int y, int w, int h, const Ramp& ramp, double base, uint32_t seed);
// Dark masonry of 56x24 blocks, quiet enough for headings and values to sit on.
void Masonry(Image& img, int x, int y, int w, int h, uint32_t seed);
// A dark recess for text written by the game: calm fill, sunken edge.
void Recess(Image& img, int x, int y, int w, int h);

struct TextPaint {
  FontLook font;
  Ramp fill;            // light at the top of the letters, dark at the bottom
  bool emboss = false;  // lighter upper-left rims, darker lower-right rims
  int outline = 0;      // width of the dark rim around the letters
  Rgb outlineColour = kNearBlack;
  int shadow = 0;  // offset of a drop shadow to the lower right
  Rgb shadowColour = kNearBlack;
};
int PaintedWidth(const std::string& text, const TextPaint& p);
int PaintedHeight(const TextPaint& p);  // capitals plus outline and shadow
// (x, y) is the top-left of the capitals; the outline extends outside it.
void PaintText(Image& img, int x, int y, const std::string& text, const TextPaint& p);
void PaintTextCentred(Image& img, int cx, int y, const std::string& text, const TextPaint& p);

// Big rock slabs for the walls of the title pictures: a Voronoi split of
// `cell`-sized stones with cracks between them, lit from the top left. Returns
// a ramp position per pixel (row-major, w*h) for the caller to light and dither.
std::vector<double> RockSlabs(int w, int h, int cell, uint32_t seed);

// The house looks: gold lettering for headings and titles, pale stone
// lettering for buttons; scale 2 is the heading size.
TextPaint GoldText(int scale, int smooth = 0);
TextPaint ButtonText();

// Wood grain along a beam: vertical when `upright`, dithered from the wood ramp.
void WoodBeam(Image& img, int x, int y, int w, int h, bool upright, uint32_t seed);

}  // namespace assetgen
