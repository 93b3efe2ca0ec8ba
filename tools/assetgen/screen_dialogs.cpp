// Backgrounds of the options and credits screens.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/screen_kit.h"
#include "tools/assetgen/screen_parts.h"

namespace assetgen {
namespace {

// Dark stone inside a wooden frame, like the side panel of the game.
void FramedStone(Image& img, uint32_t seed) {
  const int w = img.Width(), h = img.Height();
  Masonry(img, 0, 0, w, h, seed);
  WoodBeam(img, 0, 0, w, 5, false, seed + 1);
  WoodBeam(img, 0, h - 5, w, 5, false, seed + 2);
  WoodBeam(img, 0, 0, 5, h, true, seed + 3);
  WoodBeam(img, w - 5, 0, 5, h, true, seed + 4);
  for (int cx : {0, w - 9})
    for (int cy : {0, h - 9}) {
      FillRect(img, cx, cy, 9, 9, Pal(24));
      Bevel(img, cx, cy, 9, 9, Pal(22), Pal(1), 1);
      Rivet(img, cx + 4, cy + 4);
    }
}

}  // namespace

Image OptionsPicture() {
  constexpr int W = 217, H = 381;
  Image img(W, H);
  FramedStone(img, 950);
  const TextPaint head = GoldText(2);
  // "On" at y 36 and "Off" at y 60 (27 high each), centred across the width;
  // the game draws a volume line of its own under each pair, at y 85 and 171.
  // The headings stand clear of the box below them, and of the focus frame
  // drawn round a pair in it.
  PaintTextCentred(img, W / 2, 11, "Music", head);
  Recess(img, 30, 35, W - 60, 48);
  PaintTextCentred(img, W / 2, 101, "Sound Effects", head);
  Recess(img, 30, 121, W - 60, 48);
  // the game draws its difficulty box at (34, 208), 153x97, and the close button at (32, 334)
  Recess(img, 31, 199, 159, 109);
  Recess(img, 29, 331, 166, 36);
  for (int i = 0; i < 3; ++i) DrawGem(img, W / 2 - 30 + i * 30, 319, 12, i == 1 ? GemKind::kGold : (i ? GemKind::kEmerald : GemKind::kRuby));
  return img;
}

Image CreditsPicture() {
  constexpr int W = 348, H = 339;
  Image img(W, H);
  // the screen's own colour (2E 42 5A) is a slate blue; the rim picks it up
  const Ramp rim{{1, 15, 16}};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) img.Set(x, y, rim.Ordered(1.0 + (Fbm(x, y, 16, 3, 960) - 0.5) * 1.2, x, y));
  // parchment: pale in the middle where the text goes, browning at the edges
  const Ramp paper{{4, 6, 7}};
  const int px = 8, py = 6, pw = W - 16, ph = H - 12;
  for (int y = py; y < py + ph; ++y)
    for (int x = px; x < px + pw; ++x) {
      const double ex = std::min(x - px, px + pw - 1 - x), ey = std::min(y - py, py + ph - 1 - y);
      const double edge = std::min(ex, ey) + (Fbm(x, y, 8, 2, 961) - 0.5) * 6;
      if (edge < 0) continue;  // ragged border
      double v = 2.0 - std::max(0.0, 1.0 - edge / 10.0) * 1.6 + (Fbm(x, y, 32, 3, 962) - 0.5) * 0.35;
      img.Set(x, y, edge < 1 ? Pal(3) : paper.Grain(v, x, y, 963));
    }
  // a thin ruled line under the heading and gems in the corners
  for (int x = 60; x < W - 60; ++x) img.Set(x, 50, (x / 2) % 2 ? Pal(4) : Pal(6));
  DrawGem(img, 28, 18, 12, GemKind::kRuby);
  DrawGem(img, W - 28, 18, 12, GemKind::kEmerald);
  DrawGem(img, 28, H - 34, 12, GemKind::kAmethyst);
  DrawGem(img, W - 28, H - 34, 12, GemKind::kDiamond);
  return img;
}

}  // namespace assetgen
