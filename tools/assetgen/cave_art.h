// The six cave styles: 1 granite, 2 sandstone, 3 ice, 4 lava, 5 moss,
// 6 crystal. The screens borrow the same rock so that menus and caves match.
#pragma once
#include "tools/assetgen/image.h"

namespace assetgen {

inline constexpr int kCaveStyles = 6;

// A 32x32 wall block that joins its neighbours without a seam. It never
// holds pure white, the tile's transparent colour.
Image CaveWall(int style);
// The cave floor seen from above: calm, dark to middle tones, so that the
// figures stand out on it.
Image CaveFloor(int style, int w, int h);

}  // namespace assetgen
