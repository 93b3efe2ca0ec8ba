// The start-up picture and the main menu background: a cave hall built from
// the same rock as the caves, the title in gold, Tamrek and a hoard of gems.
#include <algorithm>
#include <cmath>

#include "cave_art.h"
#include "screen_kit.h"
#include "screen_parts.h"

namespace assetgen {
namespace {

// The hall: a dark back wall lit around `light`, a rough rock rim with
// hanging stalactites, and a ledge of granite blocks along the bottom.
void CaveHall(Image& img, double lx, double ly, int ledgeTop, uint32_t seed) {
  const int w = img.Width(), h = img.Height();
  const Ramp wall{{0, 1, 14, 25, 24, 23}};
  const double reach = std::hypot(w, h) * 0.6;
  const std::vector<double> rock = RockSlabs(w, h, 110, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double n = Fbm(x, y, 64, 4, seed + 7);
      const double glow = 1.0 - std::min(1.0, std::hypot(x - lx, (y - ly) * 1.3) / reach);
      // the rim: darker rock closing in from the edges, bumpy with noise
      const double edge = std::min({x, w - 1 - x, y, h - 1 - y}) / 70.0 + (n - 0.5) * 1.0;
      const double r = rock[static_cast<size_t>(y) * w + x];
      double v = r < 0 ? 0.0 : r * (0.45 + glow * 1.2) + glow * 0.9;
      if (edge < 0.5) v = r < 0 ? 0.0 : 0.3 + (r - 1.0) * 0.5;
      img.Set(x, y, wall.Ordered(v, x, y));
    }
  // stalactites from the ceiling, each a narrow lit cone
  for (int i = 0; i < 22; ++i) {
    const double cx = 20 + Rand01(i, 0, seed + 1) * (w - 40);
    const double len = 18 + Rand01(i, 1, seed + 1) * 60;
    const double half = 4 + Rand01(i, 2, seed + 1) * 7;
    for (int y = 0; y < len; ++y)
      for (int x = static_cast<int>(cx - half); x <= cx + half; ++x) {
        const double hw = half * (1 - y / len);
        const double d = x + 0.5 - cx;
        if (std::abs(d) > hw) continue;
        const Rgb c = std::abs(d) > hw - 1 ? Pal(0) : (d < -hw * 0.3 ? Pal(25) : (d < hw * 0.3 ? Pal(14) : Pal(1)));
        img.Set(x, y, c);
      }
  }
  // the ledge: a course of granite blocks, darker towards the bottom
  const Image block = CaveWall(1);
  for (int y = ledgeTop; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = block.Get(x % 32, (y - ledgeTop) % 32);
      const bool shade = (y - ledgeTop) >= 32 && ((x + y) % 2 == 0);
      img.Set(x, y, shade && c.r > 60 ? Pal(25) : c);
    }
  FillRect(img, 0, ledgeTop - 1, w, 1, kNearBlack);
}

// A heap of gems on the ledge, with glints.
void Hoard(Image& img, int cx, int base, int count, uint32_t seed) {
  const GemKind kinds[] = {GemKind::kRuby, GemKind::kEmerald, GemKind::kAmethyst, GemKind::kDiamond, GemKind::kGold};
  for (int i = 0; i < count; ++i) {
    // back rows first, so the front gems overlap them
    const double row = static_cast<double>(i) / count;
    // a mound: the later (front) gems sit lower and nearer the middle
    const int spread = static_cast<int>(95 * (1.0 - row * 0.4));
    const int x = cx + static_cast<int>((Rand01(i, 0, seed) - 0.5) * 2 * spread);
    const int size = 18 + static_cast<int>(Rand01(i, 1, seed) * 16);
    const double height = std::max(0.0, 1.0 - std::abs(x - cx) / 100.0) * 90 * (1.0 - row);
    const int y = base - static_cast<int>(size * 0.8) - static_cast<int>(height + Rand01(i, 2, seed) * 8);
    DrawGem(img, x, y, size, kinds[Hash(i, 3, seed) % 5]);
  }
  for (int i = 0; i < 9; ++i)
    Sparkle(img, cx + static_cast<int>((Rand01(i, 4, seed) - 0.5) * 200), base - 20 - static_cast<int>(Rand01(i, 5, seed) * 60),
            3 + static_cast<int>(Rand01(i, 6, seed) * 4), Pal(21), Pal(20));
}

// Gems set into the walls, twinkling.
void WallGems(Image& img, int count, int top, int bottom, uint32_t seed) {
  const GemKind kinds[] = {GemKind::kRuby, GemKind::kEmerald, GemKind::kAmethyst, GemKind::kDiamond};
  for (int i = 0; i < count; ++i) {
    const int x = 30 + static_cast<int>(Rand01(i, 0, seed) * (img.Width() - 60));
    const int y = top + static_cast<int>(Rand01(i, 1, seed) * (bottom - top));
    const int size = 14 + static_cast<int>(Rand01(i, 2, seed) * 8);
    FillEllipse(img, x + 0.5, y + size * 0.4, size * 0.75, size * 0.6, Pal(0));  // the hollow it sits in
    DrawGem(img, x, y, size, kinds[i % 4]);
    if (i % 2 == 0) Sparkle(img, x - size / 4, y + 2, 5, Pal(21), Pal(20));
  }
}

// A tunnel mouth reaching down to the ledge, with two eyes in the dark: a
// troll watching. (cx, floor) is the middle of its sill.
void Tunnel(Image& img, int cx, int floor) {
  const double rx = 52, top = floor - 140;
  for (int y = static_cast<int>(top) - 4; y < floor; ++y)
    for (int x = cx - 60; x <= cx + 60; ++x) {
      // an arch: straight sides under a round top, bitten by noise
      const double wob = (ValueNoise(x, y, 6, 921) - 0.5) * 8;
      const double dx = std::abs(x - cx) + wob;
      const double ay = top + rx;
      const double inside = y >= ay ? rx - dx : rx - std::hypot(dx, ay - y);
      if (inside < 0) continue;
      const bool leftRim = x < cx && inside < 3;
      img.Set(x, y, inside < 3 ? (leftRim ? Pal(25) : Pal(1)) : (inside < 8 ? Pal(1) : Pal(0)));
    }
  const int ey = floor - 95;
  for (int dx : {-9, 9}) {
    FillEllipse(img, cx + dx, ey, 4.5, 2.6, Pal(12));
    FillEllipse(img, cx + dx, ey, 3.0, 1.6, Pal(9));
    img.Set(cx + dx, ey, Pal(8));
  }
}

void Title(Image& img, int cy, int scale, int smooth) {
  TextPaint t = GoldText(scale, smooth);
  t.font.bold = scale * (1 << smooth) / 3;
  t.outline = 3;
  t.shadow = 6;
  t.shadowColour = Pal(0);
  const int w = PaintedWidth("QUARROW", t);
  PaintText(img, (img.Width() - w) / 2 + t.outline, cy, "QUARROW", t);
}

void Paste(Image& dst, const Image& src, int x, int y) {
  const Rgb key = kKeyBlack;
  dst.Paste(src, x, y, &key);
}

}  // namespace

Image SplashPicture() {
  Image img(798, 598);
  CaveHall(img, 399, 380, 534, 900);
  WallGems(img, 5, 200, 420, 901);
  Tunnel(img, 690, 534);
  Title(img, 40, 3, 2);
  TextPaint sub = ButtonText();
  sub.font.scale = 2;
  PaintTextCentred(img, 399, 146, "The Gem Caves of Tamrek the Dwarf", sub);
  const Image hero = HeroPortrait(4);
  Paste(img, hero, 150, 534 - hero.Height() + 4);
  Hoard(img, 560, 536, 40, 902);
  return img;
}

Image MenuPicture() {
  Image img(794, 575);
  CaveHall(img, 397, 330, 530, 910);
  WallGems(img, 6, 170, 260, 911);
  Title(img, 34, 3, 2);
  // a carved slab behind the six buttons (x 314, y 296..516)
  const Ramp slab{{0, 1, 14, 25}};
  StoneSlab(img, 298, 282, 192, 248, slab, 1.0, 912);
  Bevel(img, 298, 282, 192, 248, Pal(24), kNearBlack, 2);
  for (int y = 296; y <= 486; y += 38) Recess(img, 312, y - 2, 164, 34);
  for (int cx : {306, 481})
    for (int cy : {290, 521}) Rivet(img, cx, cy);
  // a gold-rimmed plate above the slab, for the name of the caves the
  // buttons play (a caption of the menu's own, x 300, y 252, 188x24)
  Outline(img, 297, 248, 194, 31, kNearBlack);
  Bevel(img, 298, 249, 192, 29, Pal(8), Pal(3), 1);
  Bevel(img, 299, 250, 190, 27, Pal(31), Pal(31), 1);
  FillRect(img, 300, 251, 188, 25, Pal(1));
  Bevel(img, 300, 251, 188, 25, kNearBlack, Pal(24), 1);
  for (int cx : {394 - 60, 394 + 60}) FillRect(img, cx - 1, 279, 3, 3, Pal(3));  // its two hooks on the slab
  const Image hero = HeroPortrait(3);
  Paste(img, hero, 70, 530 - hero.Height() + 3);
  Hoard(img, 645, 532, 34, 913);
  // a dark plaque for the white notice at (578, 554), 213x19
  Recess(img, 572, 550, 220, 25);
  Rivet(img, 566, 562);
  return img;
}

}  // namespace assetgen
