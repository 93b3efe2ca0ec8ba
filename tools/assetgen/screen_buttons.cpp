// Small pictures of the screens: the arrow key caps of the help screen and
// the window icon.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/screen_kit.h"
#include "tools/assetgen/screen_parts.h"

namespace assetgen {

Image ArrowKeyPicture(Arrow a) {
  constexpr int N = 32;
  Image img(N, N, kKeyBlack);  // the help screen is black
  // key cap: dark rim, grey sides, a lighter top face nearer the top-left
  FillRect(img, 2, 2, 28, 28, Pal(25));
  Outline(img, 2, 2, 28, 28, Pal(1));
  img.Set(2, 2, kKeyBlack), img.Set(29, 2, kKeyBlack), img.Set(2, 29, kKeyBlack), img.Set(29, 29, kKeyBlack);
  FillRect(img, 3, 3, 26, 3, Pal(23));
  FillRect(img, 3, 3, 3, 26, Pal(23));
  FillRect(img, 5, 4, 21, 21, Pal(22));
  Outline(img, 5, 4, 21, 21, Pal(23));
  FillRect(img, 6, 5, 19, 1, Pal(20));
  FillRect(img, 6, 5, 1, 19, Pal(20));
  // the arrow, pointing along the key's direction
  const double cx = 15.5, cy = 14.5;
  for (int y = 5; y < 25; ++y)
    for (int x = 6; x < 26; ++x) {
      double u = x + 0.5 - cx, v = y + 0.5 - cy;  // v points the way of the arrow
      double along = 0, across = 0;
      switch (a) {
        case Arrow::kUp: along = -v, across = u; break;
        case Arrow::kDown: along = v, across = u; break;
        case Arrow::kLeft: along = -u, across = v; break;
        case Arrow::kRight: along = u, across = v; break;
      }
      const bool head = along >= 0 && along <= 6.5 && std::abs(across) <= 6.5 - along;
      const bool shaft = along < 0.5 && along >= -6.5 && std::abs(across) <= 1.6;
      if (head || shaft) img.Set(x, y, Pal(1));
    }
  return img;
}

// A ruby in front of a pickaxe on a rounded dark tile.
Image IconPicture(int size) {
  const double s = size / 32.0;
  Image img(size, size, kKeyBlack);
  const Ramp ground{{1, 15, 16}};
  const double r = 5 * s;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = std::max({0.0, r - (x + 0.5), (x + 0.5) - (size - r)});
      const double dy = std::max({0.0, r - (y + 0.5), (y + 0.5) - (size - r)});
      const double d = std::hypot(dx, dy);
      if (d > r) continue;
      img.Set(x, y, d > r - 1.2 * s ? Pal(1) : ground.Ordered(2.0 - 2.2 * y / size, x, y));
    }
  auto thick = [&](double x0, double y0, double x1, double y1, double w, Rgb c) {
    const int n = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2) + 1;
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      FillEllipse(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w, w, c);
    }
  };
  // the handle, from the lower left up to the head
  thick(5 * s, 28 * s, 21 * s, 10 * s, 2.6 * s, Pal(1));
  thick(5 * s, 28 * s, 21 * s, 10 * s, 1.6 * s, Pal(4));
  thick(5.5 * s, 27 * s, 20.5 * s, 10 * s, 0.5 * s, Pal(6));
  // the iron head runs across the handle's end and bows away from it
  for (int pass = 0; pass < 2; ++pass)
    for (int i = -16; i <= 16; ++i) {
      const double t = i / 16.0, bow = (1 - t * t) * 1.6 * s;
      const double hx = 21 * s - t * 7.5 * s + bow, hy = 10 * s - t * 7.5 * s - bow;
      const double w = (0.5 + 1.3 * (1 - t * t)) * s + (pass ? 0 : 1.0 * s);
      FillEllipse(img, hx, hy, w, w, pass ? (t > 0 ? Pal(20) : Pal(22)) : Pal(1));
    }
  DrawGem(img, static_cast<int>(13 * s), static_cast<int>(14 * s), static_cast<int>(20 * s), GemKind::kRuby);
  return img;
}

}  // namespace assetgen
