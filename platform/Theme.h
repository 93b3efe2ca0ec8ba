// The look of the standard controls (lists, text boxes, option buttons, group
// frames, command buttons, the message box), taken from the colours of the
// game's own pictures (DawnBringer's 32-colour palette): dark stone recesses,
// slate faces in a gold and bronze rim, pale text. Every text colour here is
// chosen for a contrast of at least 4.5:1 against what it is written on.
#pragma once
#include "Basics.h"
#include "Surface.h"

namespace plat::theme {

inline constexpr Color kNearBlack{1, 1, 1};     // the rims' darkest line (pure black is a transparent colour)
inline constexpr Color kNight{34, 32, 52};      // recesses: lists, text boxes, the side panel's slots
inline constexpr Color kSlate{50, 60, 57};      // faces of buttons
inline constexpr Color kGranite{89, 86, 82};    // the lit lower rim of a face
inline constexpr Color kIron{105, 106, 106};    // the lit lower rim of a recess
inline constexpr Color kMist{155, 173, 183};    // quiet text: an empty list, a button that cannot be pressed
inline constexpr Color kFrost{203, 219, 252};   // text on stone and slate
inline constexpr Color kWhiteText{255, 255, 255};
inline constexpr Color kGold{251, 242, 54};     // headings, the upper rim of a face, the caret
inline constexpr Color kBronze{138, 111, 48};   // the ring inside a face's rim, group frames
inline constexpr Color kRust{102, 57, 49};      // the lower rim of a face
inline constexpr Color kWood{143, 86, 59};      // the wooden edge of a panel
inline constexpr Color kIndigo{63, 63, 116};    // the chosen row of a list, selected text
inline constexpr Color kGrass{106, 190, 48};    // the mark of a row that can be played again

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
