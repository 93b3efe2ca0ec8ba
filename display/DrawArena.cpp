// The composition of each frame of the play field.
//
// A frame is first listed (which picture goes where, in drawing order), then
// drawn. Listing finds every copy that would fail before a pixel is touched,
// so a frame that cannot be drawn leaves the last one on show. Drawing then
// touches only the cells whose contents differ from the frame on show: most
// ticks move a few figures, and at 50 frames a second whole-field copies
// are most of what a frame would cost.
#include <algorithm>

#include "display/ModDirectDraw.h"

namespace quarrow {

namespace {

constexpr int kCells = kCols * kRows;
// A frame's changed parts are painted and shown one by one, not as the
// rectangle around them all, which is most often the whole field: even at
// scale 1 many small parts cost less (a moving figure is a few hundred
// pixels, the field a third of a million). Beyond this many, the rectangle.
constexpr size_t kPartsShownApart = 64;

size_t CellIndex(int c, int r) { return static_cast<size_t>((r - 1) * kCols + (c - 1)); }

// A frame or direction outside the sets has no picture: the frame ends there,
// as a failed copy would.
template <class Set>
const typename Set::value_type* Pick(const Set& set, int index) {
  if (index < 1 || index > static_cast<int>(set.size())) return nullptr;
  return &set[static_cast<size_t>(index - 1)];
}

bool Usable(const plat::Surface* s) { return s && !s->Empty(); }

// Lists the frame in the order of its copies; false where a copy would fail.
// The key gem's and the portal's frame 0 become 1 at their turn, as drawing
// them would make them.
bool List(GameState& s, const DisplayObjects& dx, FrameContents& f) {
  const SpriteSet& sp = dx.Sprites;
  if (dx.BackgroundSurface.Empty()) return false;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const size_t i = CellIndex(c, r);
      if (s.WallMap(c, r) != 0 && dx.WallTile.Empty()) return false;
      const GemCell& gem = s.GemMap(c, r);
      const std::array<plat::Surface, 8>* gems = nullptr;
      switch (gem.Kind) {
        case kRuby: gems = &sp.RubySprites; break;
        case kEmerald: gems = &sp.EmeraldSprites; break;
        case kAmethyst: gems = &sp.AmethystSprites; break;
        case kDiamond: gems = &sp.DiamondSprites; break;
        default: break;
      }
      f.Gems[i] = nullptr;
      if (gems) {
        f.Gems[i] = Pick(*gems, gem.Frame);
        if (!Usable(f.Gems[i])) return false;
      }
      f.Ale[i] = s.AleMap(c, r) != 0;
      if (f.Ale[i] && sp.AleSprite.Empty()) return false;
    }

  f.Above.clear();
  auto place = [&f](const plat::Surface* sprite, int16_t x, int16_t y) {
    if (!Usable(sprite)) return false;
    f.Above.push_back(Placed{sprite, x, y});
    return true;
  };
  if (s.KeyGemShown == kTrue) {
    if (s.KeyGemFrame == 0) s.KeyGemFrame = 1;
    if (!place(Pick(sp.KeyGemSprites, s.KeyGemFrame), s.KeyGemX, s.KeyGemY)) return false;
  }
  if (s.PortalShown == kTrue) {
    if (s.PortalFrame == 0) s.PortalFrame = 1;
    if (!place(Pick(sp.PortalSprites, s.PortalFrame), s.PortalX, s.PortalY)) return false;
  }
  // A monster walled in on every side has no direction; it is drawn facing down.
  auto actors = [&place](const std::vector<Actor>& list, const std::array<std::array<plat::Surface, 4>, 16>& set) {
    for (const Actor& a : list) {
      if (a.Step == 0) continue;
      const auto* frame = Pick(set, a.Step);
      if (!frame || !place(Pick(*frame, a.Dir == kStill ? int16_t{kDown} : a.Dir), a.X, a.Y)) return false;
    }
    return true;
  };
  if (!actors(s.Trolls, sp.TrollSprites) || !actors(s.Rogues, sp.RogueSprites)) return false;
  if (s.PlayerDying == 0) {
    const auto* frame = Pick(sp.DwarfSprites, s.PlayerStep);
    if (!frame || !place(Pick(*frame, s.PlayerDir), s.PlayerX, s.PlayerY)) return false;
  } else if (s.PlayerStep <= 16) {
    if (!place(Pick(sp.DwarfDieSprites, s.PlayerStep), s.PlayerX, s.PlayerY)) return false;
  }
  return true;
}

// The frame on show was drawn over other walls than these: it is drawn whole.
void FollowWalls(const GameState& s, DisplayObjects& dx) {
  if (dx.ShownWallsValid && dx.ShownWalls == s.WallMap) return;
  dx.ShownWalls = s.WallMap;
  dx.ShownWallsValid = true;
  ForgetShownFrame();
}

// The rectangle of the field where a picture placed at x, y has pixels that
// are not see-through; empty (w 0) when that lies wholly outside or there is
// no picture. A picture not seen before counts whole.
plat::Rect Covered(const DisplayObjects& dx, const plat::Surface* sprite, int x, int y) {
  if (!sprite) return plat::Rect{};
  plat::Rect ink{0, 0, kCellPx, kCellPx};
  if (auto found = dx.Ink.find(sprite); found != dx.Ink.end()) ink = found->second;
  const int x0 = std::max(0, x + ink.x), y0 = std::max(0, y + ink.y);
  const int x1 = std::min(kFieldPx, x + ink.x + ink.w), y1 = std::min(kFieldPx, y + ink.y + ink.h);
  if (x0 >= x1 || y0 >= y1) return plat::Rect{};
  return plat::Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const plat::Rect& a, const plat::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The rectangle around both; an empty one (w 0) adds nothing.
plat::Rect Around(const plat::Rect& a, const plat::Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return plat::Rect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Adds a part to draw again; a part it overlaps becomes the rectangle
// around both: a figure's old and new place are one part, and no pixel is
// drawn twice.
void AddPart(std::vector<plat::Rect>& parts, plat::Rect r) {
  if (r.w <= 0 || r.h <= 0) return;
  for (size_t i = 0; i < parts.size();) {
    if (!Overlap(parts[i], r)) {
      ++i;
      continue;
    }
    r = Around(parts[i], r);
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
  }
  parts.push_back(r);
}

// Draws the part `area` of the frame: the background, the wall, gem and mug
// of each cell it reaches into, and every picture above that reaches into
// it, all kept inside the area. A cell's pictures stay inside it, so cell by
// cell is the same stack as all walls first, then all gems.
bool DrawPart(plat::Surface& bb, const DisplayObjects& dx, const FrameContents& f, const plat::Rect& area) {
  const bool whole = area.w == kFieldPx && area.h == kFieldPx;
  if (!whole) bb.SetClip(area);
  bool ok = bb.Blit(dx.BackgroundSurface, area, area.x, area.y, false);
  const int c0 = area.x / kCellPx, c1 = (area.x + area.w + kCellPx - 1) / kCellPx;
  const int r0 = area.y / kCellPx, r1 = (area.y + area.h + kCellPx - 1) / kCellPx;
  for (int r = r0; ok && r < r1; ++r)
    for (int c = c0; ok && c < c1; ++c) {
      const size_t i = static_cast<size_t>(r * kCols + c);
      if (dx.ShownWalls(c + 1, r + 1) != 0) ok = bb.Put(dx.WallTile, c * kCellPx, r * kCellPx);
      if (ok && f.Gems[i]) ok = bb.Put(*f.Gems[i], c * kCellPx, r * kCellPx);
      if (ok && f.Ale[i]) ok = bb.Put(dx.Sprites.AleSprite, c * kCellPx, r * kCellPx);
    }
  for (const Placed& p : f.Above) {
    if (!ok) break;
    if (p.X >= area.x + area.w || p.Y >= area.y + area.h || p.X + kCellPx <= area.x || p.Y + kCellPx <= area.y) continue;
    ok = bb.Put(*p.Sprite, p.X, p.Y);
  }
  if (!whole) bb.ClearClip();
  return ok;
}

}  // namespace

void ForgetShownFrame() { modDX().ShownValid = false; }

void DrawArena(GameState& s) {
  DisplayObjects& dx = modDX();
  static FrameContents next;  // both reused: a frame allocates nothing
  static std::vector<plat::Rect> parts;
  parts.clear();
  if (!List(s, dx, next)) return;
  if (!dx.Arena || !dx.BackBuffer || dx.BackBuffer->Empty()) return;
  plat::Surface& bb = *dx.BackBuffer;
  FollowWalls(s, dx);

  if (dx.ShownValid && dx.ShownRepaints != dx.Arena->Repaints()) dx.ShownValid = false;
  if (!dx.ShownValid) {
    parts.push_back(plat::Rect{0, 0, kFieldPx, kFieldPx});
  } else {
    std::array<bool, kCells> dirty{};
    for (size_t i = 0; i < static_cast<size_t>(kCells); ++i)
      dirty[i] = next.Gems[i] != dx.Shown.Gems[i] || next.Ale[i] != dx.Shown.Ale[i];
    // Runs of cells whose gem or mug changed, in a row, each drawn again
    // where the gems and mugs it had and has are: a turning gem is a third
    // of its cell. A run that covers the same columns as one just above
    // joins it.
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols;) {
        if (!dirty[static_cast<size_t>(r * kCols + c)]) {
          ++c;
          continue;
        }
        plat::Rect run;
        for (; c < kCols && dirty[static_cast<size_t>(r * kCols + c)]; ++c) {
          const size_t i = static_cast<size_t>(r * kCols + c);
          const int x = c * kCellPx, y = r * kCellPx;
          const plat::Surface* ale = &dx.Sprites.AleSprite;
          for (const plat::Surface* p : {dx.Shown.Gems[i], next.Gems[i], dx.Shown.Ale[i] ? ale : nullptr, next.Ale[i] ? ale : nullptr})
            run = Around(run, Covered(dx, p, x, y));
        }
        if (run.w <= 0 || run.h <= 0) continue;
        auto above = std::find_if(parts.begin(), parts.end(), [&run](const plat::Rect& p) {
          return p.x == run.x && p.w == run.w && p.y + p.h == run.y;
        });
        if (above != parts.end()) above->h += run.h;
        else parts.push_back(run);
      }
    // A figure that moved or turned: the pixels it covered and covers, not
    // the cells around them. A monster's step is 2 pixels, so that is a
    // strip a little wider than the figure where the cells would be two to
    // four.
    const std::vector<Placed>& was = dx.Shown.Above;
    for (size_t k = 0; k < std::max(was.size(), next.Above.size()); ++k) {
      if (k < was.size() && k < next.Above.size() && was[k] == next.Above[k]) continue;
      if (k < was.size()) AddPart(parts, Covered(dx, was[k].Sprite, was[k].X, was[k].Y));
      if (k < next.Above.size()) AddPart(parts, Covered(dx, next.Above[k].Sprite, next.Above[k].X, next.Above[k].Y));
    }
  }
  for (const plat::Rect& part : parts)
    if (!DrawPart(bb, dx, next, part)) {
      // Half a frame may be in the picture: the next one is drawn whole.
      ForgetShownFrame();
      return;
    }
  std::swap(dx.Shown, next);
  dx.ShownValid = true;
  dx.ShownRepaints = dx.Arena->Repaints();
  if (parts.size() <= kPartsShownApart) {
    for (const plat::Rect& part : parts) dx.Arena->Changed(part);
    return;
  }
  plat::Rect all = parts[0];
  for (const plat::Rect& p : parts) {
    const int x1 = std::max(all.x + all.w, p.x + p.w), y1 = std::max(all.y + all.h, p.y + p.h);
    all.x = std::min(all.x, p.x);
    all.y = std::min(all.y, p.y);
    all.w = x1 - all.x;
    all.h = y1 - all.y;
  }
  dx.Arena->Changed(all);
}

}  // namespace quarrow
