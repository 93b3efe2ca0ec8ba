// Tamrek walking: four views of one stocky dwarf, built from a body, two arms
// and two legs. One cell is crossed in sixteen frames, which is two strides of
// his short legs: a stride has eight phases.
#include <string>

#include "tools/assetgen/sprite_dwarf.h"
#include "tools/assetgen/sprite_sets.h"

namespace assetgen::dwarf {
namespace {
using art::Canvas;
using art::Tpl;

// Body top row; the feet stand on row 29 so he fills the cell.
constexpr int kTop = 5;
// The legs are six rows tall and drawn from kGround - 5, so their last row lands on kGround.
constexpr int kGround = 29;

// The template is 16 wide and 20 tall, and is placed at x 8 on the 32-pixel canvas. Its last row,
// at kTop + 19, covers the top row of the legs, which are drawn before it.
const Tpl kFrontBody = {
    "......hhhh......",  //
    "....hh*hhhhh....",  //
    "...h**hhhhhhh...",  //
    "..hh*hhhhhhhhh..",  //
    "..hhhhhhhhhhhh..",  //
    ".$$gggggggggggg.",  //
    "...sseshhsess...",  //
    "...bsssnnsssb...",  //
    ".tbbmmmnnmmmbbt.",  //
    "ttbmmmbbbbmmmbtt",  //
    "ttbmmbbbbbbmmbtt",  //
    "tttbbbbbbbbbbttt",  //
    "tttbbbbbbbbbbttt",  //
    "ttttbbbbbbbbtttt",  //
    "ttttbbbbbbbbtttt",  //
    "tttttbbbbbbttttt",  //
    "ttttttbbbbtttttt",  //
    "llllllybbyllllll",  //
    ".ttttttbbtttttt.",  //
    ".tttttttttttttt.",  //
};

// Same outline as the front, with the braid 'r' hanging down the back in place of the face.
const Tpl kBackBody = {
    "......hhhh......",  //
    "....hh*hhhhh....",  //
    "...h**hhhhhhh...",  //
    "..hh*hhhhhhhhh..",  //
    "..hhhhhhhhhhhh..",  //
    ".$$gggggggggggg.",  //
    "..bbbbbbbbbbbb..",  //
    "..bbbbbbbbbbbb..",  //
    ".tbbbbbbbbbbbbt.",  //
    "tttbbbbbbbbbbttt",  //
    "ttttttbrrbtttttt",  //
    "ttttttrrrrtttttt",  //
    "tttttttrrttttttt",  //
    "ttttttrrrrtttttt",  //
    "tttttttrrttttttt",  //
    "ttttttrrrrtttttt",  //
    "tttttttyyttttttt",  //
    "llllllllllllllll",  //
    ".tttttttttttttt.",  //
    ".tttttttttttttt.",  //
};

// Faces right; Pose mirrors the finished canvas for the left view.
const Tpl kSideBody = {
    "....hhhhh.......",  //
    "..hh**hhhhh.....",  //
    ".hh*hhhhhhhh....",  //
    ".h*hhhhhhhhhh...",  //
    ".hhhhhhhhhhhh...",  //
    "$$gggggggggggg..",  //
    ".bbbussssssess..",  //
    ".bbbubsssssssnn.",  //
    ".bbbbbbbmmmmnn..",  //
    ".tbbbbbbbmmmmb..",  //
    "tttttttbbbbbbbb.",  //
    "tttttttbbbbbbbb.",  //
    "ttttttttbbbbbbb.",  //
    "ttttttttbbbbbbb.",  //
    "ttttttttbbbbbb..",  //
    "tttttttttbbbbb..",  //
    "ttttttttttbbbt..",  //
    "llllllllllybbl..",  //
    "tttttttttttbbt..",  //
    "tttttttttttttt..",  //
};

// Three wide, with the hand 'k' in the last two rows. The far arm uses its own darker letters so
// it reads as behind the body.
const Tpl kArm = {"aaa", "aaa", "aaa", "aaa", "aaa", "aaa", "kkk", "kkk"};
const Tpl kFarArm = {"AAA", "AAA", "AAA", "AAA", "AAA", "AAA", "KKK", "KKK"};
// The hand sits at the top, for an arm raised above the shoulder.
const Tpl kArmUp = {"kkk", "kkk", "aaa", "aaa", "aaa", "aaa", "aaa"};

// The boot is wider than the trouser, with the toe on the left. Drawing the right leg mirrored
// makes both toes point outwards.
const Tpl kFrontLeg = {".pppp", ".pppp", ".pppp", ".ffff", "fffff", "fffff"};
const Tpl kBackLeg = {"pppp", "pppp", "pppp", "ffff", "ffff", "ffff"};
// The boot widens towards the right, the direction the side view faces.
const Tpl kSideLeg = {"pppp..", "pppp..", "pppp..", "ffff..", "fffff.", "ffffff"};
const Tpl kFarSideLeg = {"qqqq..", "qqqq..", "qqqq..", "FFFF..", "FFFFF.", "FFFFFF"};

// The stride: where the near foot is (sideways, seen from the side), how high
// it is lifted, and how the body rides on the legs.
constexpr int kFootDx[8] = {3, 2, 0, -2, -3, -1, 1, 2};
// The near foot lifts only in phases 5 to 7, at most 2 rows at phase 6, as it swings from -3
// forward to 2. The other leg reads phase + 4, so it lifts in phases 1 to 3.
constexpr int kLift[8] = {0, 0, 0, 0, 0, 1, 2, 1};
// The body rides one row lower at phases 0 and 4, where the near foot is furthest out (3 and -3).
// It rides one row higher at phases 2 and 6, as the feet pass each other.
constexpr int kBob[8] = {1, 0, -1, 0, 1, 0, -1, 0};

// A negative phase is standing still: no bob, no lift and no arm swing. The drawing order is legs,
// then body, then arms, so the body hides the tops of the legs and the ringed arms lie over the
// body.
void FrontOrBack(Canvas& c, bool front, int phase) {
  const bool walking = phase >= 0;
  const int bob = walking ? kBob[phase] : 0;
  // The left leg reads the stride half a cycle ahead, so the two feet are never lifted at once.
  const int liftL = walking ? kLift[(phase + 4) % 8] : 0;
  const int liftR = walking ? kLift[phase] : 0;
  const Tpl& leg = front ? kFrontLeg : kBackLeg;
  const int legY = kGround - 5;
  c.Draw(leg, front ? 10 : 11, legY - liftL);
  // Only the front view mirrors the right leg; the back leg template has no toe to turn.
  c.Draw(leg, 17, legY - liftR, front);
  c.Draw(front ? kFrontBody : kBackBody, 8, kTop + bob);
  // An arm swinging towards the viewer looks a row longer and moves in over
  // the belly; swinging away, it shortens behind the body.
  const int swingL = walking ? -kFootDx[phase] : 0;
  // The arms swing against each other and against the near foot. At phase 0, kFootDx is 3, so the
  // left arm gets -3 and the right arm gets 3.
  const int swingR = -swingL;
  auto arm = [&](int x, bool mirror, int swing) {
    Tpl t = kArm;
    int inward = 0;
    if (swing != 0) {
      // In the front view a positive swing comes towards the viewer. A row is inserted, giving 9
      // rows, and the arm is sheared one pixel inward (-1 when mirrored) so the hand crosses the
      // belly. Otherwise row 2 is removed, giving 7 rows.
      if ((swing > 0) == front) {
        t.insert(t.begin() + 3, "aaa");
        inward = mirror ? -1 : 1;
      } else {
        t.erase(t.begin() + 2);
      }
    }
    // The shoulder is at body row 9, and the 'o' ring separates the arm from the tunic it
    // overlaps.
    c.DrawRinged(t, x, kTop + 9 + bob, 'o', mirror, inward);
  };
  arm(6, false, swingL);
  arm(23, true, swingR);
}

// Parts are drawn back to front: far arm, far leg, near leg, body, then the ringed near arm. When
// standing, the feet rest slightly apart at +1 and -1.
void Side(Canvas& c, int phase) {
  const bool walking = phase >= 0;
  const int bob = walking ? kBob[phase] : 0;
  const int nearDx = walking ? kFootDx[phase] : 1;
  const int farDx = walking ? kFootDx[(phase + 4) % 8] : -1;
  const int nearLift = walking ? kLift[phase] : 0;
  const int farLift = walking ? kLift[(phase + 4) % 8] : 0;
  const int legY = kGround - 5;
  // The far arm shears with the near foot's offset, while the near arm swings the other way at two
  // thirds of it. A foot offset of 3 gives the near arm -2; an offset of -2 gives 4 / 3 = 1.
  c.Draw(kFarArm, 10, kTop + 9 + bob, false, walking ? kFootDx[phase] : 0);
  c.Draw(kFarSideLeg, 10, legY - farLift, false, farDx);
  c.Draw(kSideLeg, 13, legY - nearLift, false, nearDx);
  c.Draw(kSideBody, 8, kTop + bob);
  c.DrawRinged(kArm, 11, kTop + 9 + bob, 'o', false, walking ? -kFootDx[phase] * 2 / 3 : 0);
}
}  // namespace

const art::Inks& Inks() {
  // Built once on first call. Fix letters that carry a group, such as '*' in 'h' or 'e' in 's',
  // leave their surrounding surface unbroken for lighting. 'b', 'm' and 'r' share tones but remain
  // separate surfaces, so the moustache and braid get lit edges against the beard.
  static const art::Inks inks = [] {
    art::Inks k;
    k.Mat('h', 25, 23, 22).Fix('*', 20, 'h');  // iron helmet
    k.Mat('g', 31, 5, 8).Fix('$', 8, 'g');      // its bronze rim
    k.Mat('s', 4, 6, 7).Mat('n', 4, 6, 7).Mat('u', 4, 6, 7).Fix('e', 0, 's');
    k.Mat('b', 23, 22, 20).Mat('m', 23, 22, 20).Mat('r', 23, 22, 20);  // beard, moustache, braid
    k.Mat('t', 2, 27, 28).Mat('a', 2, 27, 28).Mat('A', 1, 2, 27);        // red tunic and sleeves
    k.Mat('k', 4, 6, 7).Mat('K', 3, 4, 6);                              // hands
    k.Mat('l', 1, 3, 4).Fix('y', 8, 'l');                               // belt and buckle
    k.Mat('p', 1, 15, 16).Mat('q', 1, 1, 15);                           // trousers
    k.Mat('f', 2, 3, 4).Mat('F', 1, 2, 3);                              // boots
    k.Fix('o', 0);                                                      // inner outline
    return k;
  }();
  return inks;
}

Canvas Pose(Facing f, int phase) {
  Canvas c;
  switch (f) {
    case Facing::kDown: FrontOrBack(c, true, phase); break;
    case Facing::kUp: FrontOrBack(c, false, phase); break;
    case Facing::kRight: Side(c, phase); break;
    // The letters are mirrored before Render lights them, so the left view is still lit from the
    // top left.
    case Facing::kLeft: Side(c, phase); c = c.Mirrored(); break;
  }
  return c;
}

// Every part is raised by hop rows. The raised arms are sheared 2 pixels at the shoulder row,
// which tips the hands outward from the body.
Canvas Startled(int hop) {
  Canvas c;
  c.Draw(kFrontLeg, 10, kGround - 5 - hop);
  c.Draw(kFrontLeg, 17, kGround - 5 - hop, true);
  c.Draw(kFrontBody, 8, kTop - hop);
  c.DrawRinged(kArmUp, 5, kTop + 3 - hop, 'o', false, 2);
  c.DrawRinged(kArmUp, 24, kTop + 3 - hop, 'o', true, -2);
  return c;
}

// The legs stand one pixel further apart than usual (9 and 18, not 10 and 17). The body and arms
// sink by sink rows over them, and the arms are sheared so the hands splay outward.
Canvas Buckled(int sink) {
  Canvas c;
  c.Draw(kFrontLeg, 9, kGround - 5);
  c.Draw(kFrontLeg, 18, kGround - 5, true);
  c.Draw(kFrontBody, 8, kTop + sink);
  c.DrawRinged(kArm, 6, kTop + 9 + sink, 'o', false, -1);
  c.DrawRinged(kArm, 23, kTop + 9 + sink, 'o', true, 1);
  return c;
}

Canvas Toppled(double degrees) {
  Canvas upright;
  FrontOrBack(upright, true, -1);
  // The standing front view is turned about the canvas centre, then dropped so its lowest pixel
  // rests on kGround, centred left to right.
  return upright.Turned(degrees).Settled(kGround);
}

Canvas Spirit(int x, int y, int wave) {
  static const Tpl kSpirit = {
      "...ccc...",  //
      "..ccccc..",  //
      ".c*ccccc.",  //
      ".wewwwew.",  //
      ".wwwwwww.",  //
      ".wwwwwww.",  //
      "..wwwww..",  //
      "..wwwww..",  //
      "...www...",  //
  };
  Canvas c;
  c.Draw(kSpirit, x, y);
  // The template ends at row y + 8. The two pixels below it swap sides with the parity of wave, so
  // alternate values wag the tail.
  const int tail = (wave & 1) ? 1 : -1;
  c.Set(x + 4 + tail, y + 9, 'w');
  c.Set(x + 4 - tail, y + 10, 'w');
  return c;
}

}  // namespace assetgen::dwarf

namespace assetgen {

PictureList DwarfWalkSprites() {
  using dwarf::Facing;
  // Each index d pairs a facing with kDirNames[d] in the file name.
  static const Facing kOrder[4] = {Facing::kUp, Facing::kDown, Facing::kLeft, Facing::kRight};
  PictureList list;
  for (int d = 0; d < 4; ++d)
    for (int frame = 1; frame <= 17; ++frame) {
      // Frame 1 is the first step off a cell; 17 is standing still.
      const int phase = frame == 17 ? -1 : (frame - 1) % 8;
      const Image img = dwarf::Pose(kOrder[d], phase).Render(dwarf::Inks(), kKeyBlack, kNearBlack);
      list.push_back({std::string("dwarf_") + kDirNames[d] + "_" + std::to_string(frame) + ".bmp", img});
    }
  return list;
}

}  // namespace assetgen
