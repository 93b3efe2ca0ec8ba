// The rogues: slim hooded figures in dark cloaks, eyes glinting under the
// hood and a dagger in the right hand. They are quick on their feet: two
// strides per cell, like Tamrek.
#include <string>

#include "tools/assetgen/sprite_art.h"
#include "tools/assetgen/sprite_sets.h"

namespace assetgen {
namespace {
using art::Canvas;
using art::Tpl;

// Row of the hood's tip; the body and arms are placed from it and move with kBob.
constexpr int kTop = 3;
// Row the soles stand on: the seven-row legs start at kGround - 7 + 1, which is row 23.
constexpr int kGround = 29;

const Tpl kFront = art::Sym({
    "......u",  //
    ".....uu",  //
    "....uuu",  //
    "...uuuu",  //
    "...uuuH",  //
    "..uuuHH",  //
    "..uuHeH",  //
    "..uuHHH",  //
    "..uuukk",  //
    ".uuuuuk",  //
    "uuuuuut",  //
    "cccccct",  //
    "ccccccl",  //
    "cccccct",  //
    "cccccct",  //
    "cccccct",  //
    "cccccct",  //
    ".cccccc",  //
    ".cccccc",  //
});

// From behind, 'C' folds break up the cloak, and Inks() fixes them to palette entry 1.
const Tpl kBack = art::Sym({
    "......u",  //
    ".....uu",  //
    "....uuu",  //
    "...uuuu",  //
    "...uuuu",  //
    "..uuuuu",  //
    "..uuuuu",  //
    "..uuuuu",  //
    "..uuuuu",  //
    ".uuuuuu",  //
    "uuuuuuu",  //
    "ccccccc",  //
    "ccccccc",  //
    "ccccccc",  //
    "ccccccC",  //
    "ccccccc",  //
    "ccccccc",  //
    ".cccccC",  //
    ".cccccc",  //
});

// Faces right, with the eye 'e' at the hood's front; the left view mirrors it.
const Tpl kSide = {
    "...uu.........",  //
    "..uuuu........",  //
    "..uuuuu.......",  //
    ".uuuuuuu......",  //
    ".uuuuuuuuu....",  //
    "uuuuuuuHHu....",  //
    "uuuuuuuHHe....",  //
    "uuuuuuuukk....",  //
    ".uuuuuuukk....",  //
    ".uuuuuuuuu....",  //
    "uuuuuuuuuuu...",  //
    ".cccccccccc...",  //
    ".ccccccccc....",  //
    ".cccccccccc...",  //
    ".ccccccccccc..",  //
    "cccccccccccc..",  //
    "ccccccccccc...",  //
    ".cccccccccc...",  //
    ".ccccccccc....",  //
};

// Right arm with the dagger held point down; left arm empty.
const Tpl kDaggerArm = {"aa.", "aaa", "aaa", "aaa", "aaa", "aaa", "ss.", "ss.", "hhh", ".d.", ".d.", ".*.", ".d."};
const Tpl kArm = {"aa.", "aaa", "aaa", "aaa", "aaa", "aaa", "ss.", "ss."};
// Seen from the side the dagger points forward, ready to stab.
const Tpl kSideArm = {"aaa.....", "aaa.....", "aaaa....", ".aaa....", ".aaass..", "..aasshd", "....ss.*"};
// The letters 'A' and 'S' let Inks() give the far arm its own tones, as 'q' and 'F' do for
// kFarSideLeg.
const Tpl kFarSideArm = {"AAA", "AAA", "AAA", "AAA", "AAA", "AAA", "SS.", "SS."};

const Tpl kLeg = {"ppp", "ppp", "ppp", "ppp", "fff", "fff", "ffff"};
const Tpl kSideLeg = {"ppp..", "ppp..", "ppp..", "ppp..", "fff..", "ffff.", "fffff"};
const Tpl kFarSideLeg = {"qqq..", "qqq..", "qqq..", "qqq..", "FFF..", "FFFF.", "FFFFF"};

// Signed foot offset per pose: FrontOrBack uses only its sign, while Side passes it with the legs
// and half of it with the arms.
constexpr int kFootDx[8] = {3, 2, 0, -2, -3, -1, 1, 3};
// One leg reads pose p and the other (p + 4) % 8, so one foot lifts in poses 5 to 7 and the other
// in poses 1 to 3.
constexpr int kLift[8] = {0, 0, 0, 0, 0, 1, 2, 1};
// Lifts the body and arms a row in poses 2 and 6; the legs ignore it, so the feet stay on kGround.
constexpr int kBob[8] = {0, 0, -1, 0, 0, 0, -1, 0};

// Built once on first call; 'o' is the ring letter passed to DrawRinged.
const art::Inks& Inks() {
  static const art::Inks inks = [] {
    art::Inks k;
    k.Mat('u', 1, 26, 29).Mat('c', 1, 2, 26).Mat('a', 1, 2, 26).Mat('A', 1, 1, 2);  // hood, cloak, sleeves
    k.Fix('C', 1, 'c');                                                          // a fold
    k.Fix('H', 0, 'u').Fix('e', 28, 'u');                                       // hood shadow, eyes
    k.Mat('k', 1, 24, 23);                                                       // face mask
    k.Mat('t', 1, 25, 24).Mat('l', 2, 27, 28);                                  // jerkin, red sash
    k.Mat('s', 3, 4, 6).Mat('S', 1, 3, 4);                                      // gloves
    k.Mat('d', 23, 22, 20).Fix('*', 21, 'd').Fix('h', 8, 'h');                   // blade, hilt
    k.Mat('p', 1, 25, 24).Mat('q', 1, 1, 25);                                    // breeches
    k.Mat('f', 1, 3, 4).Mat('F', 1, 2, 3);                                       // boots
    k.Fix('o', 0);
    return k;
  }();
  return inks;
}

Canvas FrontOrBack(bool front, int p) {
  Canvas c;
  const int bob = kBob[p];
  const int legY = kGround - static_cast<int>(kLeg.size()) + 1;
  // At pose 6 the leg at x 16 starts two rows up, at row 21, while this one stays at row 23.
  c.Draw(kLeg, 12, legY - kLift[(p + 4) % 8]);
  c.Draw(kLeg, 16, legY - kLift[p], true);
  // The back view's dagger arm is drawn before the body and rises a row when kFootDx is positive:
  // row 11 at pose 0, row 12 at pose 3.
  if (!front) c.Draw(kDaggerArm, 22, kTop + 9 + bob - (kFootDx[p] > 0), true);
  c.Draw(front ? kFront : kBack, 9, kTop + bob);
  // The sign of kFootDx: 1 in poses 0, 1, 6 and 7, 0 in pose 2, and -1 in poses 3 to 5; the two
  // arms move by it in opposite directions.
  const int swing = kFootDx[p] > 0 ? 1 : (kFootDx[p] < 0 ? -1 : 0);
  if (front) {
    c.DrawRinged(kDaggerArm, 7, kTop + 9 + bob + swing, 'o');
    c.DrawRinged(kArm, 22, kTop + 9 + bob - swing, 'o', true);
  } else {
    c.DrawRinged(kArm, 7, kTop + 9 + bob - swing, 'o');
  }
  return c;
}

// The near arm's x moves against half the foot offset, truncated: it is 11 at pose 0, 13 at pose 4
// and 12 at pose 5.
Canvas Side(int p) {
  Canvas c;
  const int bob = kBob[p];
  const int legY = kGround - static_cast<int>(kSideLeg.size()) + 1;
  c.Draw(kFarSideArm, 11, kTop + 9 + bob, false, kFootDx[p] / 2);
  c.Draw(kFarSideLeg, 12, legY - kLift[(p + 4) % 8], false, kFootDx[(p + 4) % 8]);
  c.Draw(kSideLeg, 14, legY - kLift[p], false, kFootDx[p]);
  c.Draw(kSide, 9, kTop + bob);
  c.DrawRinged(kSideArm, 12 - kFootDx[p] / 2, kTop + 10 + bob, 'o');
  return c;
}

}  // namespace

PictureList RogueSprites() {
  PictureList list;
  for (int d = 0; d < 4; ++d)
    for (int frame = 1; frame <= 16; ++frame) {
      // Poses repeat every eight frames, so a cell's sixteen frames hold two strides.
      const int p = (frame - 1) % 8;
      // The index follows kDirNames: up shows the back, down the front, and left and right the
      // side, with left mirrored.
      Canvas c = d == 0 ? FrontOrBack(false, p) : d == 1 ? FrontOrBack(true, p) : Side(p);
      if (d == 2) c = c.Mirrored();
      list.push_back({std::string("rogue_") + kDirNames[d] + "_" + std::to_string(frame) + ".bmp",
                      c.Render(Inks(), kKeyBlack, kNearBlack)});
    }
  return list;
}

}  // namespace assetgen
