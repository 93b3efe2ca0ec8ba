// The sprite catalogue: every picture of a level loaded into a surface of its own.
#include "display/ModDirectDraw.h"

#include <algorithm>

#include "files/Folders.h"
#include "platform/Basics.h"
#include "platform/ui/Palette.h"

namespace quarrow {

namespace {
using palette::kBlack;
using palette::kWhite;

// Reads the picture into a local first and moves it into `into` only on success, so a failed read
// leaves the caller's surface as it was; `error`, when given, gets the path and the reason, and
// `asRead` picks the loader that keeps the file's pixel format.
bool Load(const std::string& file, int w, int h, plat::Surface& into, std::string* error, bool asRead = false) {
  std::string why;
  const std::string path = PictureFolder() + file;
  plat::Surface s = asRead ? plat::Surface::LoadBmpAsRead(path, w, h, &why) : plat::Surface::LoadBmp(path, w, h, &why);
  if (s.Empty()) {
    if (error) *error = "The picture " + path + " could not be read (" + why + ").";
    return false;
  }
  into = std::move(s);
  return true;
}

// Every figure and item picture is one 32 by 32 cell, read by the ordinary loader.
bool Sprite(const std::string& file, plat::Surface& into, std::string* error) { return Load(file, 32, 32, into, error); }

}  // namespace

// The one set of display objects, made on first call and shared by the loaders here and by
// DrawArena.
DisplayObjects& modDX() {
  static DisplayObjects objects;
  return objects;
}

std::string PictureFolder() { return files::BasePath() + "/gfx/"; }

// The back buffer is the box's own picture; since it may hold anything, the next frame must be
// drawn whole.
void InitDisplay(plat::PictureBox& arena) {
  DisplayObjects& dx = modDX();
  dx.Arena = &arena;
  dx.BackBuffer = &arena.Picture();
  ForgetShownFrame();
}

// Clearing CaveStyleLoaded and SpritesLoaded makes the next LoadLevelPictures read everything
// again; Ink and Shown hold addresses of the freed sprites, so they go too.
void ReleaseArena() {
  DisplayObjects& dx = modDX();
  dx.Arena = nullptr;
  dx.BackBuffer = nullptr;
  dx.WallTile = plat::Surface();
  dx.BackgroundSurface = plat::Surface();
  dx.Sprites = SpriteSet();
  dx.ShownWallsValid = false;
  dx.CaveStyleLoaded = 0;
  dx.SpritesLoaded = false;
  dx.Ink.clear();
  dx.Shown = FrameContents();
  ForgetShownFrame();
}

// A box other than the registered one leaves the state alone.
void ReleaseArena(const plat::PictureBox& arena) {
  if (modDX().Arena == &arena) ReleaseArena();
}

// Both pictures go into locals, so a failure on either keeps the previous cave whole; style 3, for
// example, reads cavewall3.bmp and background3.bmp.
bool LoadCave(int16_t caveStyle, std::string* error) {
  const std::string n = std::to_string(caveStyle);
  plat::Surface wall, background;
  if (!Load("cavewall" + n + ".bmp", 32, 32, wall, error)) return false;
  // The background is only ever copied, never keyed: it stays in the 8 bits
  // a pixel it was drawn in.
  if (!Load("background" + n + ".bmp", kFieldPx, kFieldPx, background, error, true)) return false;
  wall.SetColorKey(kWhite);
  DisplayObjects& dx = modDX();
  dx.WallTile = std::move(wall);
  dx.BackgroundSurface = std::move(background);
  dx.CaveStyleLoaded = caveStyle;
  // The walls on show no longer match this tile, so FollowWalls redraws the field whole.
  dx.ShownWallsValid = false;
  ForgetShownFrame();
  return true;
}

bool LoadSprites(std::string* error) {
  // Everything is read into a fresh set first, so that a missing file leaves
  // the previous level's sprites whole; the replaced set is freed.
  auto set = std::make_unique<SpriteSet>();
  static const char* const kDirs[4] = {"up", "dn", "lt", "rt"};
  // The dwarf has 17 steps in each of the four directions of kDirs, and 16 dying frames; step i
  // goes to index i - 1.
  for (int i = 1; i <= 17; ++i) {
    for (int d = 0; d < 4; ++d)
      if (!Sprite("dwarf_" + std::string(kDirs[d]) + "_" + std::to_string(i) + ".bmp", set->DwarfSprites[i - 1][d], error))
        return false;
    if (i <= 16 && !Sprite("dwarf_die_" + std::to_string(i) + ".bmp", set->DwarfDieSprites[i - 1], error)) return false;
  }
  for (int i = 1; i <= 16; ++i)
    for (int d = 0; d < 4; ++d)
      if (!Sprite("troll_" + std::string(kDirs[d]) + "_" + std::to_string(i) + ".bmp", set->TrollSprites[i - 1][d], error))
        return false;
  for (int i = 1; i <= 16; ++i)
    for (int d = 0; d < 4; ++d)
      if (!Sprite("rogue_" + std::string(kDirs[d]) + "_" + std::to_string(i) + ".bmp", set->RogueSprites[i - 1][d], error))
        return false;
  // Six items of 8 frames each, such as ruby3.bmp into RubySprites[2].
  const std::pair<const char*, std::array<plat::Surface, 8>*> items[] = {
      {"ruby", &set->RubySprites},       {"diamond", &set->DiamondSprites}, {"emerald", &set->EmeraldSprites},
      {"amethyst", &set->AmethystSprites}, {"keygem", &set->KeyGemSprites},   {"portal", &set->PortalSprites}};
  for (const auto& [name, frames] : items)
    for (int i = 1; i <= 8; ++i)
      if (!Sprite(name + std::to_string(i) + ".bmp", (*frames)[i - 1], error)) return false;
  if (!Sprite("dwarvenale.bmp", set->AleSprite, error)) return false;

  // Actors are keyed on black, items on white.
  for (auto& frame : set->DwarfSprites)
    for (auto& s : frame) s.SetColorKey(kBlack);
  for (auto& s : set->DwarfDieSprites) s.SetColorKey(kBlack);
  for (auto* actor : {&set->TrollSprites, &set->RogueSprites})
    for (auto& frame : *actor)
      for (auto& s : frame) s.SetColorKey(kBlack);
  for (const auto& [name, frames] : items)
    for (auto& s : *frames) s.SetColorKey(kWhite);
  set->AleSprite.SetColorKey(kWhite);

  DisplayObjects& dx = modDX();
  // Reached only when every file was read; the whole set is replaced at once.
  dx.Sprites = std::move(*set);
  dx.SpritesLoaded = true;
  // Ink is keyed by the address of each surface inside dx.Sprites, so it is built after the move;
  // a picture missing from it counts as its whole cell.
  dx.Ink.clear();
  auto ink = [&dx](const plat::Surface& s) { dx.Ink[&s] = s.InkBounds(); };
  for (auto& frame : dx.Sprites.DwarfSprites) std::for_each(frame.begin(), frame.end(), ink);
  std::for_each(dx.Sprites.DwarfDieSprites.begin(), dx.Sprites.DwarfDieSprites.end(), ink);
  for (auto* figures : {&dx.Sprites.TrollSprites, &dx.Sprites.RogueSprites})
    for (auto& frame : *figures) std::for_each(frame.begin(), frame.end(), ink);
  for (auto* frames : {&dx.Sprites.KeyGemSprites, &dx.Sprites.PortalSprites, &dx.Sprites.RubySprites,
                       &dx.Sprites.DiamondSprites, &dx.Sprites.EmeraldSprites, &dx.Sprites.AmethystSprites})
    std::for_each(frames->begin(), frames->end(), ink);
  ink(dx.Sprites.AleSprite);
  // The frame on show points into the old sprites, so the next one is drawn whole.
  ForgetShownFrame();
  return true;
}

bool LoadLevelPictures(int16_t caveStyle, std::string* error) {
  const DisplayObjects& dx = modDX();
  // Style 0 stands for no cave loaded; the sprites are read once and kept from level to level, and
  // only after the cave has loaded.
  if ((dx.CaveStyleLoaded != caveStyle || dx.CaveStyleLoaded == 0) && !LoadCave(caveStyle, error)) return false;
  return dx.SpritesLoaded || LoadSprites(error);
}

}  // namespace quarrow
