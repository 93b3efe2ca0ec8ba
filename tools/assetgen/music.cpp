#include "parts.h"

namespace assetgen {
void MakeMusic(AssetWriter&) {}
}  // namespace assetgen
