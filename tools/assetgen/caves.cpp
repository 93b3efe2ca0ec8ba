#include "parts.h"

namespace assetgen {
void MakeCaves(AssetWriter&) {}
}  // namespace assetgen
