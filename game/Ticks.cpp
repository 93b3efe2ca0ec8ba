// The ticks of the game window's four timers, and the respawn after a lost life.
#include <string>

#include "game/Rules.h"

namespace quarrow {

namespace {

int16_t NextFrame(int16_t frame) { return frame == 8 ? int16_t{1} : static_cast<int16_t>(frame + 1); }

// One monster pass: steer, count the step, then move, except on the very
// first tick after the level was loaded.
template <class Steer>
void MonsterPass(GameState& s, std::vector<Actor>& list, Steer steer) {
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    const bool fresh = list[i].Step == 0;
    steer(s, static_cast<int16_t>(i + 1));
    Actor& a = list[i];
    a.Step = (a.Step == 16) ? int16_t{1} : static_cast<int16_t>(a.Step + 1);
    if (fresh) continue;
    switch (a.Dir) {
      case kUp: a.Y = static_cast<int16_t>(a.Y - 2); break;
      case kDown: a.Y = static_cast<int16_t>(a.Y + 2); break;
      case kLeft: a.X = static_cast<int16_t>(a.X - 2); break;
      case kRight: a.X = static_cast<int16_t>(a.X + 2); break;
      default: break;
    }
  }
}

}  // namespace

void AnimationTick(GameState& s) {
  // Every cell advances, with or without a gem, so a gem's phase is its own.
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      GemCell& cell = s.GemMap(c, r);
      cell.Frame = NextFrame(cell.Frame);
    }
  }
  if (s.KeyGemShown == kTrue) s.KeyGemFrame = NextFrame(s.KeyGemFrame);
  if (s.PortalShown == kTrue) s.PortalFrame = NextFrame(s.PortalFrame);
}

void MovementTick(GameState& s, GameUi& ui) {
  MonsterPass(s, s.Trolls, MoveTroll);
  MonsterPass(s, s.Rogues, MoveRogue);
  PlayerStepTick(s);
  CheckPlayer(s, ui);
}

void InputTick(GameState& s, GameUi& ui) {
  PlayerInput(s, ui);
  if (ui.Closed()) return;
  ui.DrawArena();
  ClockStep(s, ui);
}

void DeathTick(GameState& s, GameUi& ui) {
  if (s.PlayerStep < 16) {
    s.PlayerStep += 1;
    return;
  }
  ui.SetTimerEnabled(4, false);
  ui.SetTimerEnabled(3, true);
  ui.SetTimerEnabled(2, true);
  ui.SetTimerEnabled(1, true);
  s.TimeLeft = s.LevelTime;
  s.Lives -= 1;
  Respawn(s, ui);
  s.PlayerDying = kFalse;
  if (s.Lives <= 0) {
    ui.SetTimerEnabled(3, false);
    ui.SetTimerEnabled(2, false);
    ui.SetTimerEnabled(1, false);
    ui.ClearArena();
    ui.Hear(Sound::GameOver);
    // The initials prompt closes the game window before it returns; nothing
    // of this game may run after it.
    ui.ShowInitials();
    return;
  }
}

void SetUpGameTimers(GameClock& clock, GameState& s, GameUi& ui, std::function<void()> afterInput) {
  clock.Set(1, 100, true, [&s] { AnimationTick(s); });
  clock.Set(2, 20, true, [&s, &ui] { MovementTick(s, ui); });
  clock.Set(3, 20, true, [&s, &ui, afterInput = std::move(afterInput)] {
    InputTick(s, ui);
    if (afterInput) afterInput();
  });
  clock.Set(4, 80, false, [&s, &ui] { DeathTick(s, ui); });
}

void Respawn(GameState& s, GameUi& ui) {
  // Directions stay as they were: only the places are reset.
  for (Actor& a : s.Trolls) {
    a.X = a.StartX;
    a.Y = a.StartY;
    a.Step = 1;
  }
  for (Actor& a : s.Rogues) {
    a.X = a.StartX;
    a.Y = a.StartY;
    a.Step = 1;
  }
  s.PlayerX = kStartX;
  s.PlayerY = kStartY;
  s.PlayerDir = kDown;
  s.PlayerStep = 1;
  // Put back standing: a move under way when he died would otherwise go on
  // from the start cell without a wall test and leave him off the grid.
  s.PlayerMoving = kFalse;
  ui.SetInfo(StatusLabel::Lives, std::to_string(s.Lives));
}

}  // namespace quarrow
