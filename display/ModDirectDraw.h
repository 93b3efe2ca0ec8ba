// The play field's pictures and the composition of each frame: one surface
// per picture file, loaded for every level, and a frame composed off screen
// and shown in the Arena picture box with one copy.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "Controls.h"
#include "GameState.h"
#include "Surface.h"

namespace quarrow {

// Directional sets are indexed [frame - 1][direction - 1].
struct SpriteSet {
  std::array<std::array<plat::Surface, 4>, 17> DwarfSprites;
  std::array<plat::Surface, 16> DwarfDieSprites;
  std::array<std::array<plat::Surface, 4>, 16> TrollSprites;
  std::array<std::array<plat::Surface, 4>, 16> RogueSprites;
  std::array<plat::Surface, 8> RubySprites, DiamondSprites, EmeraldSprites, AmethystSprites;
  std::array<plat::Surface, 8> KeyGemSprites, PortalSprites;
  plat::Surface AleSprite;
};

struct DisplayObjects {
  plat::PictureBox* Arena = nullptr;  // where frames are shown
  plat::Surface BackBuffer;           // 576 by 576; the frame is composed here
  plat::Surface WallTile;             // 32 by 32, white transparent
  plat::Surface BackgroundSurface;    // 576 by 576
  SpriteSet Sprites;
};

DisplayObjects& modDX();

// Creates the back buffer and binds the frames to the game window's Arena.
void InitDisplay(plat::PictureBox& arena);
// Forgets the Arena (its window is gone); the pictures stay until replaced.
void ReleaseArena();

// Loads the wall tile and background of a cave style. On failure the old
// pictures stay, and *error names the file and what is wrong.
bool LoadCave(int16_t caveStyle, std::string* error);
// Loads every sprite file again. On failure the old sprites stay.
bool LoadSprites(std::string* error);

// Composes one frame from the game state and shows it. Changes nothing in the
// state but a key gem or portal frame of 0, which becomes 1.
void DrawArena(GameState& s);

// The picture folder: the executable's folder followed by /gfx/.
std::string PictureFolder();

}  // namespace quarrow
