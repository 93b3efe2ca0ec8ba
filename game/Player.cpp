// Tamrek's keys and steps, and the level clock that runs in the same input tick.
#include <exception>
#include <limits>
#include <string>

#include "game/Rules.h"

namespace quarrow {

namespace {

void SetTimers123(GameUi& ui, bool on) {
  ui.SetTimerEnabled(1, on);
  ui.SetTimerEnabled(2, on);
  ui.SetTimerEnabled(3, on);
}

}  // namespace

void PlayerInput(GameState& s, GameUi& ui) {
  // F1: help is also the pause, so no game tick may run while it is open.
  if (ui.KeyHeld(GameKey::F1) && s.PlayerDying == kFalse) {
    SetTimers123(ui, false);
    try {
      ui.ShowHelp();
    } catch (const std::exception&) {
      // A help window that cannot be shown is skipped; the game goes on.
    }
    if (ui.Closed()) return;  // the game window went while help was open
    SetTimers123(ui, true);
  }

  // Space: a swig, only when none is running.
  if (ui.KeyHeld(GameKey::Space) && s.PlayerDying == kFalse && s.AleCount > 0 && s.AleTimer == 0) {
    ui.Hear(Sound::DrinkAction);
    s.AleCount -= 1;
    ui.SetInfo(StatusLabel::Ale, std::to_string(s.AleCount));
    s.AleTimer = s.AleDuration;
  }

  // Arrows are looked at only while Tamrek stands exactly on a cell; a move,
  // once begun, always runs to the next cell.
  if (s.PlayerStep == 17) {
    s.PlayerStep = 1;
    s.PlayerMoving = kFalse;
    const int c = CellCol(s.PlayerX);
    const int r = CellRow(s.PlayerY);
    // Indexed by direction.
    const bool open[5] = {false, WallAt(s, c, r - 1) != 1, WallAt(s, c, r + 1) != 1,
                          WallAt(s, c - 1, r) != 1, WallAt(s, c + 1, r) != 1};
    if (s.PlayerDying == kFalse) {
      // A later arrow overrides an earlier one: right wins over left, down and up.
      constexpr GameKey kArrows[5] = {GameKey::F1, GameKey::Up, GameKey::Down, GameKey::Left,
                                      GameKey::Right};
      for (int d = kUp; d <= kRight; ++d) {
        if (ui.KeyHeld(kArrows[d]) && open[d]) {
          s.PlayerDir = static_cast<int16_t>(d);
          s.PlayerMoving = kTrue;
        }
      }
    }
    if (s.PlayerMoving == kFalse) s.PlayerStep = 17;
  }
}

void PlayerStepTick(GameState& s) {
  s.PlayerPrevX = s.PlayerX;
  s.PlayerPrevY = s.PlayerY;
  if (s.PlayerMoving == kTrue) {
    switch (s.PlayerDir) {
      case kUp: s.PlayerY = static_cast<int16_t>(s.PlayerY - 2); break;
      case kDown: s.PlayerY = static_cast<int16_t>(s.PlayerY + 2); break;
      case kLeft: s.PlayerX = static_cast<int16_t>(s.PlayerX - 2); break;
      case kRight: s.PlayerX = static_cast<int16_t>(s.PlayerX + 2); break;
      default: break;
    }
    s.PlayerStep = (s.PlayerStep == 17) ? 1 : static_cast<int16_t>(s.PlayerStep + 1);
    if (s.PlayerStep == 17) s.PlayerMoving = kFalse;
  }
  // Standing still means ready for a move; this also ends the short "just
  // put back" state after a respawn.
  if (s.PlayerX == s.PlayerPrevX && s.PlayerY == s.PlayerPrevY) s.PlayerStep = 17;
}

void ClockStep(GameState& s, GameUi& ui) {
  s.ClockTicks += 1;
  if (s.ClockTicks >= 20) {
    // A level with a negative time counts on downward; it stops at the
    // bottom of the range rather than wrap round to a long positive time.
    // A clock at 0 stands there until the death sequence puts it back: the
    // count carries over from the last level, life or game, so a unit can
    // fall on the very tick that finds the clock at 0, and counting on to -1
    // there would skip the time-out for good.
    if (s.TimeLeft != 0 && s.TimeLeft > std::numeric_limits<int32_t>::min()) s.TimeLeft -= 1;
    ui.SetInfo(StatusLabel::Time, std::to_string(s.TimeLeft));
    if (s.AleTimer > 0) {
      if (s.AleTimer == 1) ui.Hear(Sound::NoAle);
      s.AleTimer -= 1;
      ui.SetInfo(StatusLabel::Swig, std::to_string(s.AleTimer));
      const int roll = RandomRange(1, 100);
      if (roll < 8) {
        ui.Hear(Sound::Drink);
      } else if (roll < 16) {
        ui.Hear(Sound::Drink2);
      }
    }
    s.ClockTicks = 0;
  }

  // Repeated on every tick while the clock stands at 0, with one sound only.
  if (s.TimeLeft == 0 && s.Lives > 0) {
    if (s.PlayerDying == kFalse) ui.Hear(Sound::DwarfDie);
    s.PlayerDying = kTrue;
    ui.SetTimerEnabled(4, true);
  }

  ui.SetClockRed(s.TimeLeft <= 60);
}

}  // namespace quarrow
