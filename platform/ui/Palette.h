// Every colour the program draws its screens, its controls, the editor and the
// focus frame in, each under one name: a few plain ones of the game's window
// and pictures, and the colours taken from the palette the pictures are drawn
// from (DawnBringer's 32), so that the frames, controls and texts drawn by
// code sit with the pictures. The look of the screens (platform/ui/Theme.h)
// is made of the second family, and names what each colour is for.
#pragma once
#include "platform/Basics.h"

namespace palette {

using plat::Color;

// The game's side panel and the menu's words on its picture.
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};  // also selected text
inline constexpr Color kPaleGrey{224, 224, 224};

// The pictures' colours. Every text colour among them is chosen for a
// contrast of at least 4.5:1 against what it is written on.
inline constexpr Color kNearBlack{1, 1, 1};   // the rims' darkest line (pure black is a transparent colour)
inline constexpr Color kNight{34, 32, 52};    // the dark stone of every panel and box; lists, text boxes
inline constexpr Color kSlate{50, 60, 57};    // faces of buttons
inline constexpr Color kGranite{89, 86, 82};  // the lit lower rim of a face; a volume step not lit
inline constexpr Color kIron{105, 106, 106};  // the lit lower rim of a recess or a volume line's trough
inline constexpr Color kMist{155, 173, 183};  // quiet text: notes, what is not chosen, a button that cannot be pressed
inline constexpr Color kFrost{203, 219, 252};  // plain text on stone and slate
inline constexpr Color kGold{251, 242, 54};   // headings, the focus frame, what is chosen, the caret
inline constexpr Color kGoldDeep{223, 113, 38};  // a lit volume step
inline constexpr Color kBronze{138, 111, 48};  // the ring inside a face's rim, group frames
inline constexpr Color kRust{102, 57, 49};     // the lower rim of a face
inline constexpr Color kWood{143, 86, 59};     // the wooden edge of a panel
inline constexpr Color kIndigo{63, 63, 116};   // a drawn button's face; the chosen row of a list, selected text
inline constexpr Color kGrass{106, 190, 48};   // all is well (the editor's audit); a row that can be played again
inline constexpr Color kTroughShadow{20, 16, 28};  // the dark upper edge of a volume line's trough

// The cave editor's field: the ground of a cell, the arrows of a monster's
// direction, and the marks of a fault (the frame on the cave, the text in the
// panel).
inline constexpr Color kCellBack{20, 20, 32};
inline constexpr Color kTrollArrow{255, 160, 64};
inline constexpr Color kRogueArrow{99, 205, 255};
inline constexpr Color kFaultMark{255, 64, 64};
inline constexpr Color kFaultText{255, 96, 96};

}  // namespace palette
