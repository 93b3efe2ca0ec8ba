// The trolls: big, green and hunched, with long arms and heavy fists. They
// lumber: one stride (two steps) per cell, swaying from foot to foot.
#include <string>

#include "tools/assetgen/sprite_art.h"
#include "tools/assetgen/sprite_sets.h"

namespace assetgen {
namespace {
using art::Canvas;
using art::Tpl;

// Row of the head's top; the body and arms are placed from it and move with kBob.
constexpr int kTop = 3;
// Row the soles stand on: the nine-row legs start at row 22.
constexpr int kGround = 30;

const Tpl kFront = art::Sym({
    "........hhh",  //
    "......hhhhh",  //
    ".....hhhhhh",  //
    "..gg.hhhhhh",  //
    ".ggg.hddhhh",  //
    "ggggghyyddh",  //
    "gggggghThnn",  //
    "gggggghTmmm",  //
    "gggggghhmwm",  //
    "gggggggbbbb",  //
    "ggggggbbbbb",  //
    "ggggggbbbbb",  //
    "ggggggbbbbb",  //
    ".gggggbbbbb",  //
    ".ggggggbbbb",  //
    "..ggggggggg",  //
    "..lllllllll",  //
    "..llllllllj",  //
    "...lllllljl",  //
    "......lllll",  //
});

// From behind, the belly gives way to the spine 'r', which Inks() gives the same ramp as the skin.
const Tpl kBack = art::Sym({
    "........hhh",  //
    "......hhhhh",  //
    ".....hhhhhh",  //
    "..gg.hhhhhh",  //
    ".ggg.hhhhhh",  //
    "ggggghhhhhh",  //
    "gggggghhhhh",  //
    "gggggggggrr",  //
    "ggggggggggr",  //
    "gggggggggrr",  //
    "ggggggggggr",  //
    "gggggggggrr",  //
    "ggggggggggr",  //
    ".ggggggggrr",  //
    ".gggggggggg",  //
    "..ggggggggg",  //
    "..lllllllll",  //
    "..lllllllll",  //
    "...llllllll",  //
    "......lllll",  //
});

const Tpl kSide = {
    "....gggggg............",  //
    "..gggggggggg..........",  //
    ".gggggggggggggg.......",  //
    ".ggggggggggggghhhh....",  //
    "gggggggggggghhhhhhhh..",  //
    "gggggggggggghhhddhhh..",  //
    "ggggggggggghhhhhyyhhn.",  //
    "ggggggggggghhhhhhhhnn.",  //
    "ggggggggggghhhhhTmmmm.",  //
    "ggggggggggggghhhhwhw..",  //
    "gggggggggggggbb.......",  //
    ".ggggggggggggbbb......",  //
    ".gggggggggggbbbb......",  //
    ".gggggggggggbbbb......",  //
    "..ggggggggggbbb.......",  //
    "..ggggggggggggg.......",  //
    "..lllllllllllll.......",  //
    "..llllllllllllj.......",  //
    "...lllllllllljl.......",  //
    ".....lllll............",  //
};

// Sixteen rows ending in a four-row fist; FrontOrBack lengthens one copy by inserting a row at
// index 5.
const Tpl kArm = {
    "..aaa.", ".aaaaa", "aaaaaa", "aaaaa.", "aaaaa.", "aaaa..", "aaaa..", "aaaa..",
    "aaaaa.", "aaaaa.", "aaaaaa", "aaaaaa", "ffffff", "ffffff", "ffffff", ".ffff.",
};
const Tpl kSideArm = {
    ".aaa.", "aaaa.", "aaaa.", "aaa..", "aaa..", "aaa..", "aaaa.", "aaaa.",
    "aaaa.", "aaaa.", "fffff", "fffff", "fffff", ".fff.",
};
// Drawn in 'A', which Inks() gives a different ramp from the near arm's 'a'; it is one row longer
// than kSideArm.
const Tpl kFarSideArm = {
    ".AAA.", "AAAAA", "AAAAA", "AAAA.", "AAAA.", "AAAA.", "AAAA.", "AAAAA",
    "AAAAA", "AAAAA", "AAAAA", "AAAAA", "AAAAAA", "AAAAAA", ".AAAA.",
};
const Tpl kFrontLeg = {"LLLLL.", "LLLLL.", "LLLLL.", "LLLLL.", "LLLLL.", "LLLLL.", "FFFFFF", "FFFFFFF", "cFcFcFF"};
const Tpl kBackLeg = {"LLLLL.", "LLLLL.", "LLLLL.", "LLLLL.", "LLLLL.", "LLLLL.", "FFFFFF", "FFFFFF", "FFFFFF"};
const Tpl kSideLeg = {"LLLLL..", "LLLLL..", "LLLLL..", "LLLLL..", "LLLLL..", "LLLLLL.", "FFFFFFF", "FFFFFFF", "FFFFFcF"};
const Tpl kFarSideLeg = {"MMMMM..", "MMMMM..", "MMMMM..", "MMMMM..", "MMMMM..", "MMMMMM.", "GGGGGGG", "GGGGGGG", "GGGGGGG"};

// One stride over the sixteen frames of a cell, in eight poses of two frames.
constexpr int kFootDx[8] = {3, 2, 0, -2, -3, -2, 1, 3};
// One leg reads pose p and the other (p + 4) % 8, so one foot rises in poses 1 to 3 and the other
// in poses 5 to 7.
constexpr int kLift[8] = {0, 0, 0, 0, 0, 2, 3, 1};
// Moves the body and arms a row up or down: at pose 0 the body starts at row 4, at pose 2 at row
// 2.
constexpr int kBob[8] = {1, 0, -1, 0, 1, 0, -1, 0};
// Shifts the whole front or back figure a column sideways, to the right in poses 1 to 3 and to the
// left in poses 5 to 7; the side view ignores it.
constexpr int kSway[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// Built once on first call; 'o' is the ring letter DrawRinged is given, fixed to the skin ramp's
// first entry.
const art::Inks& Inks() {
  static const art::Inks inks = [] {
    art::Inks k;
    for (char c : {'g', 'h', 'a', 'f', 'L', 'F', 'n'}) k.Mat(c, 14, 12, 10);
    for (char c : {'A', 'M', 'G'}) k.Mat(c, 1, 14, 12);
    k.Mat('b', 12, 30, 30);                                    // belly
    k.Fix('d', 1, 'h').Fix('y', 8, 'h').Mat('r', 14, 12, 10);  // brow, eyes, spine   // brow, sockets, eyes
    k.Fix('m', 1, 'h').Fix('T', 7, 'h').Fix('w', 7, 'h').Fix('c', 7, 'F');     // mouth, tusks, claws
    k.Mat('l', 2, 3, 4).Fix('j', 2, 'l');                     // hide loincloth
    k.Fix('o', 14);                                           // inner outline
    return k;
  }();
  return inks;
}

Canvas FrontOrBack(bool front, int p) {
  Canvas c;
  const int bob = kBob[p], sway = kSway[p];
  const Tpl& leg = front ? kFrontLeg : kBackLeg;
  const int legY = kGround - static_cast<int>(leg.size()) + 1;
  // At pose 6 the leg at x 17 starts three rows up, at row 19, while this one stays at row 22.
  c.Draw(leg, 8 + sway, legY - kLift[(p + 4) % 8]);
  c.Draw(leg, 17 + sway, legY - kLift[p], true);
  c.Draw(front ? kFront : kBack, 5 + sway, kTop + bob);
  // Arms swing against the legs: the one going forward hangs a row lower.
  const int swing = kFootDx[p] > 0 ? 1 : (kFootDx[p] < 0 ? -1 : 0);
  Tpl left = kArm, right = kArm;
  // Seen from behind, the sides swap, so the sign flips; at front pose 0 the left arm gets 17 rows
  // and its fist reaches row 23.
  if (swing * (front ? 1 : -1) > 0) left.insert(left.begin() + 5, "aaaa.");
  if (swing * (front ? 1 : -1) < 0) right.insert(right.begin() + 5, "aaaa.");
  c.DrawRinged(left, 1 + sway, kTop + 3 + bob, 'o', false, 0);
  c.DrawRinged(right, 25 + sway, kTop + 3 + bob, 'o', true, 0);
  return c;
}

// No sway here; both arms follow the foot offset times four thirds, truncated toward zero, in
// opposite directions: 4 and -4 at pose 0, 2 and -2 at pose 1.
Canvas Side(int p) {
  Canvas c;
  const int bob = kBob[p];
  const int legY = kGround - static_cast<int>(kSideLeg.size()) + 1;
  c.Draw(kFarSideArm, 11, kTop + 4 + bob, false, kFootDx[p] * 4 / 3);
  c.Draw(kFarSideLeg, 8, legY - kLift[(p + 4) % 8], false, kFootDx[(p + 4) % 8]);
  c.Draw(kSideLeg, 12, legY - kLift[p], false, kFootDx[p]);
  c.Draw(kSide, 4, kTop + bob);
  c.DrawRinged(kSideArm, 9, kTop + 4 + bob, 'o', false, -kFootDx[p] * 4 / 3);
  return c;
}

}  // namespace

PictureList TrollSprites() {
  PictureList list;
  for (int d = 0; d < 4; ++d)
    for (int frame = 1; frame <= 16; ++frame) {
      // Each of the eight poses is held for two frames: frames 9 and 10 both show pose 4.
      const int p = (frame - 1) / 2;
      // The index follows kDirNames: up shows the back, down the front, and left and right the
      // side, with left mirrored.
      Canvas c = d == 0 ? FrontOrBack(false, p) : d == 1 ? FrontOrBack(true, p) : Side(p);
      if (d == 2) c = c.Mirrored();
      list.push_back({std::string("troll_") + kDirNames[d] + "_" + std::to_string(frame) + ".bmp",
                      c.Render(Inks(), kKeyBlack, kNearBlack)});
    }
  return list;
}

}  // namespace assetgen
