// Cave floors seen from above. They stay dark and quiet (two or three
// neighbouring palette tones, soft noise, a few pebbles) so that the figures,
// gems and walls drawn over them stand out.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/cave_art.h"
#include "tools/assetgen/screen_kit.h"

namespace assetgen {
namespace {

struct FloorLook {
  Ramp ground;    // dark to light; the floor mostly sits in the lower half
  double base;    // mean ramp position
  double amp;     // strength of the large soft blotches
  int pebbles;    // small stones scattered over the floor
  uint32_t seed;
};

// Picks a ramp colour for position v. The grain clumps into specks of a few
// pixels (grit and gravel) rather than the static of a per-pixel dither.
Rgb Grit(const Ramp& r, double v, int x, int y, uint32_t seed) {
  v += (Fbm(x, y, 4, 2, seed + 9) - 0.5) * 1.1;
  v = std::clamp(v, 0.0, static_cast<double>(r.Last()));
  const int i = static_cast<int>(v);
  return r.At(v - i > 0.3 + 0.4 * Rand01(x, y, seed + 10) ? i + 1 : i);
}

// Soft blotches plus grit.
void Ground(Image& img, const FloorLook& k) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const double n = Fbm(x, y, 96, 5, k.seed);
      img.Set(x, y, Grit(k.ground, k.base + (n - 0.5) * 2 * k.amp, x, y, k.seed));
    }
}

// A pebble: a small lit oval with its shadow on the lower right.
void Pebble(Image& img, int cx, int cy, double r, Rgb body, Rgb lit, Rgb shade) {
  FillEllipse(img, cx + 1, cy + 1, r, r * 0.8, shade);
  FillEllipse(img, cx, cy, r, r * 0.8, body);
  img.Set(cx - static_cast<int>(r / 2), cy - static_cast<int>(r / 2), lit);
}

void Pebbles(Image& img, const FloorLook& k, Rgb body, Rgb lit, Rgb shade) {
  for (int i = 0; i < k.pebbles; ++i) {
    const int x = static_cast<int>(Rand01(i, 1, k.seed + 5) * img.Width());
    const int y = static_cast<int>(Rand01(i, 2, k.seed + 5) * img.Height());
    const double r = 0.8 + Rand01(i, 3, k.seed + 5) * 1.8;
    Pebble(img, x, y, r, body, lit, shade);
  }
}

// A thin meandering crack, darker than the ground, lit on its lower lip.
void Crack(Image& img, double x, double y, int len, uint32_t seed, Rgb dark, Rgb lip) {
  double a = Rand01(1, 1, seed) * 6.283;
  for (int i = 0; i < len; ++i) {
    a += (Rand01(i, 2, seed) - 0.5) * 0.7;
    x += std::cos(a);
    y += std::sin(a);
    img.Set(static_cast<int>(x), static_cast<int>(y), dark);
    img.Set(static_cast<int>(x), static_cast<int>(y) + 1, lip);
  }
}

// Ridged noise: close to 1 along thin winding lines.
double Ridge(double x, double y, int cell, uint32_t seed) {
  return 1.0 - std::abs(Fbm(x, y, cell, 3, seed) - 0.5) * 2;
}

Image Granite(int w, int h) {
  Image img(w, h);
  const FloorLook k{{{1, 14, 25}}, 0.35, 0.3, 260, 101};
  Ground(img, k);
  Pebbles(img, k, Pal(25), Pal(24), Pal(1));
  for (int i = 0; i < 9; ++i)
    Crack(img, Rand01(i, 0, 102) * w, Rand01(i, 1, 102) * h, 25 + i * 3, 103 + i, Pal(0), Pal(14));
  return img;
}

Image Sandstone(int w, int h) {
  Image img(w, h);
  const FloorLook k{{{1, 2, 3, 4}}, 0.95, 0.35, 200, 201};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // sand ripples left by the draught through the cave
      const double n = Fbm(x, y, 96, 4, k.seed);
      const double ripple = std::sin((y + 14 * Fbm(x, y, 64, 2, 202)) * 0.55) * 0.25;
      img.Set(x, y, Grit(k.ground, k.base + (n - 0.5) * 2 * k.amp + ripple, x, y, k.seed));
    }
  Pebbles(img, k, Pal(3), Pal(4), Pal(1));
  return img;
}

Image Ice(int w, int h) {
  Image img(w, h);
  const FloorLook k{{{1, 15, 16}}, 0.85, 0.4, 90, 301};
  Ground(img, k);
  // frost veins on the frozen floor
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Ridge(x, y, 128, 302) > 0.94 && Rand01(x, y, 303) < 0.6) img.Set(x, y, Pal(16));
  Pebbles(img, k, Pal(16), Pal(18), Pal(1));
  for (int i = 0; i < 40; ++i) img.Set(static_cast<int>(Rand01(i, 0, 304) * w), static_cast<int>(Rand01(i, 1, 304) * h), Pal(19));
  return img;
}

Image Lava(int w, int h) {
  Image img(w, h);
  const FloorLook k{{{0, 1, 2}}, 0.8, 0.45, 140, 401};
  Ground(img, k);
  // cooled seams of lava under the floor, glowing faintly
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double r = Ridge(x, y, 160, 402);
      if (r > 0.99) img.Set(x, y, Rand01(x, y, 403) < 0.2 ? Pal(27) : Pal(3));
      else if (r > 0.975 && Rand01(x, y, 404) < 0.5) img.Set(x, y, Pal(2));
    }
  Pebbles(img, k, Pal(1), Pal(25), Pal(0));
  for (int i = 0; i < 30; ++i) img.Set(static_cast<int>(Rand01(i, 0, 405) * w), static_cast<int>(Rand01(i, 1, 405) * h), Pal(5));
  return img;
}

Image Moss(int w, int h) {
  Image img(w, h);
  const FloorLook k{{{1, 14, 12}}, 0.6, 0.4, 120, 501};
  Ground(img, k);
  Pebbles(img, k, Pal(25), Pal(24), Pal(1));
  // tufts of grass, three short blades each
  for (int i = 0; i < 170; ++i) {
    const int x = static_cast<int>(Rand01(i, 0, 502) * w), y = static_cast<int>(Rand01(i, 1, 502) * h);
    const Rgb c = Rand01(i, 2, 502) < 0.7 ? Pal(12) : Pal(13);
    img.Set(x, y, c);
    img.Set(x, y - 1, c);
    img.Set(x - 1, y - 1, c);
    img.Set(x + 1, y - 2, c);
    img.Set(x - 2, y - 2, c);
  }
  return img;
}

Image Crystal(int w, int h) {
  Image img(w, h);
  const FloorLook k{{{1, 15, 26}}, 0.15, 0.3, 110, 601};
  Ground(img, k);
  Pebbles(img, k, Pal(15), Pal(26), Pal(1));
  // tiny crystal shards catching the light
  for (int i = 0; i < 70; ++i) {
    const int x = static_cast<int>(Rand01(i, 0, 602) * w), y = static_cast<int>(Rand01(i, 1, 602) * h);
    img.Set(x, y, Pal(29));
    img.Set(x, y + 1, Pal(26));
    if (i % 5 == 0) img.Set(x - 1, y, Pal(17));
  }
  return img;
}

}  // namespace

Image CaveFloor(int style, int w, int h) {
  switch (style) {
    case 1: return Granite(w, h);
    case 2: return Sandstone(w, h);
    case 3: return Ice(w, h);
    case 4: return Lava(w, h);
    case 5: return Moss(w, h);
    default: return Crystal(w, h);
  }
}

}  // namespace assetgen
