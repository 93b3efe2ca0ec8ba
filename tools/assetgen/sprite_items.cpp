#include "sprite_sets.h"
namespace assetgen {
PictureList GemSprites() { return {}; }
PictureList GemIcons() { return {}; }
PictureList KeyGemSprites() { return {}; }
PictureList PortalSprites() { return {}; }
PictureList AleSprite() { return {}; }
}
