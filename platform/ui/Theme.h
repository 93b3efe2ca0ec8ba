// The look of the standard controls (lists, text boxes, option buttons, group
// frames, command buttons, the message box), taken from the colours of the
// game's own pictures (DawnBringer's 32-colour palette): dark stone recesses,
// slate faces in a gold and bronze rim, pale text. Every text colour here is
// chosen for a contrast of at least 4.5:1 against what it is written on.
#pragma once
#include "platform/Basics.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Surface.h"

namespace plat::theme {

// Its colours, by their names in the one palette.
using palette::kBronze;
using palette::kFrost;
using palette::kGold;
using palette::kGranite;
using palette::kGrass;
using palette::kIndigo;
using palette::kIron;
using palette::kMist;
using palette::kNearBlack;
using palette::kNight;
using palette::kRust;
using palette::kSlate;
using palette::kWhite;
using palette::kWood;

// A raised face in its rim, as on the picture buttons: a near-black line,
// gold above and left with rust below and right, a bronze ring, slate inside.
// `at` is on a canvas painted k times larger than the client pixels.
void Face(Surface& canvas, const Rect& at, int k);
// A dark recess: night fill, sunk in a near-black upper and an iron lower rim.
void Recess(Surface& canvas, const Rect& at, int k);
// A group frame's line: bronze, with a near-black line inside it.
void GroupLine(Surface& canvas, const Rect& at, int k);
// Dark stone in a wooden edge, w by h client pixels: the background of the
// small windows of our own (the message box, questions, dialogs).
Surface Panel(int w, int h);
// How far in from the edge of a face its caption's room starts.
inline constexpr int kFaceRim = 3;

// The contrast ratio of two colours as the web's accessibility guidelines
// define it: 1 (the same) to 21 (black on white).
double Contrast(Color a, Color b);

}  // namespace plat::theme
