// The play field's pictures and the composition of each frame: one surface
// per picture file, loaded for every level, and a frame composed off screen
// and shown in the Arena picture box with one copy.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/GameState.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Surface.h"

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

// One picture copied at a place, keyed.
struct Placed {
  const plat::Surface* Sprite = nullptr;
  int16_t X = 0, Y = 0;
  bool operator==(const Placed&) const = default;
};

// What a frame is made of, above the cave's background and walls: per cell
// its gem and its mug (or none), then, in drawing order, the key gem, the
// portal, the trolls, the rogues and Tamrek.
struct FrameContents {
  std::array<const plat::Surface*, kCols * kRows> Gems{};
  std::array<bool, kCols * kRows> Ale{};
  std::vector<Placed> Above;
};

struct DisplayObjects {
  plat::PictureBox* Arena = nullptr;  // where frames are shown
  // 576 by 576; the frame is composed here. It is the Arena's own picture,
  // which the game window shows with one copy once the tick is over.
  plat::Surface* BackBuffer = nullptr;
  plat::Surface WallTile;             // 32 by 32, white transparent
  plat::Surface BackgroundSurface;    // 576 by 576, 8 bits a pixel when its file has them
  SpriteSet Sprites;
  // What the pictures above were read for: the cave style of the last
  // LoadCave that succeeded (0: none), and whether a whole sprite set is in.
  int16_t CaveStyleLoaded = 0;
  bool SpritesLoaded = false;
  // Where each picture of Sprites has pixels that are not see-through: a
  // figure that moves, or a gem that turns, is drawn again only there.
  std::unordered_map<const plat::Surface*, plat::Rect> Ink;

  // The walls the frame on show was drawn with: walls that differ (another
  // cave, or the editor's) make the next frame drawn whole. The background
  // and the wall tiles are copied straight into the frame, cell by changed
  // cell, with no whole-field picture of their own in between.
  Layer<int16_t> ShownWalls;
  bool ShownWallsValid = false;
  // What the back buffer shows now, so that a frame redraws only the cells
  // where something changed. Forgotten whenever a picture is replaced.
  FrameContents Shown;
  bool ShownValid = false;
  uint32_t ShownRepaints = 0;
};

DisplayObjects& modDX();

// Creates the back buffer and binds the frames to the game window's Arena.
void InitDisplay(plat::PictureBox& arena);
// Forgets the Arena (its window is gone) and lets go of every picture: no
// screen but the play field shows them, and the next one reads them again.
void ReleaseArena();
// The same when the frames are still bound to this arena, and nothing
// otherwise: a window that goes after another has bound the frames (the
// editor, closed behind the game it started) must not take them along.
void ReleaseArena(const plat::PictureBox& arena);

// Loads the wall tile and background of a cave style. On failure the old
// pictures stay, and *error names the file and what is wrong.
bool LoadCave(int16_t caveStyle, std::string* error);
// Loads every sprite file again. On failure the old sprites stay.
bool LoadSprites(std::string* error);
// What a level needs that is not in already: the sprites once for the play
// field, the cave's two pictures when its style differs from the last one
// read. A level change of the same style reads no picture at all.
bool LoadLevelPictures(int16_t caveStyle, std::string* error);

// Composes one frame from the game state and shows it. Changes nothing in the
// state but a key gem or portal frame of 0, which becomes 1. Only the cells
// whose picture changed since the last frame are drawn again; a frame where
// nothing moved draws nothing. The picture is the same as if every frame
// were composed from scratch.
void DrawArena(GameState& s);
// The next frame is composed whole (after the Arena's picture was replaced).
void ForgetShownFrame();

// The picture folder: the executable's folder followed by /gfx/.
std::string PictureFolder();

}  // namespace quarrow
