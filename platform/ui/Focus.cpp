// Working a form without a mouse: the focus order, the focus frame, and the keys that move it.
#include "platform/ui/Focus.h"

#include <algorithm>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Surface.h"

namespace plat {

namespace {
// The frame: gold between two dark lines, so that it shows on the black
// screens, the grey ones and over white captions alike. Thicknesses in
// client pixels, from the control outwards.
using palette::kGold;
using palette::kNight;
constexpr int kGap = 1, kInner = 1, kGoldWidth = 2, kOuter = 1;
constexpr int kReach = kGap + kInner + kGoldWidth + kOuter;
// And a small gold arrow on each side pointing at it, so that the frame is
// told apart from the gold edges some pictures have of their own.
constexpr int kArrowGap = 2, kArrowW = 5, kArrowSide = kArrowGap + kArrowW;

// An arrow k times larger whose tip touches x = tipX from the side dir points
// away from (+1: the arrow is left of tipX and points right).
void Arrow(Surface& canvas, int tipX, int cy, int dir, int k) {
  for (int i = 0; i < kArrowW; ++i) {
    const int x = dir > 0 ? tipX - (i + 1) * k : tipX + i * k;
    canvas.FillRect(Rect{x, cy - i * k, k, (2 * i + 1) * k}, kNight);
    if (i >= 1 && i < kArrowW - 1) canvas.FillRect(Rect{x, cy - (i - 1) * k, k, (2 * i - 1) * k}, kGold);
  }
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return Rect{x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

Rect Grow(const Rect& r, int d) { return Rect{r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

// A ring d pixels wide just inside r.
void Ring(Surface& canvas, const Rect& r, int d, Color c) {
  if (r.w <= 0 || r.h <= 0) return;
  canvas.FillRect(Rect{r.x, r.y, r.w, d}, c);
  canvas.FillRect(Rect{r.x, r.y + r.h - d, r.w, d}, c);
  canvas.FillRect(Rect{r.x, r.y, d, r.h}, c);
  canvas.FillRect(Rect{r.x + r.w - d, r.y, d, r.h}, c);
}
}  // namespace

FocusOrder::Stop& FocusOrder::Add(Control& c) {
  Stop s;
  s.controls.push_back(&c);
  return Add(std::move(s));
}

FocusOrder::Stop& FocusOrder::Add(Stop s) {
  stops_.push_back(std::move(s));
  return stops_.back();
}

int FocusOrder::IndexOf(const Control* c) const {
  if (!c) return -1;
  for (size_t i = 0; i < stops_.size(); ++i)
    for (const Control* m : stops_[i].controls)
      if (m == c) return static_cast<int>(i);
  return -1;
}

const FocusOrder::Stop* FocusOrder::StopOf(const Control* c) const {
  const int i = IndexOf(c);
  return i < 0 ? nullptr : &stops_[static_cast<size_t>(i)];
}

bool FocusOrder::Seen(const Stop& s) const {
  return std::any_of(s.controls.begin(), s.controls.end(), [](const Control* c) { return c->Visible(); });
}

Control* FocusOrder::First() const {
  for (const Stop& s : stops_)
    if (Seen(s)) return s.controls.front();
  return nullptr;
}

Control* FocusOrder::Step(const Control* from, int step) const {
  const int n = static_cast<int>(stops_.size());
  if (n == 0) return nullptr;
  int i = IndexOf(from);
  if (i < 0) return First();
  // Round and round: past the last comes the first again.
  for (int tries = 0; tries < n; ++tries) {
    i = ((i + step) % n + n) % n;
    if (Seen(stops_[static_cast<size_t>(i)])) return stops_[static_cast<size_t>(i)].controls.front();
  }
  return nullptr;
}

bool FocusOrder::Key(Form& form, plat::Key k, bool repeat) {
  if (stops_.empty()) return false;
  using K = plat::Key;
  if (scroller && scroller->Visible() &&
      (k == K::Up || k == K::Down || k == K::PageUp || k == K::PageDown || k == K::Home || k == K::End))
    return scroller->Key(k);
  Control* focus = form.Focus();
  const Stop* stop = StopOf(focus);
  if (stop && !Seen(*stop)) stop = nullptr;
  auto move = [&](int step) {
    if (Control* to = stop ? Step(focus, step) : First()) form.SetFocus(to);
    return true;
  };
  switch (k) {
    case K::Tab:
    case K::Down: return move(1);
    case K::BackTab:
    case K::Up: return move(-1);
    case K::Left:
    case K::Right: {
      const int dir = k == K::Left ? -1 : 1;
      if (stop && stop->side) {
        auto side = stop->side;  // the handler may change the order it lives in
        side(dir);
        return true;
      }
      return move(dir);
    }
    case K::Enter:
    case K::Space: {
      if (repeat) return true;  // one press, however long the key is held
      if (!stop) return move(0);
      if (stop->press) {
        auto press = stop->press;
        press();
      } else {
        stop->controls.front()->Press();
      }
      return true;
    }
    case K::Escape: {
      if (!onEscape) return false;
      if (!repeat) {
        auto escape = onEscape;
        escape();
      }
      return true;
    }
    default: return false;
  }
}

Rect FocusOrder::Highlight(const Form& form, const Control* focus) const {
  const Stop* stop = StopOf(focus);
  if (!stop) return Rect{};
  Rect r;
  for (const Control* c : stop->controls)
    if (c->Visible()) r = Union(r, c->FocusRect());
  if (r.w <= 0 || r.h <= 0) return Rect{};
  r = Grow(r, kReach);
  r.x -= kArrowSide;
  r.w += 2 * kArrowSide;
  // Kept inside the client area, where it can be painted and seen.
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = std::min(form.ClientWidth(), r.x + r.w), y1 = std::min(form.ClientHeight(), r.y + r.h);
  return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool FocusOrder::HighlightMeets(const Form& form, const Control* focus, const Rect& r) const {
  const Rect all = Highlight(form, focus);
  if (all.w <= 0 || r.x >= all.x + all.w || r.y >= all.y + all.h || r.x + r.w <= all.x || r.y + r.h <= all.y)
    return false;
  Rect inner;
  for (const Control* c : StopOf(focus)->controls)
    if (c->Visible()) inner = Union(inner, c->FocusRect());
  inner = Grow(inner, kGap);
  return !(r.x >= inner.x && r.y >= inner.y && r.x + r.w <= inner.x + inner.w && r.y + r.h <= inner.y + inner.h);
}

void FocusOrder::PaintHighlight(const Form& form, const Control* focus, Surface& canvas, int scale) const {
  const Stop* stop = StopOf(focus);
  if (!stop || Highlight(form, focus).w <= 0) return;
  Rect r;
  for (const Control* c : stop->controls)
    if (c->Visible()) r = Union(r, c->FocusRect());
  r = Grow(r, kReach);
  const int k = std::max(1, scale);
  Rect at{r.x * k, r.y * k, r.w * k, r.h * k};
  const int cy = at.y + at.h / 2;
  Arrow(canvas, at.x - kArrowGap * k, cy, +1, k);
  Arrow(canvas, at.x + at.w + kArrowGap * k, cy, -1, k);
  Ring(canvas, at, kOuter * k, kNight);
  at = Grow(at, -kOuter * k);
  Ring(canvas, at, kGoldWidth * k, kGold);
  at = Grow(at, -kGoldWidth * k);
  Ring(canvas, at, kInner * k, kNight);
}

}  // namespace plat
