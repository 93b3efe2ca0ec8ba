// Tamrek as a big figure for the title pictures: the same dwarf as the
// sprites (grey dome helmet with an orange rim, grey beard, red tunic, blue
// trousers, brown boots), standing with his pickaxe. Built from simple parts,
// each shaded in bands from its palette ramp with the light from the top left,
// then outlined, so he looks like an enlarged sprite.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/screen_kit.h"
#include "tools/assetgen/screen_parts.h"

namespace assetgen {
namespace {

constexpr int CW = 56, CH = 74;  // canvas of the figure before enlargement

struct Part {
  std::function<bool(double, double)> in;  // pixel centre inside the part?
  Ramp ramp;
  double x0, y0, x1, y1;  // box used for the light
  double lift = 0;        // brighter (+) or darker (-) than its neighbours
};

void Paint(Image& img, const Part& p) {
  const int last = p.ramp.Last();
  for (int y = static_cast<int>(p.y0) - 1; y <= p.y1 + 1; ++y)
    for (int x = static_cast<int>(p.x0) - 1; x <= p.x1 + 1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (!p.in(px, py)) continue;
      const double u = (px - p.x0) / std::max(1.0, p.x1 - p.x0), v = (py - p.y0) / std::max(1.0, p.y1 - p.y0);
      double lum = 1.05 + p.lift - 0.8 * u - 0.45 * v;
      const bool rim = !p.in(px + 1, py) || !p.in(px, py + 1);
      const bool lit = !p.in(px - 1, py) || !p.in(px, py - 1);
      int i = static_cast<int>(std::floor(lum * last + 0.5));
      if (rim) i -= 1;
      else if (lit) i += 1;
      img.Set(x, y, p.ramp.At(std::clamp(i, 0, last)));
    }
}

bool InEllipse(double px, double py, double cx, double cy, double rx, double ry) {
  const double u = (px - cx) / rx, v = (py - cy) / ry;
  return u * u + v * v <= 1;
}

bool NearSegment(double px, double py, double x0, double y0, double x1, double y1, double r) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - x0 - t * dx, py - y0 - t * dy) <= r;
}

// Dark rim around the whole figure, as the sprites have.
void OutlineFigure(Image& img) {
  Image src = img;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      if (!(src.Get(x, y) == kKeyBlack)) continue;
      bool near = false;
      for (int d = 0; d < 4 && !near; ++d) {
        const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
        near = nx >= 0 && ny >= 0 && nx < img.Width() && ny < img.Height() && !(src.Get(nx, ny) == kKeyBlack);
      }
      if (near) img.Set(x, y, Pal(1));
    }
}

}  // namespace

Image HeroPortrait(int scale) {
  Image img(CW, CH, kKeyBlack);
  const Ramp wood{{2, 3, 4, 6}}, steel{{25, 24, 23, 22, 20}}, orange{{3, 4, 5, 6}};
  const Ramp skin{{3, 4, 6, 7}}, beard{{24, 23, 22, 20}}, red{{2, 27, 28}};
  const Ramp blue{{1, 15, 16}}, boot{{1, 3, 4}}, gold{{31, 8}};
  const Ramp leather{{1, 3, 4}};

  // the pickaxe, held upright at his side: handle, then the curved iron head
  Paint(img, {[](double x, double y) { return x >= 6 && x < 10 && y >= 9 && y < 70; }, wood, 6, 9, 10, 70});
  Paint(img, {[](double x, double y) {
                const double t = (x - 8) / 9.0;  // -1 .. 1 along the head
                if (std::abs(t) > 1) return false;
                const double mid = 10 - (1 - t * t) * 3.5 + t * t * 4.0;  // arched, tips bent down
                return std::abs(y - mid) <= 0.6 + 2.2 * (1 - t * t);
              },
              steel, -1, 3, 17, 16, 0.1});
  // boots and legs
  for (double cx : {23.0, 37.0}) {
    Paint(img, {[cx](double x, double y) { return x >= cx - 4 && x < cx + 4 && y >= 55 && y < 67; }, blue, cx - 4, 55, cx + 4, 67});
    Paint(img, {[cx](double x, double y) { return InEllipse(x, y, cx + 1, 68.5, 6.5, 4.5) && y < 72; }, boot, cx - 6, 64, cx + 7, 72});
  }
  // tunic: a trapezoid from the shoulders to the hem
  Paint(img, {[](double x, double y) {
                if (y < 30 || y >= 58) return false;
                const double half = 12 + (y - 30) * 0.12 + (y < 33 ? -(33 - y) * 0.8 : 0);
                return std::abs(x - 30) <= half;
              },
              red, 16, 30, 44, 58});
  Paint(img, {[](double x, double y) { return y >= 49 && y < 53 && std::abs(x - 30) <= 15; }, leather, 15, 49, 45, 53});
  Paint(img, {[](double x, double y) { return y >= 48 && y < 54 && std::abs(x - 30) <= 3; }, gold, 27, 48, 33, 54, 0.3});
  // arms: the right one hangs, the left one holds the pickaxe
  Paint(img, {[](double x, double y) { return NearSegment(x, y, 42, 33, 46, 49, 3.2); }, red, 39, 30, 50, 52});
  Paint(img, {[](double x, double y) { return InEllipse(x, y, 46.5, 52, 3.2, 3.2); }, skin, 43, 49, 50, 55});
  Paint(img, {[](double x, double y) { return NearSegment(x, y, 18, 33, 12, 43, 3.2); }, red, 9, 30, 21, 46, 0.2});
  Paint(img, {[](double x, double y) { return InEllipse(x, y, 9.5, 44, 3.4, 3.2); }, skin, 6, 41, 13, 47, 0.2});
  // face
  Paint(img, {[](double x, double y) { return x >= 20 && x < 41 && y >= 18 && y < 32; }, skin, 20, 18, 41, 32, 0.1});
  // beard: wide at the cheeks, to a point on the belt
  Paint(img, {[](double x, double y) {
                if (y < 26 || y > 54) return false;
                const double t = (y - 26) / 28.0;
                const double half = 12.5 * (1 - t * t * 0.9) - (y < 29 ? 3 : 0) * (std::abs(x - 30) < 5);
                return std::abs(x - 30) <= half;
              },
              beard, 17, 26, 43, 54, 0.15});
  // moustache and a big nose over it
  Paint(img, {[](double x, double y) { return InEllipse(x, y, 25, 30, 5.5, 2.2) || InEllipse(x, y, 35, 30, 5.5, 2.2); }, beard,
              19, 28, 41, 33, 0.25});
  Paint(img, {[](double x, double y) { return InEllipse(x, y, 30, 27.5, 3.2, 3.0); }, skin, 27, 24, 33, 31, 0.1});
  // eyes under bushy brows
  for (int ex : {25, 35}) {
    img.Set(ex, 24, Pal(1));
    img.Set(ex, 23, Pal(1));
    Paint(img, {[ex](double x, double y) { return x >= ex - 3 && x < ex + 3 && y >= 21 && y < 23; }, beard, ex - 3.0, 21, ex + 3.0, 23, 0.3});
  }
  // helmet: a steel dome, an orange rim and a nose guard
  Paint(img, {[](double x, double y) { return y < 18 && InEllipse(x, y, 30, 18, 13, 14); }, steel, 17, 4, 43, 18});
  Paint(img, {[](double x, double y) { return y >= 16 && y < 20 && std::abs(x - 30) <= 14.5; }, orange, 15, 16, 45, 20, 0.2});
  Paint(img, {[](double x, double y) { return y >= 20 && y < 26 && std::abs(x - 30) <= 1.2; }, steel, 28, 20, 32, 26, 0.2});
  // rivets along the rim
  for (int rx = 18; rx <= 42; rx += 6) img.Set(rx, 18, Pal(8));
  OutlineFigure(img);
  return img.Scaled(std::max(1, scale));
}

}  // namespace assetgen
