// The parts of the asset program; each writes its own files through the writer.
#pragma once
#include "tools/assetgen/image.h"

namespace assetgen {
void MakeSprites(AssetWriter& out);  // sprites.cpp: Tamrek, trolls, rogues, gems, key gem, portal, ale, gem icons
void MakeCaves(AssetWriter& out);    // caves.cpp: wall tiles and backgrounds of every cave style
void MakeScreens(AssetWriter& out);  // screens.cpp: side panel, splash, menu, buttons, option/credit/help pictures, icon
void MakeSounds(AssetWriter& out);   // sounds.cpp: the sixteen effects
void MakeMusic(AssetWriter& out);    // music.cpp: theme.mid and the level tunes
}  // namespace assetgen
