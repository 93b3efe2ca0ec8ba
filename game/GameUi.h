// What the rules of play need from the window around them. The game window
// implements it over the real forms, display and audio; tests use a fake that
// records what the rules asked for.
#pragma once
#include <cstdint>
#include <string>

#include "game/Sounds.h"

namespace quarrow {

enum class GameKey { F1, Space, Up, Down, Left, Right };

// The status labels of the side panel, lblInfo(0) to lblInfo(9).
enum class StatusLabel : int {
  Cave = 0,       // the cave's title and number
  Score = 1,
  Time = 2,       // the level clock
  Swig = 3,       // what is left of the running swig
  Lives = 4,
  Amethysts = 5,  // the gems carried, kind by kind
  Diamonds = 6,
  Emeralds = 7,
  Rubies = 8,
  Ale = 9,        // the mugs carried
};

class GameUi {
 public:
  virtual ~GameUi() = default;

  virtual void Hear(Sound sound) = 0;                        // the audio manager's Hear
  virtual void SetInfo(StatusLabel label, const std::string& text) = 0;  // caption of lblInfo(label)
  virtual void SetClockRed(bool red) = 0;                    // colour of lblInfo(2)
  virtual void SetTimerEnabled(int timer, bool enabled) = 0;  // HiResTimer1..HiResTimer4
  virtual bool KeyHeld(GameKey key) = 0;                     // held at this moment

  virtual void ShowHelp() = 0;      // modal; returns when help closes
  virtual void ShowInitials() = 0;  // modal; the game window is gone when it returns
  virtual void ShowLoading() = 0;   // the "Loading..." window, modeless
  virtual void UnloadLoading() = 0;
  virtual void DoEvents() = 0;  // let pending window messages run once
  // Whether the window was closed, by a message run in a nested loop or in
  // DoEvents: the handler that ran it stops there.
  virtual bool Closed() { return false; }
  virtual void ClearArena() = 0;
  virtual void DrawArena() = 0;

  // Level loading: the folder of the level files, the level's sound set, and
  // its pictures (cave style and every sprite). LoadPictures returns false
  // after it has told the player which picture is missing.
  virtual std::string LevelFolder() = 0;
  virtual void LoadSounds(const std::string& musicFile) = 0;
  virtual bool LoadPictures() = 0;
  // A level could not be built: tell the player and close the game window.
  virtual void LevelFailed(const std::string& message) = 0;
  // The number of the cave whose portal wins the game: the last of the
  // caves played (50 shipped; a cave pack may hold fewer).
  virtual int LastLevel() { return 50; }
};

}  // namespace quarrow
