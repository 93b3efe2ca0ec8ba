#include "ModDirectDraw.h"

#include "Basics.h"

namespace quarrow {

namespace {
constexpr plat::Color kBlack{0, 0, 0};
constexpr plat::Color kWhite{255, 255, 255};

bool Load(const std::string& file, int w, int h, plat::Surface& into, std::string* error) {
  std::string why;
  const std::string path = PictureFolder() + file;
  plat::Surface s = plat::Surface::LoadBmp(path, w, h, &why);
  if (s.Empty()) {
    if (error) *error = "The picture " + path + " could not be read (" + why + ").";
    return false;
  }
  into = std::move(s);
  return true;
}

bool Sprite(const std::string& file, plat::Surface& into, std::string* error) { return Load(file, 32, 32, into, error); }

// A frame or direction outside the sets draws nothing and ends the frame, as
// a failed copy would.
template <class Set>
const typename Set::value_type* Pick(const Set& set, int index) {
  if (index < 1 || index > static_cast<int>(set.size())) return nullptr;
  return &set[static_cast<size_t>(index - 1)];
}

bool Put(plat::Surface& target, const plat::Surface* sprite, int x, int y) {
  return sprite && target.Blit(*sprite, x, y, true);
}
}  // namespace

DisplayObjects& modDX() {
  static DisplayObjects objects;
  return objects;
}

std::string PictureFolder() { return plat::BasePath() + "/gfx/"; }

void InitDisplay(plat::PictureBox& arena) {
  DisplayObjects& dx = modDX();
  dx.Arena = &arena;
  dx.BackBuffer = plat::Surface(kFieldPx, kFieldPx);
}

void ReleaseArena() { modDX().Arena = nullptr; }

bool LoadCave(int16_t caveStyle, std::string* error) {
  const std::string n = std::to_string(caveStyle);
  plat::Surface wall, background;
  if (!Load("cavewall" + n + ".bmp", 32, 32, wall, error)) return false;
  if (!Load("background" + n + ".bmp", kFieldPx, kFieldPx, background, error)) return false;
  wall.SetColorKey(kWhite);
  DisplayObjects& dx = modDX();
  dx.WallTile = std::move(wall);
  dx.BackgroundSurface = std::move(background);
  return true;
}

bool LoadSprites(std::string* error) {
  // Everything is read into a fresh set first, so that a missing file leaves
  // the previous level's sprites whole; the replaced set is freed.
  auto set = std::make_unique<SpriteSet>();
  static const char* const kDirs[4] = {"up", "dn", "lt", "rt"};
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

  modDX().Sprites = std::move(*set);
  return true;
}

void DrawArena(GameState& s) {
  DisplayObjects& dx = modDX();
  const SpriteSet& sp = dx.Sprites;
  plat::Surface& bb = dx.BackBuffer;
  if (bb.Empty() || !bb.Blit(dx.BackgroundSurface, 0, 0, false)) return;

  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const int x = (c - 1) * kCellPx, y = (r - 1) * kCellPx;
      if (s.WallMap(c, r) != 0 && !Put(bb, &dx.WallTile, x, y)) return;
      const GemCell& gem = s.GemMap(c, r);
      const std::array<plat::Surface, 8>* gems = nullptr;
      switch (gem.Kind) {
        case kRuby: gems = &sp.RubySprites; break;
        case kEmerald: gems = &sp.EmeraldSprites; break;
        case kAmethyst: gems = &sp.AmethystSprites; break;
        case kDiamond: gems = &sp.DiamondSprites; break;
        default: break;
      }
      if (gems && !Put(bb, Pick(*gems, gem.Frame), x, y)) return;
      if (s.AleMap(c, r) != 0 && !Put(bb, &sp.AleSprite, x, y)) return;
    }

  if (s.KeyGemShown == kTrue) {
    if (s.KeyGemFrame == 0) s.KeyGemFrame = 1;
    if (!Put(bb, Pick(sp.KeyGemSprites, s.KeyGemFrame), s.KeyGemX, s.KeyGemY)) return;
  }
  if (s.PortalShown == kTrue) {
    if (s.PortalFrame == 0) s.PortalFrame = 1;
    if (!Put(bb, Pick(sp.PortalSprites, s.PortalFrame), s.PortalX, s.PortalY)) return;
  }

  // A monster walled in on every side has no direction; it is drawn facing down.
  auto drawActors = [&bb](const std::vector<Actor>& list, const std::array<std::array<plat::Surface, 4>, 16>& set) {
    for (const Actor& a : list) {
      if (a.Step == 0) continue;
      const auto* frame = Pick(set, a.Step);
      if (!frame || !Put(bb, Pick(*frame, a.Dir == 0 ? 2 : a.Dir), a.X, a.Y)) return false;
    }
    return true;
  };
  if (!drawActors(s.Trolls, sp.TrollSprites) || !drawActors(s.Rogues, sp.RogueSprites)) return;

  if (s.PlayerDying == 0) {
    const auto* frame = Pick(sp.DwarfSprites, s.PlayerStep);
    if (!frame || !Put(bb, Pick(*frame, s.PlayerDir), s.PlayerX, s.PlayerY)) return;
  } else if (s.PlayerStep <= 16) {
    if (!Put(bb, Pick(sp.DwarfDieSprites, s.PlayerStep), s.PlayerX, s.PlayerY)) return;
  }

  if (dx.Arena) {
    dx.Arena->Picture().Blit(bb, 0, 0, false);
    dx.Arena->Changed();
  }
}

}  // namespace quarrow
