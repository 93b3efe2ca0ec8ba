// The look of the standard controls: faces, recesses, group lines, panels, and the contrast of two colours.
#include "platform/ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace plat::theme {

namespace {
// One ring k pixels wide just inside r: upper and left sides in one colour,
// lower and right in another.
void Ring(Surface& canvas, const Rect& r, int k, Color upper, Color lower) {
  if (r.w <= 0 || r.h <= 0) return;
  canvas.FillRect(Rect{r.x, r.y, r.w, k}, upper);
  canvas.FillRect(Rect{r.x, r.y, k, r.h}, upper);
  canvas.FillRect(Rect{r.x, r.y + r.h - k, r.w, k}, lower);
  canvas.FillRect(Rect{r.x + r.w - k, r.y, k, r.h}, lower);
}

Rect Inset(const Rect& r, int d) { return Rect{r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }

double Channel(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
}  // namespace

void Face(Surface& canvas, const Rect& at, int k, bool pressed) {
  canvas.FillRect(at, kFaceColor);
  Ring(canvas, at, k, kNearBlack, kNearBlack);
  Ring(canvas, Inset(at, k), k, pressed ? kRust : kGold, pressed ? kGold : kRust);
  Ring(canvas, Inset(at, 2 * k), k, kBronze, kBronze);
}

void Recess(Surface& canvas, const Rect& at, int k) {
  canvas.FillRect(at, kGround);
  Ring(canvas, at, k, kNearBlack, kIron);
}

void GroupLine(Surface& canvas, const Rect& at, int k) {
  Ring(canvas, at, k, kBronze, kBronze);
  Ring(canvas, Inset(at, k), k, kNearBlack, kNearBlack);
}

Surface Panel(int w, int h) {
  Surface s(w, h, kGround);
  Ring(s, Rect{0, 0, w, h}, 3, kWood, kWood);
  return s;
}

double Contrast(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace plat::theme
