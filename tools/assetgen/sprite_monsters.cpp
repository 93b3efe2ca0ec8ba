/*
 * Defines the troll and rogue sets as empty picture lists.
 */
#include "sprite_sets.h"
namespace assetgen {
PictureList TrollSprites() { return {}; }
PictureList RogueSprites() { return {}; }
}
