#include "parts.h"

namespace assetgen {
void MakeSounds(AssetWriter&) {}
}  // namespace assetgen
