// The key gem, the portal and the mug of ale.
#include <cmath>
#include <string>

#include "tools/assetgen/sprite_art.h"
#include "tools/assetgen/sprite_sets.h"

namespace assetgen {
namespace {
using art::Canvas;
using art::Tpl;

// A golden key with a blue stone set in its bow: nothing else in the caves
// looks like it.
const Tpl kKey = {
    "....kkkkk....................",  //
    "..kkkkkkkkk..................",  //
    ".kkkgggggkkk.................",  //
    ".kkgGGggggkk.................",  //
    "kkgGGgggggggkk...............",  //
    "kkgGggggggggkkkkkkkkkkkkkkkkk",  //
    "kkgggggggggggkkkkkkkkkkkkkkkk",  //
    "kkgggggggggkkkkkkkkkkkkkkkkkk",  //
    "kkgggggggggkk.......kkk.kkk..",  //
    ".kkgggggggkk........kkk.kkk..",  //
    ".kkkgggggkkk........kkk.kkk..",  //
    "..kkkkkkkkk.........kkk......",  //
    "....kkkkk...........kkk......",  //
};

Image KeyGemFrame(int f) {
  // Floats up and down, while a glint runs along the shaft and the stone glows.
  static const int kBob[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  art::Inks inks;
  inks.Mat('k', 5, 8, 7);
  inks.Mat('g', 16, f % 4 == 0 ? 19 : 18, 20).Fix('G', f % 4 == 0 ? 21 : 20, 'g');
  inks.Fix('*', 21, 'k');
  Canvas c;
  Tpl key = kKey;
  const int glintX = 13 + f * 2;
  key[6][glintX] = '*';
  key[6][glintX + 1] = '*';
  c.Draw(key, 1, 9 + kBob[f]);
  Image img = c.Render(inks, kKeyWhite, Pal(13));
  if (f == 0) art::Twinkle(img, 5, 12 + kBob[f], 2, Pal(21), Pal(20));
  return img;
}

// A ring of colour turning round a dark eye. The colours come in eight bands
// that wind into a spiral; each frame turns them one band on, so eight frames
// make a whole turn and the loop is seamless.
Image PortalFrame(int f) {
  static const int kRing[8] = {26, 17, 18, 19, 20, 19, 18, 17};
  static const int kEye[4] = {1, 15, 26, 15};
  const double kPi = 3.14159265358979323846;
  Image img(32, 32, kKeyWhite);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double dx = x - 15.5, dy = y - 15.5;
      const double r = std::sqrt(dx * dx + dy * dy);
      if (r > 14.5) continue;
      const double turn = (std::atan2(dy, dx) + kPi) / (2 * kPi);  // 0..1
      const int band = static_cast<int>(std::floor(turn * 8 + r * 0.45)) + f;
      if (r < 5.5) img.Set(x, y, Pal(kEye[((band % 4) + 4) % 4]));
      else img.Set(x, y, Pal(kRing[((band % 8) + 8) % 8]));
    }
  // Dark rims inside and outside the ring keep it crisp on any floor.
  Image out = img;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double dx = x - 15.5, dy = y - 15.5;
      const double r = std::sqrt(dx * dx + dy * dy);
      if ((r > 13.5 && r <= 14.5) || (r > 5.5 && r <= 6.5)) out.Set(x, y, Pal(15));
    }
  return out;
}

// A wooden tankard bound with iron hoops, foam spilling over the rim.
const Tpl kMug = {
    ".....ff..fff..........",  //
    "..ffffffffffff........",  //
    ".ffffffffffffff.......",  //
    ".fffffffffffffff......",  //
    "..hhhhhhhhhhhhh.......",  //
    "..wwfwwvwwwvwww.......",  //
    "..wwfwwvwwwvwwwHHHH...",  //
    "..wwwwwvwwwvwww..HHH..",  //
    "..wwwwwvwwwvwww...HH..",  //
    "..hhhhhhhhhhhhh...HH..",  //
    "..wwwwwvwwwvwww...HH..",  //
    "..wwwwwvwwwvwww..HHH..",  //
    "..wwwwwvwwwvwwwHHHH...",  //
    "..wwwwwvwwwvwww.......",  //
    "..wwwwwvwwwvwww.......",  //
    "..hhhhhhhhhhhhh.......",  //
};

}  // namespace

PictureList KeyGemSprites() {
  PictureList list;
  for (int f = 0; f < 8; ++f) list.push_back({"keygem" + std::to_string(f + 1) + ".bmp", KeyGemFrame(f)});
  return list;
}

PictureList PortalSprites() {
  PictureList list;
  for (int f = 0; f < 8; ++f) list.push_back({"portal" + std::to_string(f + 1) + ".bmp", PortalFrame(f)});
  return list;
}

PictureList AleSprite() {
  art::Inks inks;
  inks.Mat('f', 22, 20, 21);
  inks.Mat('w', 3, 4, 6).Fix('v', 3, 'w').Mat('H', 3, 4, 6);
  inks.Mat('h', 25, 23, 22);
  Canvas c;
  c.Draw(kMug, 5, 8);
  return {{"dwarvenale.bmp", c.Render(inks, kKeyWhite, kNearBlack)}};
}

}  // namespace assetgen
