// Drawing tools shared by the cave tiles and the screen pictures.
#include "tools/assetgen/screen_kit.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Mixes the seed and both coordinates by multiply and xor, then runs three xor-shift and multiply
// rounds so that neighbouring inputs give unrelated outputs.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Keeps the top 24 bits of the hash and divides by 2^24, so results step by 1/16777216 and the
// largest is 16777215/16777216, never 1.
double Rand01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) >> 8) / 16777216.0; }

double SmoothStep(double e0, double e1, double x) {
  // Clamping t before the cubic 3t²−2t³ makes the result 0 below e0 and 1 above e1.
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Blends the four random lattice corners around the point with smoothstep weights, so the value is
// continuous and stays between its corner values.
double ValueNoise(double x, double y, int cell, uint32_t seed, int period) {
  const double fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = SmoothStep(0, 1, fx - ix), ty = SmoothStep(0, 1, fy - iy);
  // n counts lattice cells per period; period 64 with cell 16 gives n = 4, and a period shorter
  // than one cell still gives 1.
  const int n = period > 0 ? std::max(1, period / cell) : 0;
  auto corner = [&](int cx, int cy) {
    if (n) {
      // The double modulo keeps negative corners inside [0, n): -1 with n = 4 becomes 3, so the
      // left edge shares corners with the right.
      cx = ((cx % n) + n) % n;
      cy = ((cy % n) + n) % n;
    }
    return Rand01(cx, cy, seed);
  };
  const double a = corner(ix, iy), b = corner(ix + 1, iy);
  const double c = corner(ix, iy + 1), d = corner(ix + 1, iy + 1);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Each octave has half the weight and half the cell of the one before, with its own seed; integer
// halving stops the loop once cell reaches 0, so cell 16 with 8 octaves runs only 5.
double Fbm(double x, double y, int cell, int octaves, uint32_t seed, int period) {
  double sum = 0, amp = 1, total = 0;
  for (int o = 0; o < octaves && cell >= 1; ++o) {
    sum += amp * ValueNoise(x, y, cell, seed + 101u * o, period);
    total += amp;
    amp *= 0.5;
    cell /= 2;
  }
  // Dividing by the summed weights keeps the result in [0, 1]; with no octave run it returns the
  // mid value 0.5.
  return total > 0 ? sum / total : 0.5;
}

// Clamping means any index past either end gives that end's colour, which Grain and Ordered rely
// on when they step to i + 1.
Rgb Ramp::At(int i) const { return Pal(idx[std::clamp(i, 0, Last())]); }

Rgb Ramp::Grain(double v, int x, int y, uint32_t seed) const {
  // The fractional part of v picks how often the next entry is used; v = 1.3 gives entry 2 on
  // about 30% of pixels, chosen per pixel by the hash.
  v = std::clamp(v, 0.0, static_cast<double>(Last()));
  const int i = static_cast<int>(std::floor(v));
  return At(v - i > Rand01(x, y, seed ^ 0x51u) ? i + 1 : i);
}

Rgb Ramp::Ordered(double v, int x, int y) const {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  v = std::clamp(v, 0.0, static_cast<double>(Last()));
  const int i = static_cast<int>(std::floor(v));
  // Thresholds run from 1/32 to 31/32 over the 4x4 Bayer cell, so v = 1.5 lights half of every 4x4
  // block in a fixed pattern.
  const double t = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
  return At(v - i > t ? i + 1 : i);
}

void FillRect(Image& img, int x, int y, int w, int h, Rgb c) { img.FillRect(x, y, w, h, c); }

void Outline(Image& img, int x, int y, int w, int h, Rgb c) {
  // Four one-pixel strips; the corner pixels are drawn twice.
  img.FillRect(x, y, w, 1, c);
  img.FillRect(x, y + h - 1, w, 1, c);
  img.FillRect(x, y, 1, h, c);
  img.FillRect(x + w - 1, y, 1, h, c);
}

void Bevel(Image& img, int x, int y, int w, int h, Rgb light, Rgb dark, int thick) {
  // Each ring t is inset by t. The bottom row is drawn after the left column, so the lower-left
  // corner ends dark; the right column starts one row down, so the upper-right corner stays light.
  for (int t = 0; t < thick; ++t) {
    img.FillRect(x + t, y + t, w - 2 * t, 1, light);
    img.FillRect(x + t, y + t, 1, h - 2 * t, light);
    img.FillRect(x + t, y + h - 1 - t, w - 2 * t, 1, dark);
    img.FillRect(x + w - 1 - t, y + t + 1, 1, h - 2 * t - 1, dark);
  }
}

// Integer Bresenham with dy kept negative; both endpoints are drawn, and each step moves x, y or
// both.
void Line(Image& img, int x0, int y0, int x1, int y1, Rgb c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    img.Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void FillEllipse(Image& img, double cx, double cy, double rx, double ry, Rgb c) {
  // Bounds are widened a pixel on each side; the test is on pixel centres, so only pixels whose
  // centre lies in the ellipse are set.
  for (int y = static_cast<int>(cy - ry - 1); y <= cy + ry + 1; ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= cx + rx + 1; ++x) {
      const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) img.Set(x, y, c);
    }
}

void Sparkle(Image& img, int cx, int cy, int r, Rgb core, Rgb ray) {
  for (int d = 1; d <= r; ++d) {
    // Arm pixels up to r/2 take the core colour, the rest the ray colour; for r = 5 that is core
    // at 1–2 and ray at 3–5.
    const Rgb c = d <= r / 2 ? core : ray;
    img.Set(cx + d, cy, c);
    img.Set(cx - d, cy, c);
    img.Set(cx, cy + d, c);
    img.Set(cx, cy - d, c);
  }
  // Diagonal rays only from r 4 upwards, r/4 long but at least 1; the centre is set last so
  // nothing covers it.
  if (r >= 4) {
    const int k = std::max(1, r / 4);
    for (int d = 1; d <= k; ++d) {
      img.Set(cx + d, cy + d, ray);
      img.Set(cx - d, cy - d, ray);
      img.Set(cx + d, cy - d, ray);
      img.Set(cx - d, cy + d, ray);
    }
  }
  img.Set(cx, cy, core);
}

void Rivet(Image& img, int cx, int cy) {
  // A dark disc of radius 2.6 behind a body of radius 1.8, both centred on the pixel's centre,
  // then single pixels at the upper left and lower right.
  FillEllipse(img, cx + 0.5, cy + 0.5, 2.6, 2.6, Pal(1));
  FillEllipse(img, cx + 0.5, cy + 0.5, 1.8, 1.8, Pal(23));
  img.Set(cx - 1, cy - 1, Pal(20));
  img.Set(cx, cy - 1, Pal(22));
  img.Set(cx - 1, cy, Pal(22));
  img.Set(cx + 1, cy + 1, Pal(24));
}

namespace {
Ramp GemRamp(GemKind kind) {
  switch (kind) {
    case GemKind::kRuby: return {{1, 2, 27, 28, 29}};
    case GemKind::kEmerald: return {{1, 14, 11, 10, 9}};
    case GemKind::kAmethyst: return {{1, 15, 26, 29, 20}};
    case GemKind::kDiamond: return {{1, 16, 19, 20, 21}};
    case GemKind::kGold: return {{1, 3, 31, 6, 8}};
  }
  // Reached only for a value outside the listed kinds.
  return {{1, 24, 23, 22, 20}};
}
}  // namespace

namespace {
// The cut of each kind, as the game's gem sprites have it: a round ruby, a
// step-cut emerald, a pointed amethyst crystal, a brilliant diamond (and a
// brilliant of gold). Each returns whether a point (relative to the middle
// of the top edge, w wide) is inside, and the ramp shade of its facet.
bool Brilliant(double px, double py, double w, int* shade) {
  // Crown from py 0 to crownH widens from 55% to all of the half width; the pavilion then narrows
  // to a point. For w = 12: crownH 2.88, pavH 6.6, so 9.48 tall.
  const double half = w / 2, crownH = std::max(2.0, w * 0.24), pavH = w * 0.55;
  if (py < 0 || py > crownH + pavH) return false;
  if (py < crownH) {
    const double hw = half * 0.55 + half * 0.45 * py / crownH;
    if (std::abs(px) > hw) return false;
    const double u = px / hw;
    *shade = std::abs(py - crownH) < 1 ? 4 : (u < -0.45 ? 4 : (u < 0.45 ? 3 : 2));
    return true;
  }
  const double hw = half * (1 - (py - crownH) / pavH);
  // The 0.01 slack keeps the centre pixel at the very tip, where hw is near 0; the next line
  // avoids dividing by it.
  if (std::abs(px) > hw + 0.01) return false;
  const double u = hw > 0 ? px / hw : 0;
  *shade = u < -0.5 ? 3 : (u < 0.0 ? 2 : (u < 0.5 ? 3 : 1));
  return true;
}

bool Round(double px, double py, double w, int* shade) {
  // A circle of radius 0.42w whose top touches py 0; outside the table the diagonal u + v splits
  // the ring into lit and shaded facets.
  const double r = w * 0.42, u = px / r, v = (py - r) / r;
  const double d = std::hypot(u, v);
  if (d > 1) return false;
  if (d < 0.45) *shade = 3;  // the table
  else *shade = u + v < -0.3 ? 4 : (u + v < 0.5 ? (u < v ? 2 : 3) : 1);
  return true;
}

bool StepCut(double px, double py, double w, int* shade) {
  const double a = w * 0.32, b = w * 0.42, c = w * 0.14;
  const double x = px, y = py - b;
  // A rectangle 2a by 2b centred b below the top, with its corners cut off by the diamond test.
  if (std::abs(x) > a || std::abs(y) > b || std::abs(x) + std::abs(y) > a + b - c) return false;
  const double m = w * 0.11;
  // The band tests run in order, so the top band, shade 4, takes the upper corners before the side
  // bands are tried.
  if (std::abs(x) < a - m && std::abs(y) < b - m) *shade = 3;  // the table
  else if (y < -(b - m)) *shade = 4;
  else if (x < -(a - m)) *shade = 3;
  else if (x > a - m) *shade = 2;
  else *shade = 1;
  return true;
}

bool CrystalPoint(double px, double py, double w, int* shade) {
  // a tall middle crystal with two shorter ones leaning on it
  const struct { double x, top, half; } parts[] = {{0, 0, 0.2}, {-0.24, 0.3, 0.13}, {0.24, 0.34, 0.13}};
  // All three crystals end at the same bottom; the middle one is tested first, so it lies over the
  // side ones, and the side ones are one shade darker.
  const double bottom = w * 0.85;
  for (const auto& c : parts) {
    const double cx = c.x * w, hw = c.half * w, top = c.top * w, tip = hw * 1.8;
    if (py < top || py > bottom) continue;
    const double lim = py < top + tip ? hw * (py - top) / tip : hw;
    if (std::abs(px - cx) > lim) continue;
    const double u = (px - cx) / hw;
    *shade = (u < 0.0 ? 3 : 2) - (c.x != 0 ? 1 : 0);
    return true;
  }
  return false;
}
}  // namespace

void DrawGem(Image& img, int cx, int top, int w, GemKind kind) {
  const Ramp r = GemRamp(kind);
  auto cut = [&](int x, int y, int* shade) {
    // Shape tests use pixel centres measured from the middle of the top edge; the default case
    // serves both diamond and gold.
    const double px = x + 0.5 - cx, py = y + 0.5 - top;
    switch (kind) {
      case GemKind::kRuby: return Round(px, py, w, shade);
      case GemKind::kEmerald: return StepCut(px, py, w, shade);
      case GemKind::kAmethyst: return CrystalPoint(px, py, w, shade);
      default: return Brilliant(px, py, w, shade);
    }
  };
  for (int y = top - 1; y <= top + w; ++y)
    for (int x = cx - w / 2 - 2; x <= cx + w / 2 + 2; ++x) {
      int s = 0, n = 0;
      if (!cut(x, y, &s)) continue;
      // A pixel is drawn as outline when any of its four neighbours falls outside the cut; n is
      // only scratch space.
      const bool edge = !cut(x - 1, y, &n) || !cut(x + 1, y, &n) || !cut(x, y - 1, &n) || !cut(x, y + 1, &n);
      img.Set(x, y, edge ? Pal(1) : r.At(s));
    }
  // a glint on the upper left
  const int gx = cx - w / 6, gy = top + std::max(1, w / 6);
  int s = 0;
  if (!cut(gx, gy, &s)) return;
  img.Set(gx, gy, Pal(21));
  if (w >= 16) Sparkle(img, gx, gy, std::max(1, w / 10), Pal(21), r.At(4));
}

void StoneSlab(Image& img, int x, int y, int w, int h, const Ramp& ramp, double base, uint32_t seed) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Noise is sampled at image coordinates, so slabs placed side by side continue one texture;
      // it moves the shade by up to 0.8 either side of base.
      const double n = Fbm(x + i, y + j, 16, 4, seed);
      img.Set(x + i, y + j, ramp.Grain(base + (n - 0.5) * 1.6, x + i, y + j, seed));
    }
  Bevel(img, x, y, w, h, ramp.At(ramp.Last()), ramp.At(0), 1);
}

void Masonry(Image& img, int x0, int y0, int w, int h, uint32_t seed) {
  const Ramp stone{{0, 1, 14, 25}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Courses 24 pixels high, every other one shifted half a 56-pixel block, giving a running
      // bond; y = 24, x = 0 gives bx = 28.
      const int course = y / 24;
      const int shift = (course % 2) * 28;
      const int bx = (x + shift) % 56, by = y % 24;
      const double n = Fbm(x, y, 32, 4, seed + course);
      // Each block gets its own brightness from the hash of its column and course, added to the
      // fine noise.
      double v = 1.25 + (n - 0.5) * 1.0 + (Rand01((x + shift) / 56, course, seed) - 0.5) * 0.5;
      // The checks run in order, so a joint pixel is never also given a lip or shaded edge.
      if (by == 0 || bx == 0) v = 0.2;           // joint
      else if (by == 1 || bx == 1) v += 0.5;     // lit lip below and right of a joint
      else if (by == 23 || bx == 55) v -= 0.35;  // shaded edge above a joint
      img.Set(x0 + x, y0 + y, stone.Ordered(v, x, y));
    }
}

void Recess(Image& img, int x, int y, int w, int h) {
  img.FillRect(x, y, w, h, Pal(1));
  // sunken: the shadow falls on the top and left rims, light catches the lower right
  Bevel(img, x, y, w, h, kNearBlack, Pal(24), 1);
}

int PaintedWidth(const std::string& text, const TextPaint& p) {
  // The outline widens both sides, the shadow only once.
  return TextWidth(text, p.font) + 2 * p.outline + p.shadow;
}

int PaintedHeight(const TextPaint& p) { return CapHeight(p.font) + 2 * p.outline + p.shadow; }

void PaintText(Image& img, int x, int y, const std::string& text, const TextPaint& p) {
  const Mask m = TextMask(text, p.font);
  const int o = p.outline;
  // Layers go shadow, then outline, then fill, each covering the last; the shadow uses the
  // outlined shape, placed o pixels up and left like the outline.
  if (p.shadow > 0 || o > 0) {
    const Mask rim = o > 0 ? Dilate(m, o) : m;
    for (int j = 0; j < rim.h; ++j)
      for (int i = 0; i < rim.w; ++i) {
        if (!rim.On(i, j)) continue;
        if (p.shadow > 0) img.Set(x - o + i + p.shadow, y - o + j + p.shadow, p.shadowColour);
      }
    if (o > 0)
      for (int j = 0; j < rim.h; ++j)
        for (int i = 0; i < rim.w; ++i)
          if (rim.On(i, j)) img.Set(x - o + i, y - o + j, p.outlineColour);
  }
  const int cap = CapHeight(p.font);
  const int last = p.fill.Last();
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i) {
      if (!m.On(i, j)) continue;
      // The shade runs from the ramp's top on row 0 down to 0 on row cap − 1; with cap 14 and five
      // entries, row 0 is 4 and row 13 is 0; lower rows go negative and clamp.
      double v = last * (1.0 - static_cast<double>(j) / std::max(1, cap - 1));
      Rgb c = p.fill.Ordered(v, x + i, y + j);
      if (p.emboss) {
        // Letter pixels open to the upper left take the lightest entry; failing that, those open
        // to the lower right take the darkest.
        if (!m.On(i - 1, j - 1) || !m.On(i, j - 1)) c = p.fill.At(last);
        else if (!m.On(i + 1, j + 1) || !m.On(i, j + 1)) c = p.fill.At(0);
      }
      img.Set(x + i, y + j, c);
    }
}

void PaintTextCentred(Image& img, int cx, int y, const std::string& text, const TextPaint& p) {
  // Centres on the bare text width, not counting outline or shadow.
  PaintText(img, cx - TextWidth(text, p.font) / 2, y, text, p);
}

std::vector<double> RockSlabs(int w, int h, int cell, uint32_t seed) {
  std::vector<double> out(static_cast<size_t>(w) * h);
  // One seed per cell, kept within the middle 70% of it so that the 3x3 search around a pixel's
  // cell finds the nearest seeds.
  auto seedAt = [&](int gx, int gy, double* sx, double* sy) {
    *sx = (gx + 0.15 + 0.7 * Rand01(gx, gy, seed)) * cell;
    *sy = (gy + 0.15 + 0.7 * Rand01(gx, gy, seed + 1)) * cell;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Warping the sample point by up to ±4 pixels makes the cell borders wavy.
      const double px = x + 0.5 + (ValueNoise(x, y, 12, seed + 2) - 0.5) * 8;
      const double py = y + 0.5 + (ValueNoise(x, y, 12, seed + 3) - 0.5) * 8;
      const int gx = static_cast<int>(std::floor(px / cell)), gy = static_cast<int>(std::floor(py / cell));
      double d1 = 1e9, d2 = 1e9, bx = 0, by = 0;
      int bid = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          double sx, sy;
          seedAt(gx + i, gy + j, &sx, &sy);
          const double d = std::hypot(px - sx, py - sy);
          // Tracks the nearest and second-nearest seeds; bid labels the nearest cell so each slab
          // gets its own shade below.
          if (d < d1) d2 = d1, d1 = d, bx = sx, by = sy, bid = (gx + i) * 7919 + (gy + j);
          else if (d < d2) d2 = d;
        }
      // Half the gap between the two distances, which is zero on a border between slabs.
      const double edge = (d2 - d1) / 2;
      const double slab = (Rand01(bid, 5, seed) - 0.5) * 0.6;
      double v = 1.0 + slab + (Fbm(x, y, 32, 3, seed + 4) - 0.5) * 0.7;
      if (edge < 1.5) v = -0.6;  // the crack
      else if (edge < 6) {
        // the rim of the stone: lit where it faces the top left
        const double fx = (px - bx) / std::max(1.0, d1), fy = (py - by) / std::max(1.0, d1);
        // Dot product of the direction from the seed with the top-left diagonal: rims facing
        // up-left brighten and those facing down-right darken, fading to nothing at edge 6; the
        // values are left unclamped.
        v += (-(fx + fy) * 0.707) * 0.9 * (1 - (edge - 1.5) / 4.5);
      }
      out[static_cast<size_t>(y) * w + x] = v;
    }
  return out;
}

TextPaint GoldText(int scale, int smooth) {
  TextPaint p;
  p.font = {scale, smooth, std::max(1, scale / 2)};
  p.fill = {{3, 31, 6, 8, 8}};
  // scale 2 with smooth 0 gives 2, so heading text has no emboss; scale 2 with smooth 1 gives 4
  // and does.
  p.emboss = scale * (1 << smooth) >= 4;  // rims need strokes of a few pixels
  // At scale 2 both the outline and the shadow are 1 pixel.
  p.outline = std::max(1, scale / 3);
  p.outlineColour = kNearBlack;
  p.shadow = std::max(1, scale / 2);
  p.shadowColour = kNearBlack;
  return p;
}

TextPaint ButtonText() {
  TextPaint p;
  p.font = {2, 0, 1};
  p.fill = {{22, 20, 21}};
  p.emboss = false;
  p.outline = 1;
  p.outlineColour = kNearBlack;
  p.shadow = 1;
  p.shadowColour = kNearBlack;
  return p;
}

void WoodBeam(Image& img, int x, int y, int w, int h, bool upright, uint32_t seed) {
  const Ramp wood{{2, 3, 4, 6}};
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // stretch the noise along the beam: long grain lines
      const double along = upright ? j : i, across = upright ? i : j;
      // Noise coordinates are squeezed along the beam and stretched across it, so it changes
      // slowly lengthwise and quickly crosswise, giving long streaks.
      const double n = Fbm(along * 0.25, across * 3.0, 16, 3, seed);
      // Spans 1.4 ± 1.3, so the ends clamp to the ramp's darkest and lightest woods.
      const double v = 1.4 + (n - 0.5) * 2.6;
      img.Set(x + i, y + j, wood.Ordered(v, x + i, y + j));
    }
  Bevel(img, x, y, w, h, Pal(4), Pal(2), 1);
}

}  // namespace assetgen
