// The play field's sprites and icons, written into gfx/ in the contact sheet's order.
#include "tools/assetgen/parts.h"
#include "tools/assetgen/sprite_sets.h"

namespace assetgen {

// The contact sheet shows sixteen pictures to a row, so the sets are written
// in an order that puts each walking direction and each animation on a row of
// its own; the standing frames, the icons and the key gem share one.
void MakeSprites(AssetWriter& out) {
  auto write = [&](const PictureList& list) {
    for (const auto& p : list) out.Picture("gfx/" + p.name, p.img);
  };
  PictureList walk = DwarfWalkSprites();
  PictureList standing;
  for (auto& p : walk)
    if (p.name.find("_17.") == std::string::npos) out.Picture("gfx/" + p.name, p.img);
    else standing.push_back(p);
  write(DwarfDieSprites());
  write(standing);
  write(GemIcons());
  write(KeyGemSprites());
  write(TrollSprites());
  write(RogueSprites());
  write(GemSprites());
  write(PortalSprites());
  write(AleSprite());
}

}  // namespace assetgen
