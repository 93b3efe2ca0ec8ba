// The sprite families of the play field, each drawn in its own file.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/image.h"

namespace assetgen {

struct NamedPicture {
  std::string name;  // file name inside gfx/
  Image img;
};
using PictureList = std::vector<NamedPicture>;

// Directions in the order of the game's sets: 1 up, 2 down, 3 left, 4 right.
inline const char* const kDirNames[4] = {"up", "dn", "lt", "rt"};

PictureList DwarfWalkSprites();  // dwarf_<dir>_1..17
PictureList DwarfDieSprites();   // dwarf_die_1..16
PictureList TrollSprites();      // troll_<dir>_1..16
PictureList RogueSprites();      // rogue_<dir>_1..16
PictureList GemSprites();        // ruby, emerald, amethyst, diamond 1..8
PictureList GemIcons();          // icon_<gem>.bmp for the side panel
PictureList KeyGemSprites();     // keygem1..8
PictureList PortalSprites();     // portal1..8
PictureList AleSprite();         // dwarvenale.bmp

}  // namespace assetgen
