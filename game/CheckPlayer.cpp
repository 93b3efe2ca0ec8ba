// What happens because of where Tamrek stands: monsters, gems, the key gem,
// the portal and the level change, extra lives and ale.
#include <string>

#include "game/LevelFile.h"
#include "game/Rules.h"

namespace quarrow {

namespace {

constexpr int kContactReach = 16;  // strict, on both axes
constexpr int32_t kGemPoints = 5;
constexpr int32_t kLifeStep = 5000;

bool Touches(const Actor& a, const GameState& s) {
  return a.Y < s.PlayerY + kContactReach && a.Y > s.PlayerY - kContactReach &&
         a.X < s.PlayerX + kContactReach && a.X > s.PlayerX - kContactReach;
}

void TrollContact(GameState& s, GameUi& ui) {
  size_t t = 0;
  while (t < s.Trolls.size()) {
    if (Touches(s.Trolls[t], s)) {
      if (s.AleTimer > 0) {
        RemoveMonster(s, static_cast<int16_t>(t + 1), 1);
        ui.Hear(Sound::TrollDie);
        t = 0;  // scan the shortened list again from the start
        continue;
      }
      if (s.PlayerDying == kFalse) ui.Hear(Sound::DwarfDie);
      s.PlayerDying = kTrue;
      ui.SetTimerEnabled(4, true);
    }
    ++t;
  }
}

void RogueContact(GameState& s, GameUi& ui) {
  size_t r = 0;
  while (r < s.Rogues.size()) {
    if (Touches(s.Rogues[r], s)) {
      if (s.AleTimer > 0) {
        RemoveMonster(s, static_cast<int16_t>(r + 1), 2);
        ui.Hear(Sound::RogueDie);
        r = 0;
        continue;
      }
      // A robbery takes the carried gems, not the points nor the count of
      // gems taken, so the key gem still appears when the rest are picked up.
      if (s.RubyCount != 0 || s.EmeraldCount != 0 || s.AmethystCount != 0 || s.DiamondCount != 0) {
        ui.Hear(Sound::Stolen);
      }
      s.RubyCount = 0;
      s.EmeraldCount = 0;
      s.AmethystCount = 0;
      s.DiamondCount = 0;
      WriteGemLabels(s, ui);
    }
    ++r;
  }
}

void AddPoints(GameState& s, int32_t points) {
  s.Score += points;
  s.LifeProgress += points;
}

void GemPickup(GameState& s, GameUi& ui) {
  const int c = CellCol(s.PlayerX);
  const int r = CellRow(s.PlayerY);
  if (!Layer<GemCell>::Inside(c, r) || s.PlayerDying != kFalse) return;
  GemCell& cell = s.GemMap(c, r);
  switch (cell.Kind) {
    case kRuby:
      ui.Hear(Sound::Gem);
      s.GemsTaken += 1;
      s.RubyCount += 1;
      ui.SetInfo(StatusLabel::Rubies, std::to_string(s.RubyCount));
      break;
    case kEmerald:
      ui.Hear(Sound::Gem);
      s.GemsTaken += 1;
      s.EmeraldCount += 1;
      ui.SetInfo(StatusLabel::Emeralds, std::to_string(s.EmeraldCount));
      break;
    case kAmethyst:
      ui.Hear(Sound::Gem);
      s.GemsTaken += 1;
      s.AmethystCount += 1;
      ui.SetInfo(StatusLabel::Amethysts, std::to_string(s.AmethystCount));
      break;
    case kDiamond:
      ui.Hear(Sound::Gem);
      s.GemsTaken += 1;
      s.DiamondCount += 1;
      ui.SetInfo(StatusLabel::Diamonds, std::to_string(s.DiamondCount));
      break;
    default:
      return;  // no gem, or a value that is no gem kind: nothing to take
  }
  cell.Kind = kNoGem;
  AddPoints(s, kGemPoints);
  ui.SetInfo(StatusLabel::Score, std::to_string(s.Score));
}

bool InCellOf(const GameState& s, int16_t x, int16_t y) {
  return CellRow(y) == CellRow(s.PlayerY) && CellCol(x) == CellCol(s.PlayerX);
}

enum class PortalOutcome { None, NextLevel, Ended };

PortalOutcome EnterPortal(GameState& s, GameUi& ui) {
  if (s.PortalShown != kTrue || !InCellOf(s, s.PortalX, s.PortalY) || s.PlayerDying != kFalse) {
    return PortalOutcome::None;
  }
  // The carried gems are paid here and cleared by the reset for the next level.
  // The score label shows the bonus at once: after the last cave nothing else
  // writes it, and the initials would store more than the panel shows.
  AddPoints(s, kGemPoints * (s.DiamondCount + s.RubyCount + s.EmeraldCount + s.AmethystCount));
  ui.SetInfo(StatusLabel::Score, std::to_string(s.Score));
  ui.Hear(Sound::Gem);

  if (s.LevelIndex >= ui.LastLevel()) {
    s.GameWon = kTrue;
    ui.SetTimerEnabled(3, false);
    ui.SetTimerEnabled(2, false);
    ui.SetTimerEnabled(1, false);
    ui.ClearArena();
    ui.ShowInitials();  // closes the game window before it returns
    return PortalOutcome::Ended;
  }

  // No tick may run into a half-loaded level, so every timer is off before
  // the loading window gets its chance to paint.
  ui.SetTimerEnabled(4, false);
  ui.SetTimerEnabled(3, false);
  ui.SetTimerEnabled(2, false);
  ui.SetTimerEnabled(1, false);
  ui.ShowLoading();
  ui.DoEvents();
  // The pending messages may have closed the game window: nothing of the
  // next level may be loaded or heard under the menu.
  if (ui.Closed()) return PortalOutcome::Ended;
  ui.ClearArena();
  ResetForLevel(s, ui);
  s.LevelIndex += 1;
  if (!LoadLevel(s, ui, LevelFileName(s.LevelIndex))) {
    // The player has been told and the game window is closing, or it was
    // closed while a message box was open.
    ui.UnloadLoading();
    return PortalOutcome::Ended;
  }
  ui.SetTimerEnabled(3, true);
  ui.SetTimerEnabled(2, true);
  ui.SetTimerEnabled(1, true);
  ui.Hear(Sound::Portal);
  ui.UnloadLoading();
  return PortalOutcome::NextLevel;
}

}  // namespace

void CheckPlayer(GameState& s, GameUi& ui) {
  TrollContact(s, ui);
  RogueContact(s, ui);
  GemPickup(s, ui);

  if (s.GemsTaken == s.GemsInLevel && s.KeyGemTaken == kFalse) s.KeyGemShown = kTrue;

  if (s.KeyGemShown == kTrue && s.PlayerDying == kFalse && InCellOf(s, s.KeyGemX, s.KeyGemY)) {
    ui.Hear(Sound::Gem);
    s.KeyGemTaken = kTrue;
    s.KeyGemShown = kFalse;
    s.PortalShown = kTrue;
  }

  if (EnterPortal(s, ui) == PortalOutcome::Ended) return;

  // One life per call; a surplus is paid on the next one.
  if (s.LifeProgress >= kLifeStep) {
    s.Lives += 1;
    ui.SetInfo(StatusLabel::Lives, std::to_string(s.Lives));
    s.LifeProgress -= kLifeStep;
    ui.Hear(Sound::Life);
  }

  const int c = CellCol(s.PlayerX);
  const int r = CellRow(s.PlayerY);
  if (Layer<uint8_t>::Inside(c, r) && s.AleMap(c, r) != 0) {
    ui.Hear(Sound::AlePickup);
    s.AleCount += 1;
    s.AleMap(c, r) = 0;
    ui.SetInfo(StatusLabel::Ale, std::to_string(s.AleCount));
  }
}

void RemoveMonster(GameState& s, int16_t index, uint8_t list) {
  std::vector<Actor>* actors = list == 1 ? &s.Trolls : list == 2 ? &s.Rogues : nullptr;
  if (actors == nullptr || index < 1 || static_cast<size_t>(index) > actors->size()) return;
  // Survivors keep their order and their own start places.
  actors->erase(actors->begin() + (index - 1));
}

}  // namespace quarrow
