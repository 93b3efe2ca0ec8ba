// A volume line of the options screen: ten pips, the percentage, mouse, wheel and keys.
#include "frontend/VolumeLine.h"

#include <algorithm>
#include <string>

#include "frontend/Options.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Text.h"

namespace frontend {

namespace {
// Client pixels: a trough, ten pips in it, the percentage on the right.
constexpr int kPipW = 7, kPipGap = 2, kPips = 10, kPad = 2;
// 10 pips of 7 pixels with 9 gaps of 2 give 88 client pixels.
constexpr int kPipsW = kPips * kPipW + (kPips - 1) * kPipGap;
const plat::FontSpec kFont{7.5, true, false};
using palette::kFrost;
using palette::kGold;
using palette::kGoldDeep;
using palette::kGranite;
using palette::kIron;
using palette::kNight;
using palette::kTroughShadow;

// Centres the pips, a 6-pixel gap and room for "100 %", the widest text; a line too narrow for
// that starts the pips at kPad + 1.
int PipsLeft(int width) {
  const int textW = plat::TextWidth("100 %", kFont);
  return std::max(kPad + 1, (width - kPipsW - 6 - textW) / 2);
}
}  // namespace

VolumeLine::VolumeLine(std::string name, int index, plat::Rect bounds) : Control(std::move(name), index, bounds) {}

void VolumeLine::SetValue(int16_t percent) {
  // Snaps to a step with StepVolume(percent, 0), so 47 shows as 50; onChange is not called.
  const int16_t v = StepVolume(percent, 0);
  if (v == value_) return;
  value_ = v;
  Invalidate();
}

void VolumeLine::Change(int16_t v) {
  // An unchanged value neither repaints nor calls onChange.
  if (v == value_) return;
  value_ = v;
  Invalidate();
  if (onChange) onChange(value_);
}

void VolumeLine::StepBy(int steps) { Change(StepVolume(value_, steps)); }

void VolumeLine::MouseDown(int x, int) {
  // Anywhere along the pips: the left end is silence, the right end full.
  const int x0 = PipsLeft(Bounds().w);
  // Rounds to the nearest pip edge: 40 pixels in gives (400 + 44) / 88 = 5, that is 50 %; clicks
  // left or right of the pips clamp to 0 or 10.
  const int step = std::clamp(((x - x0) * kPips + kPipsW / 2) / kPipsW, 0, kPips);
  Change(static_cast<int16_t>(step * 10));
}

void VolumeLine::Paint(plat::Surface& canvas, const plat::Rect& at) {
  // The layout constants are client pixels; each one is multiplied by Scale() when drawn.
  const int k = Scale();
  canvas.FillRect(at, kNight);
  // A shadow on the top and left and iron on the bottom and right make the trough look sunk.
  canvas.FillRect(plat::Rect{at.x, at.y, at.w, k}, kTroughShadow);
  canvas.FillRect(plat::Rect{at.x, at.y, k, at.h}, kTroughShadow);
  canvas.FillRect(plat::Rect{at.x, at.y + at.h - k, at.w, k}, kIron);
  canvas.FillRect(plat::Rect{at.x + at.w - k, at.y, k, at.h}, kIron);
  const int lit = value_ / 10;
  const int x0 = at.x + PipsLeft(Bounds().w) * k;
  const int y0 = at.y + kPad * k + k, h = at.h - 2 * kPad * k - 2 * k;
  for (int i = 0; i < kPips; ++i) {
    const plat::Rect pip{x0 + i * (kPipW + kPipGap) * k, y0, kPipW * k, h};
    if (i < lit) {
      canvas.FillRect(pip, kGoldDeep);
      // The upper part of a lit pip is the brighter gold, at least one scaled pixel tall, leaving
      // a deeper band below.
      canvas.FillRect(plat::Rect{pip.x, pip.y, pip.w, std::max(k, pip.h - 2 * k)}, kGold);
    } else {
      canvas.FillRect(pip, kGranite);
    }
  }
  plat::Surface text =
      plat::RenderText(std::to_string(value_) + " %", plat::ScaledFont(kFont, k), kFrost, 0, plat::Align::Left);
  if (!text.Empty()) {
    const int tx = x0 + (kPipsW + 6) * k;
    const int ty = at.y + (at.h - text.Height()) / 2;
    // The percentage is drawn only when it fits inside the line; otherwise it is left out.
    if (tx + text.Width() <= at.x + at.w) canvas.Blit(text, tx, ty);
  }
}

}  // namespace frontend
