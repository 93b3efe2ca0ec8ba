// The three player options. All 0 when the program starts; set from the
// settings file and changed on the options screen.
#pragma once
#include <cstdint>

namespace MuSolVar {
inline int16_t MusicOn = 0;     // -1 on, 0 off: governs sound slot 0
inline int16_t SoundOn = 0;     // -1 on, 0 off: governs every other slot
inline int16_t Difficulty = 0;  // 0 "Easy", 1 "Normal", 2 "Hard"
// Kept in a file of their own beside the settings, which other copies of the
// game read too: the loudness of the music and of the effects in percent
// (0..100, in steps of 10), and whether the game window is fullscreen.
inline int16_t MusicVolume = 100;
inline int16_t SoundVolume = 100;
inline bool GameFullscreen = false;
}  // namespace MuSolVar
