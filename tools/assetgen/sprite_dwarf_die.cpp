#include "sprite_sets.h"
namespace assetgen {
PictureList DwarfDieSprites() { return {}; }
}
