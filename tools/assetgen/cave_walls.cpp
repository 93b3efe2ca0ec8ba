// Wall blocks of the six cave styles. Every block is built the same way: the
// 32x32 tile is cut into stones (a Voronoi split or brick courses), each stone
// gets a rounded rim, the light comes from the top left, and the rock colour
// is dithered along a palette ramp. The tile edge is always a joint, so a
// wall of many tiles reads as stacked blocks and joins without a seam.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/cave_art.h"
#include "tools/assetgen/screen_kit.h"

namespace assetgen {
namespace {

constexpr int N = 32;

struct Pt {
  double x, y;
};

struct Field {
  int label[N][N];
  double edge[N][N];    // distance to the nearest joint
  bool inner[N][N];     // nearest joint lies inside the tile (a crack), not on its rim
};

// Stones around the given centres; the tile rim is a joint too.
// A wobble bends the joints with noise that wraps with the tile, for rough-hewn rock.
Field Voronoi(const std::vector<Pt>& seeds, double wobble = 0, uint32_t seed = 0) {
  Field f{};
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const double px = x + 0.5 + wobble * (ValueNoise(x, y, 8, seed, N) - 0.5);
      const double py = y + 0.5 + wobble * (ValueNoise(x, y, 8, seed + 1, N) - 0.5);
      int best = 0;
      double bd = 1e9;
      for (size_t i = 0; i < seeds.size(); ++i) {
        const double d = std::hypot(px - seeds[i].x, py - seeds[i].y);
        if (d < bd) bd = d, best = static_cast<int>(i);
      }
      // exact distance to the bisector with every other stone
      double e = 1e9;
      const Pt a = seeds[best];
      for (size_t i = 0; i < seeds.size(); ++i) {
        if (static_cast<int>(i) == best) continue;
        const Pt b = seeds[i];
        const double ab = std::hypot(a.x - b.x, a.y - b.y);
        const double da = (px - a.x) * (px - a.x) + (py - a.y) * (py - a.y);
        const double db = (px - b.x) * (px - b.x) + (py - b.y) * (py - b.y);
        e = std::min(e, (db - da) / (2 * ab));
      }
      const double rim = std::min(std::min(px, N - px), std::min(py, N - py));
      f.label[y][x] = best;
      f.edge[y][x] = std::min(e, rim);
      f.inner[y][x] = e < rim;
    }
  return f;
}

// Two courses of bricks, the lower one shifted by half a brick.
Field Bricks() {
  Field f{};
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const int course = y / 16;
      const int shift = course ? 16 : 0;
      const int xx = (x + shift) % N;
      const double py = y % 16 + 0.5, px = xx + 0.5;
      f.label[y][x] = course * 2 + (x + shift) / N;
      f.edge[y][x] = std::min(std::min(py, 16 - py), std::min(px, N - px));
      f.inner[y][x] = false;
    }
  return f;
}

struct Look {
  Ramp rock;
  Rgb joint;
  double gap, bevel, base, spread, light, grain;
  uint32_t seed;
};

// Shades the stones of a field: rim height, top-left light, grain.
// Returns the ramp position of every pixel (negative in a joint).
std::vector<double> Shade(const Field& f, const Look& k) {
  double h[N][N];
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) h[y][x] = SmoothStep(k.gap, k.gap + k.bevel, f.edge[y][x]);
  std::vector<double> v(N * N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      if (f.edge[y][x] < k.gap) {
        v[y * N + x] = -1;
        continue;
      }
      // the tile repeats, so its neighbours wrap around
      const double lit = h[(y + 1) % N][(x + 1) % N] - h[(y + N - 1) % N][(x + N - 1) % N] +
                         0.5 * (h[y][(x + 1) % N] - h[y][(x + N - 1) % N]) +
                         0.5 * (h[(y + 1) % N][x] - h[(y + N - 1) % N][x]);
      const double stone = (Rand01(f.label[y][x], 7, k.seed) - 0.5) * 2 * k.spread;
      const double grain = (Fbm(x, y, 8, 3, k.seed, N) - 0.5) * 2 * k.grain;
      v[y * N + x] = k.base + stone + k.light * lit + grain - (1 - h[y][x]) * 0.6;
    }
  return v;
}

Image Render(const Field& f, const std::vector<double>& v, const Look& k) {
  Image img(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      img.Set(x, y, v[y * N + x] < 0 ? k.joint : k.rock.Grain(v[y * N + x], x, y, k.seed));
  (void)f;
  return img;
}

Image Granite() {
  const Look k{{{1, 25, 24, 23, 22, 20}}, kNearBlack, 1.0, 4.0, 2.6, 0.25, 2.2, 0.55, 11};
  // one rough-hewn block
  const Field f = Voronoi({{16, 16}}, 3.0, 13);
  Image img = Render(f, Shade(f, k), k);
  // feldspar and mica flecks, the look of granite
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      if (f.edge[y][x] < 2.5) continue;
      const double r = Rand01(x, y, 12);
      if (r < 0.04) img.Set(x, y, Pal(1));
      else if (r < 0.07) img.Set(x, y, Pal(20));
      else if (r < 0.085) img.Set(x, y, Pal(28));
    }
  // a hairline that does not split the block
  Line(img, 4, 20, 9, 16, Pal(25));
  Line(img, 9, 16, 11, 16, Pal(25));
  img.Set(5, 20, Pal(22));
  return img;
}

Image Sandstone() {
  const Look k{{{2, 3, 4, 6, 7}}, Pal(2), 1.0, 3.0, 2.4, 0.25, 1.8, 0.3, 21};
  const Field f = Bricks();
  std::vector<double> v = Shade(f, k);
  // wind-laid strata run across every brick
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      if (v[y * N + x] >= 0) v[y * N + x] += 0.45 * std::sin(y * 1.3 + 2.5 * Fbm(x, y, 16, 2, 22, N));
  return Render(f, v, k);
}

Image Ice() {
  const Look k{{{15, 16, 18, 19, 20, 21}}, Pal(1), 1.0, 3.0, 2.9, 0.35, 2.2, 0.35, 31};
  const Field f = Voronoi({{8, 8}, {25, 10}, {12, 24}, {27, 27}});
  std::vector<double> v = Shade(f, k);
  // a gloss streak across each block: polished ice
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const int d = (x + y) % N;
      if (v[y * N + x] >= 0 && f.edge[y][x] > 3 && (d == 12 || d == 13 || d == 16)) v[y * N + x] += 1.2;
    }
  Image img = Render(f, v, k);
  // hair cracks inside the ice
  Line(img, 5, 19, 9, 15, Pal(16));
  Line(img, 19, 5, 22, 8, Pal(16));
  img.Set(10, 15, Pal(20));
  img.Set(23, 8, Pal(20));
  return img;
}

Image Lava() {
  const Look k{{{0, 1, 2, 25, 23}}, kNearBlack, 1.0, 3.0, 1.9, 0.3, 1.9, 0.45, 41};
  const Field f = Voronoi({{8, 10}, {24, 22}, {44, -4}}, 5.0, 43);
  std::vector<double> v = Shade(f, k);
  Image img = Render(f, v, k);
  // the crack inside a block glows; the joints between blocks stay dark
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      if (!f.inner[y][x]) continue;
      const double e = f.edge[y][x];
      if (e < 0.55) img.Set(x, y, Pal(8));
      else if (e < 1.1) img.Set(x, y, Pal(5));
      else if (e < 1.7) img.Set(x, y, Pal(27));
      else if (e < 2.4 && Rand01(x, y, 42) < 0.5) img.Set(x, y, Pal(2));
    }
  // embers in the pores of the basalt
  img.Set(7, 23, Pal(27));
  img.Set(25, 8, Pal(5));
  img.Set(24, 8, Pal(27));
  return img;
}

Image Moss() {
  const Look k{{{1, 14, 25, 24, 23, 22}}, kNearBlack, 1.0, 3.0, 2.8, 0.3, 2.0, 0.4, 51};
  const Field f = Voronoi({{8, 9}, {23, 7}, {25, 23}, {9, 24}, {16, 16}});
  const std::vector<double> v = Shade(f, k);
  Image img = Render(f, v, k);
  const Ramp moss{{13, 12, 11, 10, 9}};
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // moss creeps over the stones in patches that wrap with the tile
      const double m = Fbm(x, y, 16, 3, 52, N);
      if (m < 0.47 || v[y * N + x] < 0) continue;
      const double shade = 1.8 + (v[y * N + x] - k.base) * 0.9 + (m - 0.47) * 5;
      img.Set(x, y, moss.Grain(shade, x, y, 53));
    }
  return img;
}

// A crystal prism growing from (bx, by) along angle a: a lit left face, a
// shaded right face, a bright ridge and a pointed tip.
void Prism(Image& img, double bx, double by, double a, double len, double wid, const Ramp& r) {
  const double ux = std::cos(a), uy = std::sin(a);
  auto inside = [&](int x, int y, double* across) {
    const double dx = x + 0.5 - bx, dy = y + 0.5 - by;
    const double u = dx * ux + dy * uy, w = -dx * uy + dy * ux;
    const double tip = wid * 1.1;
    const double hw = u < len - tip ? wid / 2 : wid / 2 * (len - u) / tip;
    *across = w / (wid / 2);
    return u >= 0 && u <= len && std::abs(w) <= hw;
  };
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      double w = 0, n = 0;
      if (!inside(x, y, &w)) continue;
      const bool rim = !inside(x - 1, y, &n) || !inside(x + 1, y, &n) || !inside(x, y - 1, &n) || !inside(x, y + 1, &n);
      int shade = w < -0.2 ? 2 : (w < 0.25 ? 3 : 1);
      img.Set(x, y, rim ? Pal(1) : r.At(shade));
    }
}

Image Crystal() {
  // dark amethyst rock with crystals growing out of it
  const Look k{{{1, 15, 26, 29}}, Pal(1), 1.0, 3.5, 1.5, 0.2, 1.6, 0.35, 61};
  const Field f = Voronoi({{16, 16}}, 3.0, 62);
  Image img = Render(f, Shade(f, k), k);
  const Ramp blue{{15, 17, 18, 20}}, pink{{26, 29, 7, 20}};
  Prism(img, 10, 27, -2.2, 14, 6, pink);
  Prism(img, 19, 27, -0.8, 13, 6, pink);
  Prism(img, 14, 28, -1.45, 22, 8, blue);
  Sparkle(img, 25, 8, 2, Pal(21), Pal(20));
  return img;
}

}  // namespace

Image CaveWall(int style) {
  switch (style) {
    case 1: return Granite();
    case 2: return Sandstone();
    case 3: return Ice();
    case 4: return Lava();
    case 5: return Moss();
    default: return Crystal();
  }
}

}  // namespace assetgen
