// The side panel of the game window: a dark stone slab in a wooden frame,
// gold headings, and dark recesses where the game writes its values.
#include <string>

#include "tools/assetgen/screen_kit.h"
#include "tools/assetgen/screen_parts.h"

namespace assetgen {
namespace {

constexpr int W = 220, H = 600;
constexpr int kVisible = 582;  // the window shows only the top of the panel

void Frame(Image& img) {
  WoodBeam(img, 0, 0, W, 5, false, 710);
  WoodBeam(img, 0, kVisible - 5, W, 5, false, 711);
  WoodBeam(img, 0, 0, 4, kVisible, true, 712);
  WoodBeam(img, W - 4, 0, 4, kVisible, true, 713);
  FillRect(img, 0, kVisible, W, H - kVisible, Pal(1));
  // iron corner plates
  for (int cx : {0, W - 9})
    for (int cy : {0, kVisible - 9}) {
      FillRect(img, cx, cy, 9, 9, Pal(24));
      Bevel(img, cx, cy, 9, 9, Pal(22), Pal(1), 1);
      Rivet(img, cx + 4, cy + 4);
    }
}

// A recess around a value label: slightly larger than the label itself.
void Slot(Image& img, int y, int h) {
  Recess(img, 5, y - 2, W - 10, h + 4);
  Rivet(img, 9, y + h / 2);
  Rivet(img, W - 10, y + h / 2);
}

void Heading(Image& img, int y, const std::string& text) {
  PaintTextCentred(img, W / 2, y, text, GoldText(2));
}

}  // namespace

Image PanelPicture() {
  Image img(W, H);
  Masonry(img, 0, 0, W, H, 700);

  // label rectangles (x, y, w, h) are fixed by the game window
  Heading(img, 11, "Level");
  Slot(img, 30, 23);
  Heading(img, 70, "Score");
  Slot(img, 90, 29);
  Heading(img, 130, "Time Left");
  Slot(img, 150, 29);
  Heading(img, 196, "Lives");
  Slot(img, 216, 23);
  Heading(img, 260, "Ale");
  Slot(img, 280, 23);
  Heading(img, 326, "Ale Time Left");
  Slot(img, 346, 23);

  // a row of small gems as an ornament between the counters and the gem box:
  // the four kinds of the game, in the box's order, and no other
  const GemKind kinds[] = {GemKind::kAmethyst, GemKind::kEmerald, GemKind::kDiamond, GemKind::kRuby};
  for (int i = 0; i < 4; ++i) DrawGem(img, 50 + i * 40, 377, 16, kinds[i]);

  Heading(img, 404, "Gems");
  // the gem box: icons at (10, 430), (120, 430), (10, 500), (120, 500) with
  // their counters beside them; the hints run below it
  Recess(img, 5, 424, W - 10, 112);
  for (int gx : {8, 118})
    for (int gy : {428, 498}) {
      // a socket for the icon; the counter is written on the box itself
      FillRect(img, gx, gy, 36, 36, Pal(1));
      Bevel(img, gx, gy, 36, 36, kNearBlack, Pal(25), 1);
    }
  Recess(img, 5, 538, W - 10, 39);
  Frame(img);
  return img;
}

// The cave editor's side panel, 216x582: the same stone and wood as the
// game's, with a dark recess under every block of text the editor writes
// (its texts need the calm ground; the masonry's lit joints would fight
// them). The rows are the editor's own layout, in the panel's pixels.
Image EditorPanelPicture() {
  constexpr int EW = 216, EH = 582;
  Image img(EW, EH);
  Masonry(img, 0, 0, EW, EH, 720);
  Recess(img, 3, 20, EW - 6, 104);   // the palette and the tool under it
  Recess(img, 3, 142, EW - 6, 147);  // the cave's items, times and tour
  Recess(img, 3, 290, EW - 6, 193);  // the audit
  Recess(img, 3, 538, EW - 6, 41);   // the status line
  WoodBeam(img, 0, 0, EW, 3, false, 721);
  WoodBeam(img, 0, EH - 3, EW, 3, false, 722);
  WoodBeam(img, 0, 0, 3, EH, true, 723);
  WoodBeam(img, EW - 3, 0, 3, EH, true, 724);
  return img;
}

}  // namespace assetgen
