// Pixel-template drawing for the play field's figures and items.
#include "tools/assetgen/sprite_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assetgen::art {

// Each row gets its own reverse appended, so a half row "ab" becomes "abba": the width doubles and
// the innermost letter appears twice at the centre.
Tpl Sym(const Tpl& halves) {
  Tpl out;
  for (const auto& row : halves) out.push_back(row + std::string(row.rbegin(), row.rend()));
  return out;
}

// The letter is masked to seven bits so that any char indexes the 128-entry table. The group is
// the letter itself, so two Mat letters with identical tones still meet as separate surfaces and
// get lit edges between them in Render.
Inks& Inks::Mat(char c, int dark, int base, int light) {
  ink_[static_cast<unsigned char>(c) & 127] = {true, true, Pal(dark), Pal(base), Pal(light), c};
  return *this;
}

Inks& Inks::Fix(char c, int pal, char group) { return FixRgb(c, Pal(pal), group); }

// All three tones are the same colour and lit is false, so Render never shades it; a zero group
// falls back to the letter itself.
Inks& Inks::FixRgb(char c, Rgb rgb, char group) {
  ink_[static_cast<unsigned char>(c) & 127] = {true, false, rgb, rgb, rgb, group ? group : c};
  return *this;
}

// Every pixel starts as '.', the empty letter.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, '.') {}

// Reads outside the canvas count as empty, so the neighbour tests in DrawRinged, Render and Turned
// need no bounds checks of their own.
char Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return '.';
  return px_[static_cast<size_t>(y) * w_ + x];
}

// Writes outside the canvas are dropped, so templates, shifts and turns may hang over the edge.
void Canvas::Set(int x, int y, char c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  px_[static_cast<size_t>(y) * w_ + x] = c;
}

namespace {
bool Filled(char c) { return c != '.' && c != ' '; }

// The first row stays put and the last moves by the full shear. For example, with shear 3 over 8
// rows, row 3 moves lround(9 / 7) = 1 pixel. A one-row template is never sheared.
int RowShift(int shear, int row, int rows) {
  if (rows < 2 || shear == 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(shear) * row / (rows - 1)));
}

// Mirror reverses each row within its own length, and empty letters are skipped so they never
// overwrite what is already drawn.
template <typename F>
void ForEachPixel(const Tpl& t, int x, int y, bool mirror, int shear, F f) {
  const int rows = static_cast<int>(t.size());
  for (int j = 0; j < rows; ++j) {
    const int n = static_cast<int>(t[j].size());
    const int dx = RowShift(shear, j, rows);
    for (int i = 0; i < n; ++i) {
      const char c = t[j][mirror ? n - 1 - i : i];
      if (Filled(c)) f(x + i + dx, y + j, c);
    }
  }
}
}  // namespace

void Canvas::Draw(const Tpl& t, int x, int y, bool mirror, int shear) {
  ForEachPixel(t, x, y, mirror, shear, [&](int px, int py, char c) { Set(px, py, c); });
}

// The template goes onto a blank canvas first, so the ring pass can tell the template's own pixels
// from earlier ones.
void Canvas::DrawRinged(const Tpl& t, int x, int y, char ring, bool mirror, int shear) {
  Canvas mine(w_, h_);
  mine.Draw(t, x, y, mirror, shear);
  static const int kN[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // A ring pixel must be outside the template, already filled here, and a four-way neighbour of
  // the template. On empty background no ring is drawn; the outer outline comes from Render
  // instead.
  for (int py = 0; py < h_; ++py)
    for (int px = 0; px < w_; ++px) {
      // No ring above the template's top: a limb joins the body there.
      if (py < y || Filled(mine.At(px, py)) || !Filled(At(px, py))) continue;
      for (const auto& d : kN)
        if (Filled(mine.At(px + d[0], py + d[1]))) {
          Set(px, py, ring);
          break;
        }
    }
  // The template is laid over last, so it covers anything the ring pass touched beneath it.
  Overlay(mine);
}

Canvas Canvas::Mirrored() const {
  Canvas out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.Set(w_ - 1 - x, y, At(x, y));
  return out;
}

// q is brought into 0..3, so -1 acts as 3. On a square canvas, q 1 sends (x, y) to (w-1-y, x), a
// clockwise quarter turn.
Canvas Canvas::Rotated(int quarterTurns) const {
  Canvas out(w_, h_);
  const int q = ((quarterTurns % 4) + 4) % 4;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      int nx = x, ny = y;
      if (q == 1) nx = w_ - 1 - y, ny = x;
      if (q == 2) nx = w_ - 1 - x, ny = h_ - 1 - y;
      if (q == 3) nx = y, ny = h_ - 1 - x;
      out.Set(nx, ny, At(x, y));
    }
  return out;
}

// Pixels pushed past the edge are lost, and vacated pixels stay empty.
Canvas Canvas::Shifted(int dx, int dy) const {
  Canvas out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.Set(x + dx, y + dy, At(x, y));
  return out;
}

// Each output pixel samples the source at its position turned back, so the result has no holes.
// floor(v + 0.5) picks the nearest source pixel, and samples from outside the canvas come back
// empty.
Canvas Canvas::Turned(double degrees) const {
  Canvas out(w_, h_);
  const double a = degrees * 3.14159265358979323846 / 180.0;
  const double cs = std::cos(a), sn = std::sin(a);
  const double cx = (w_ - 1) / 2.0, cy = (h_ - 1) / 2.0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const double dx = x - cx, dy = y - cy;
      const int sx = static_cast<int>(std::floor(cs * dx + sn * dy + cx + 0.5));
      const int sy = static_cast<int>(std::floor(-sn * dx + cs * dy + cy + 0.5));
      out.Set(x, y, At(sx, sy));
    }
  return out;
}

// The filled bounding box decides the shift, and an empty canvas comes back unchanged. On a
// 32-wide canvas with left 5 and right 20, the shift is (31 - 20 - 5) / 2 = 3, which leaves 8
// empty columns on each side.
Canvas Canvas::Settled(int ground) const {
  int left = w_, right = -1, bottom = -1;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (Filled(At(x, y))) left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
  if (bottom < 0) return *this;
  return Shifted((w_ - 1 - right - left) / 2, ground - bottom);
}

void Canvas::Overlay(const Canvas& top) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (Filled(top.At(x, y))) Set(x, y, top.At(x, y));
}

Image Canvas::Render(const Inks& inks, Rgb key, Rgb outline) const {
  Image img(w_, h_, key);
  // Empty or unused letters give group 0, so a surface next to nothing or next to another surface
  // counts as an edge.
  auto group = [&](int x, int y) -> char {
    const char c = At(x, y);
    if (!Filled(c) || !inks[c].used) return 0;
    return inks[c].group;
  };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const char c = At(x, y);
      if (!Filled(c) || !inks[c].used) continue;
      const auto& ink = inks[c];
      Rgb col = ink.base;
      if (ink.lit) {
        const char g = ink.group;
        // The neighbours above and left decide lit, and those below and right decide shaded. A
        // pixel that is both, such as a one-pixel stripe, keeps the base tone.
        const bool lit = group(x, y - 1) != g || group(x - 1, y) != g;
        const bool shaded = group(x, y + 1) != g || group(x + 1, y) != g;
        if (lit && !shaded) col = ink.light;
        if (shaded && !lit) col = ink.dark;
      }
      img.Set(x, y, col);
    }
  // The outline pass reads from img and writes to out, so new outline pixels do not themselves
  // spread the outline further.
  Image out = img;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (!(img.Get(x, y) == key)) continue;
      const bool edge = (x > 0 && !(img.Get(x - 1, y) == key)) || (x + 1 < w_ && !(img.Get(x + 1, y) == key)) ||
                        (y > 0 && !(img.Get(x, y - 1) == key)) || (y + 1 < h_ && !(img.Get(x, y + 1) == key));
      if (edge) out.Set(x, y, outline);
    }
  return out;
}

// Each pixel is removed when its 4x4 Bayer entry (0..15) is below amount. With amount 8, half the
// pixels go in an even scatter.
void Dissolve(Image& img, Rgb key, int amount) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (kBayer[y % 4][x % 4] < amount) img.Set(x, y, key);
}

void Tint(Image& img, Rgb key, const std::vector<int>& ramp) {
  const int n = static_cast<int>(ramp.size());
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const Rgb c = img.Get(x, y);
      if (c == key) continue;
      // The weights are 3:6:1 out of 10. With a ramp of 4, lum 255 gives index 255*4/256 = 3 and
      // lum 100 gives 1; the min keeps the top index in range.
      const int lum = (c.r * 3 + c.g * 6 + c.b) / 10;
      img.Set(x, y, Pal(ramp[std::min(n - 1, lum * n / 256)]));
    }
}

// Each arm is size pixels long. The pixel next to the centre takes the core colour and the rest
// take ray.
void Twinkle(Image& img, int x, int y, int size, Rgb core, Rgb ray) {
  for (int i = 1; i <= size; ++i) {
    const Rgb c = i == 1 ? core : ray;
    img.Set(x + i, y, c);
    img.Set(x - i, y, c);
    img.Set(x, y + i, c);
    img.Set(x, y - i, c);
  }
  img.Set(x, y, core);
}

}  // namespace assetgen::art
