// The cave styles' wall tiles and backgrounds, written into gfx/.
#include <string>

#include "tools/assetgen/cave_art.h"
#include "tools/assetgen/parts.h"

namespace assetgen {

void MakeCaves(AssetWriter& out) {
  for (int style = 1; style <= kCaveStyles; ++style) {
    const std::string n = std::to_string(style);
    out.Picture("gfx/cavewall" + n + ".bmp", CaveWall(style));
    out.Picture("gfx/background" + n + ".bmp", CaveFloor(style, 576, 576));
  }
}

}  // namespace assetgen
