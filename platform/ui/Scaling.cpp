// Where a form's picture goes in its window: a whole-number scale when it fits, centred.
#include "platform/ui/Scaling.h"

#include <algorithm>
#include <cmath>

namespace plat {

Fit FitCanvas(int w, int h, int targetW, int targetH) {
  Fit f;
  if (w <= 0 || h <= 0 || targetW <= 0 || targetH <= 0) {
    f.view = Rect{0, 0, std::max(w, 0), std::max(h, 0)};
    return f;
  }
  const int k = std::min(targetW / w, targetH / h);
  int vw = w, vh = h;
  if (k >= 1) {
    f.scale = k;
    vw = w * k;
    vh = h * k;
  } else {
    // Smaller than the form itself: shrink evenly, the longer side filling.
    const double s = std::min(static_cast<double>(targetW) / w, static_cast<double>(targetH) / h);
    vw = std::clamp(static_cast<int>(std::lround(w * s)), 1, targetW);
    vh = std::clamp(static_cast<int>(std::lround(h * s)), 1, targetH);
  }
  f.view = Rect{(targetW - vw) / 2, (targetH - vh) / 2, vw, vh};
  return f;
}

int WindowScale(int w, int h, int screenW, int screenH) {
  if (w <= 0 || h <= 0 || screenW <= 0 || screenH <= 0) return 1;
  w = std::max(w, kLayoutScreenW);
  h = std::max(h, kLayoutScreenH);
  // 10 * w * k <= 9 * screen, in whole numbers so that 90 percent is exact.
  const int k = std::min(9 * screenW / (10 * w), 9 * screenH / (10 * h));
  return std::max(1, k);
}

bool WindowToClient(const Rect& view, int w, int h, int wx, int wy, int* cx, int* cy) {
  if (!view.Contains(wx, wy) || view.w <= 0 || view.h <= 0) return false;
  *cx = static_cast<int>(static_cast<int64_t>(wx - view.x) * w / view.w);
  *cy = static_cast<int>(static_cast<int64_t>(wy - view.y) * h / view.h);
  return true;
}

}  // namespace plat
