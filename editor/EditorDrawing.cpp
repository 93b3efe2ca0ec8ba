// How the editor shows the cave and its palette: the cave composed by the
// game's own DrawArena from a state built out of the level, then the
// editor's marks over it (directions of the monsters, the corners the key
// gem and the portal need, the cells the audit names, the keyboard's cursor).
#include <algorithm>

#include "display/ModDirectDraw.h"
#include "editor/EditorSession.h"
#include "editor/frmEditor.h"
#include "game/GameState.h"
#include "platform/ui/Palette.h"

namespace quarrow::editor {

namespace {

using plat::Color;
using plat::Rect;

using palette::kBlack;
using palette::kCellBack;
using palette::kFaultMark;
using palette::kGold;
using palette::kIndigo;
using palette::kNight;
using palette::kRogueArrow;
using palette::kTrollArrow;
using palette::kWhite;

// The level as a game state fresh from its file, with every monster shown
// in its first frame and Tamrek standing at the start.
GameState StateOf(const LevelData& d) {
  GameState s;
  s.WallMap = d.Walls;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      s.GemMap(c, r).Kind = d.Gems(c, r);
      s.GemMap(c, r).Frame = 1;
      s.AleMap(c, r) = d.Ale(c, r);
    }
  auto actors = [](const std::vector<ActorEntry>& from, std::vector<Actor>& to) {
    for (const ActorEntry& e : from) {
      Actor a;
      a.X = e.X;
      a.Y = e.Y;
      a.Dir = (e.Dir >= kUp && e.Dir <= kRight) ? e.Dir : int16_t{kStill};
      a.Step = 1;
      to.push_back(a);
    }
  };
  actors(d.Trolls, s.Trolls);
  actors(d.Rogues, s.Rogues);
  s.PlayerX = kStartX;
  s.PlayerY = kStartY;
  s.PlayerStep = 17;
  s.PlayerDir = kDown;
  return s;
}

void Frame(plat::Surface& p, Rect r, Color color, int width) {
  p.FillRect(Rect{r.x, r.y, r.w, width}, color);
  p.FillRect(Rect{r.x, r.y + r.h - width, r.w, width}, color);
  p.FillRect(Rect{r.x, r.y, width, r.h}, color);
  p.FillRect(Rect{r.x + r.w - width, r.y, width, r.h}, color);
}

// A dashed frame: a place that must stay open, drawn without hiding it.
void Dashed(plat::Surface& p, Rect r, Color color) {
  for (int i = 0; i < r.w; i += 6) {
    const int len = std::min(3, r.w - i);
    p.FillRect(Rect{r.x + i, r.y, len, 1}, color);
    p.FillRect(Rect{r.x + i, r.y + r.h - 1, len, 1}, color);
    p.FillRect(Rect{r.x, r.y + i, 1, len}, color);
    p.FillRect(Rect{r.x + r.w - 1, r.y + i, 1, len}, color);
  }
}

// A small arrow at the side of the cell the monster will set off to, with
// a dark edge so that it shows on every floor.
void Arrow(plat::Surface& p, int x, int y, int16_t dir, Color color) {
  if (dir < 1 || dir > 4) {
    p.FillRect(Rect{x + 13, y + 13, 6, 6}, kBlack);
    p.FillRect(Rect{x + 14, y + 14, 4, 4}, color);
    return;
  }
  // Rows of a triangle 9 wide and 5 deep, its point towards dir.
  auto put = [&](int along, int across, Color c) {
    int px = 0, py = 0;
    switch (dir) {
      case 1: px = x + 16 + across; py = y + 1 + along; break;
      case 2: px = x + 16 + across; py = y + 30 - along; break;
      case 3: px = x + 1 + along; py = y + 16 + across; break;
      default: px = x + 30 - along; py = y + 16 + across; break;
    }
    p.SetPixel(px, py, c);
  };
  for (int along = 0; along <= 5; ++along)
    for (int across = -along - 1; across <= along + 1; ++across) put(along, across, kBlack);
  for (int along = 1; along <= 4; ++along)
    for (int across = -along + 1; across <= along - 1; ++across) put(along, across, color);
}

Rect CellRect(int c, int r) { return Rect{(c - 1) * kCellPx, (r - 1) * kCellPx, kCellPx, kCellPx}; }

}  // namespace

void frmEditor::Redraw() {
  EditorSession& s = Session();
  const LevelData& d = s.Model.Level();
  plat::Surface& p = view_->Picture();
  std::string error;
  if (d.CaveStyle != loadedStyle_) {
    // The pictures of a style the game has not got: the last ones stay, and
    // the audit says what is missing.
    if (LoadCave(d.CaveStyle, &error) || loadedStyle_ == 0) loadedStyle_ = d.CaveStyle;
  }
  if (picturesReady_) {
    GameState state = StateOf(d);
    // The marks below are drawn over the picture, unknown to the game's
    // drawing, which would otherwise redraw only the cells it changed.
    ForgetShownFrame();
    DrawArena(state);
  } else {
    p.Fill(kCellBack);
  }
  for (const audit::Cell corner : audit::kCornerCells) Dashed(p, CellRect(corner.C, corner.R), kGold);
  auto arrows = [&p](const std::vector<ActorEntry>& list, Color color) {
    for (const ActorEntry& a : list)
      if (a.X >= 0 && a.Y >= 0 && a.X <= kFieldPx - kCellPx && a.Y <= kFieldPx - kCellPx) Arrow(p, a.X, a.Y, a.Dir, color);
  };
  arrows(d.Trolls, kTrollArrow);
  arrows(d.Rogues, kRogueArrow);
  for (const audit::Fault& f : audit_.Faults)
    if (f.HasCell()) Frame(p, CellRect(f.At.C, f.At.R), kFaultMark, 2);
  // The keyboard's cursor inside the cell's edge, so that a red frame of the
  // audit on the same cell still shows.
  const Rect cursor = CellRect(s.CursorC, s.CursorR);
  Frame(p, Rect{cursor.x + 2, cursor.y + 2, cursor.w - 4, cursor.h - 4}, kBlack, 1);
  Frame(p, Rect{cursor.x + 3, cursor.y + 3, cursor.w - 6, cursor.h - 6}, kWhite, 1);
  view_->Changed();
}

// The view

EditorView::EditorView(frmEditor& editor, plat::Rect bounds)
    : plat::PictureBox("Arena", -1, bounds, plat::Color{0, 0, 0}), editor_(editor) {}

void EditorView::MouseDown(int x, int y) {
  lastC_ = x / kCellPx + 1;
  lastR_ = y / kCellPx + 1;
  dragging_ = true;
  editor_.PaintAt(lastC_, lastR_, true);
}

void EditorView::MouseMove(int x, int y) {
  // An undo in the middle of a drag ends it: the rest of the way paints nothing.
  if (dragging_ && !Session().Model.InStroke()) dragging_ = false;
  if (!dragging_) return;
  const int c = std::clamp(x / kCellPx + 1, 1, kCols), r = std::clamp(y / kCellPx + 1, 1, kRows);
  if (c == lastC_ && r == lastR_) return;
  lastC_ = c;
  lastR_ = r;
  editor_.PaintLineTo(c, r);
}

void EditorView::MouseUp(int, int, bool) {
  if (!dragging_) return;
  dragging_ = false;
  editor_.EndStroke();
}

void EditorView::Wheel(int amount) {
  if (amount != 0) editor_.Turn(amount > 0 ? 1 : -1);
}

void EditorView::Text(const std::string& typed) {
  // 1 to 9 and 0 choose the palette's tools in their order.
  for (const char ch : typed)
    if (ch >= '0' && ch <= '9') editor_.ChooseTool(ch == '0' ? 9 : ch - '1');
}

// The palette

EditorPalette::EditorPalette(frmEditor& editor, plat::Rect bounds)
    : plat::Control("Palette", -1, bounds), editor_(editor) {}

plat::Rect EditorPalette::ToolRect(int i) { return Rect{(i % kColumns) * kCell, (i / kColumns) * kCell, kCell, kCell}; }

void EditorPalette::MouseDown(int x, int y) {
  const int i = (y / kCell) * kColumns + x / kCell;
  if (x >= 0 && y >= 0 && x < kCell * kColumns && i < kToolCount) editor_.ChooseTool(i);
}

void EditorPalette::Wheel(int amount) {
  if (amount != 0) editor_.Turn(amount > 0 ? 1 : -1);
}

void EditorPalette::Paint(plat::Surface& canvas, const plat::Rect& at) {
  const int k = Scale();
  const EditorSession& s = Session();
  const DisplayObjects& dx = modDX();
  const SpriteSet& sp = dx.Sprites;
  canvas.FillRect(at, kNight);
  const int d = std::clamp<int>(s.Direction, 1, 4) - 1;
  for (int i = 0; i < kToolCount; ++i) {
    const Rect cell = ToolRect(i);
    const Rect box{at.x + cell.x * k, at.y + cell.y * k, (cell.w - 1) * k, (cell.h - 1) * k};
    const bool chosen = static_cast<int>(s.CurrentTool) == i;
    canvas.FillRect(box, chosen ? kGold : kIndigo);
    const int ix = box.x + 4 * k, iy = box.y + 4 * k;
    // The tile behind every picture: a piece of the cave's floor.
    const Rect floorSrc{288, 320, 32, 32};
    if (!dx.BackgroundSurface.Empty()) canvas.BlitScaled(dx.BackgroundSurface, floorSrc, ix, iy, k, false);
    else canvas.FillRect(Rect{ix, iy, 32 * k, 32 * k}, kCellBack);
    const plat::Surface* picture = nullptr;
    switch (static_cast<Tool>(i)) {
      case Tool::Wall: picture = &dx.WallTile; break;
      case Tool::Empty: break;
      case Tool::Ruby: picture = &sp.RubySprites[0]; break;
      case Tool::Emerald: picture = &sp.EmeraldSprites[0]; break;
      case Tool::Amethyst: picture = &sp.AmethystSprites[0]; break;
      case Tool::Diamond: picture = &sp.DiamondSprites[0]; break;
      case Tool::Ale: picture = &sp.AleSprite; break;
      case Tool::Troll: picture = &sp.TrollSprites[0][static_cast<size_t>(d)]; break;
      case Tool::Rogue: picture = &sp.RogueSprites[0][static_cast<size_t>(d)]; break;
      case Tool::Eraser: break;
    }
    if (picture && !picture->Empty()) canvas.BlitScaled(*picture, Rect{0, 0, 32, 32}, ix, iy, k, true);
    if (static_cast<Tool>(i) == Tool::Eraser) {
      // A red cross: what stands on the cell goes.
      for (int t = 6; t < 26; ++t) {
        canvas.FillRect(Rect{ix + t * k, iy + t * k, 2 * k, 2 * k}, kFaultMark);
        canvas.FillRect(Rect{ix + (31 - t) * k - k, iy + t * k, 2 * k, 2 * k}, kFaultMark);
      }
    }
  }
}

}  // namespace quarrow::editor
