#include "parts.h"

namespace assetgen {
void MakeSprites(AssetWriter&) {}
}  // namespace assetgen
