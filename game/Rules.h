// The rules of play: the ticks of the game window's four timers and the
// functions they are made of. Every function works on the game state it is
// given and reaches the window only through GameUi.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/GameClock.h"
#include "game/GameState.h"
#include "game/GameUi.h"

namespace quarrow {

// Level loading: reads data/<name>.lvl, applies the adjustment of the game's
// difficulty (s.Difficulty) and prepares the level (sounds, gem phases,
// corners, title, pictures, labels).
// Returns false, with the game state's level untouched, when the file cannot
// be built; the player has then been told through GameUi::LevelFailed.
bool LoadLevel(GameState& s, GameUi& ui, const std::string& name);

// The game window's load, minus the window's own steps: AleDuration,
// LifeProgress, NewGame, LevelIndex 1, the gem labels, and level m1. The
// game is played at s.Difficulty; BeginGame (or a replay) has set it.
bool StartGame(GameState& s, GameUi& ui);

// The four ticks.
void AnimationTick(GameState& s);                // HiResTimer1, 100 ms
void MovementTick(GameState& s, GameUi& ui);     // HiResTimer2, 20 ms
void InputTick(GameState& s, GameUi& ui);        // HiResTimer3, 20 ms
void DeathTick(GameState& s, GameUi& ui);        // HiResTimer4, 80 ms while dying

// The game window's four timers on the game's clock: their periods, which
// of them run from the start, and their ticks. afterInput runs after every
// input tick (the window forgets the key taps it has seen).
void SetUpGameTimers(GameClock& clock, GameState& s, GameUi& ui, std::function<void()> afterInput = {});

void Respawn(GameState& s, GameUi& ui);
void ShowStatus(GameState& s, GameUi& ui);
void ResetForLevel(GameState& s, GameUi& ui);    // ResetForLevel plus its gem labels
void WriteGemLabels(GameState& s, GameUi& ui);   // labels 8, 7, 5, 6

// Parts of the ticks, exposed for tests.
void PlayerInput(GameState& s, GameUi& ui);      // F1, swig, steering at a cell
void PlayerStepTick(GameState& s);               // Tamrek's 2-pixel step
void ClockStep(GameState& s, GameUi& ui);        // clock, time-out, clock colour
void CheckPlayer(GameState& s, GameUi& ui);
void RemoveMonster(GameState& s, int16_t index, uint8_t list);  // list 1 trolls, 2 rogues
void MoveTroll(GameState& s, int16_t index);
void MoveRogue(GameState& s, int16_t index);
int16_t PickOpenDirection(int16_t up, int16_t down, int16_t left, int16_t right);
int16_t ChaseRange(int16_t difficulty);  // the trolls' reach in pixels

}  // namespace quarrow
