// Every colour the program draws its screens, the editor and the focus frame
// in, each under one name. Two families: the plain colours of the screens'
// labels, as the screens were first laid out, and the panels' colours, taken
// from the palette the pictures are drawn from (DawnBringer's 32), so that
// the frames and texts drawn by code sit with the pictures.
#pragma once
#include "platform/Basics.h"

namespace palette {

using plat::Color;

// The labels of the screens and the game's side panel.
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kGrey{128, 128, 128};
inline constexpr Color kLightGrey{192, 192, 192};
inline constexpr Color kPaleGrey{224, 224, 224};
inline constexpr Color kDarkBlue{0, 0, 192};
inline constexpr Color kDarkRed{192, 0, 0};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kPurple{128, 0, 128};

// The panels: the dark stone of every panel and box, the gold of headings,
// of the focus frame and of what is chosen, the pale blue of plain text.
inline constexpr Color kStone{34, 32, 52};
inline constexpr Color kGold{251, 242, 54};
inline constexpr Color kPale{203, 219, 252};
inline constexpr Color kButton{63, 63, 116};  // the face of a drawn button
inline constexpr Color kDim{132, 126, 135};   // text that is not chosen or not open
inline constexpr Color kEdge{143, 86, 59};    // the wooden edge of the leave question
inline constexpr Color kGreen{106, 190, 48};  // all is well (the editor's audit)
// The volume lines of the options screen.
inline constexpr Color kTroughShadow{20, 16, 28};
inline constexpr Color kTroughLight{105, 106, 106};
inline constexpr Color kGoldDeep{223, 113, 38};  // a lit step
inline constexpr Color kUnlit{89, 86, 82};       // a step not lit

// The cave editor's field: the ground of a cell, the arrows of a monster's
// direction, and the marks of a fault (the frame on the cave, the text in the
// panel).
inline constexpr Color kCellBack{20, 20, 32};
inline constexpr Color kTrollArrow{255, 160, 64};
inline constexpr Color kRogueArrow{99, 205, 255};
inline constexpr Color kFaultMark{255, 64, 64};
inline constexpr Color kFaultText{255, 96, 96};

}  // namespace palette
