// The pictures of the screens, one function each; screens.cpp writes them.
#pragma once
#include <string>

#include "tools/assetgen/image.h"

namespace assetgen {

Image PanelPicture();    // side panel of the game window, 220x600
Image EditorPanelPicture();  // side panel of the cave editor, 216x582
Image SplashPicture();   // start-up picture, 798x598
Image MenuPicture();     // main menu background, 794x575
enum class Arrow { kUp, kDown, kLeft, kRight };
Image ArrowKeyPicture(Arrow a);  // 32x32 key cap on black, for the help screen
Image IconPicture(int size);     // window icon, 32 or 64

// Tamrek as a large figure for the title pictures, on a pure black ground
// (black is not part of him, so callers paste him with black as the key).
Image HeroPortrait(int scale);

}  // namespace assetgen
