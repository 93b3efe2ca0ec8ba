#include "parts.h"

namespace assetgen {
void MakeScreens(AssetWriter&) {}
}  // namespace assetgen
