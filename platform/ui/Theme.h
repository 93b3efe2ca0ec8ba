// The one look of every screen that is not a picture of the game's own (the
// start-up picture, the play field and its side panel, the menu's and the
// editor's art): dark stone panels in the gold frame the window draws round
// them, gold headings, pale text, and one form of button, a slate face in a
// gold and bronze rim. Its colours come from the palette the pictures are
// drawn from (DawnBringer's 32), so that the screens sit with the pictures.
// A screen names these roles, never a colour or a font of its own;
// HACKING.md ("The look of the screens") says how each is used.
#pragma once
#include "platform/Basics.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Surface.h"
#include "platform/ui/Text.h"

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

// What each is for. Every text colour reads at 4.5:1 or better on the ground
// it is written on: kGround (a panel, a list, a text box), kFaceColor (a
// button) or kSelectedRow; tests/platform/ThemeTest.cpp computes each pair.
inline constexpr Color kGround = kNight;         // panels, lists, text boxes
inline constexpr Color kFaceColor = kSlate;      // inside a button's rim
inline constexpr Color kHeading = kGold;         // titles, questions, headings; a focused button's caption
inline constexpr Color kText = kFrost;           // plain text, a button's caption, a list's rows
inline constexpr Color kQuiet = kMist;           // notes, key hints, an empty list, a button that cannot be pressed
inline constexpr Color kChosen = kGold;          // the chosen word of a pair ("On" or "Off")
inline constexpr Color kNotChosen = kMist;       // the other word
inline constexpr Color kAlarm = palette::kFaultText;  // what went wrong
inline constexpr Color kAllWell = kGrass;        // what is right; the arrow of a row that can be played again
inline constexpr Color kSelectedRow = kIndigo;   // behind the chosen row of a list and selected text
inline constexpr Color kSelectedText = kWhite;   // selected text on it

// Its fonts: Liberation Sans, in points at 96 dots per inch.
inline constexpr FontSpec kTitleFont{13.5, true, false};       // a screen's title or question
inline constexpr FontSpec kHeadingFont{9.75, true, false};     // a heading within a screen, a group's caption
inline constexpr FontSpec kTextFont{8.25, false, false};       // plain text, list rows
inline constexpr FontSpec kNoteFont{7.5, false, false};        // a note under a field, key hints
inline constexpr FontSpec kButtonFont{10.5, true, false};      // a button's caption
inline constexpr FontSpec kSmallButtonFont{9.0, true, false};  // on a button lower than kTallButton
inline constexpr int kTallButton = 26;

// A button's face in its rim: a near-black line, gold above and left with
// rust below and right, a bronze ring, slate inside. Pressed, the light of
// the rim turns round (rust above, gold below). `at` is on a canvas painted
// k times larger than the client pixels.
void Face(Surface& canvas, const Rect& at, int k, bool pressed = false);
// A dark recess: night fill, sunk in a near-black upper and an iron lower rim.
void Recess(Surface& canvas, const Rect& at, int k);
// A group frame's line: bronze, with a near-black line inside it.
void GroupLine(Surface& canvas, const Rect& at, int k);
// Dark stone in a wooden edge, w by h client pixels: the background of
// every screen drawn over another.
Surface Panel(int w, int h);
// How far in from the edge of a face its caption's room starts.
inline constexpr int kFaceRim = 3;
// The caption font for a button h client pixels high.
inline FontSpec ButtonFont(int h) { return h >= kTallButton ? kButtonFont : kSmallButtonFont; }

// The contrast ratio of two colours as the web's accessibility guidelines
// define it: 1 (the same) to 21 (black on white).
double Contrast(Color a, Color b);

}  // namespace plat::theme
