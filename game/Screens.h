// The one meeting point of the game window and the front end: the screens the
// game opens (help, the "Loading..." window, the initials prompt) and the menu
// it returns to. The front end installs them at start-up; until then the
// game falls back on plain stand-ins.
#pragma once
#include <functional>
#include <string>

#include "Replay.h"

namespace quarrow {

struct ScreenHooks {
  std::function<void()> showHelp;       // modal: returns when help closes
  std::function<void()> showInitials;   // modal: the game window is gone when it returns
  std::function<void()> showLoading;    // modeless, above other windows
  std::function<void()> unloadLoading;
  std::function<void()> showMainMenu;   // modeless, loaded afresh
  // "Leave this game?" (Esc in play), modal: true when the player leaves.
  std::function<bool()> askLeave;
  // Whether the game window opens fullscreen, and word that it went
  // fullscreen or came back (Alt+Enter), so that the next one opens the same.
  std::function<bool()> wantsFullscreen;
  std::function<void(bool)> fullscreenChanged;
  // Every game ends with its replay handed over here, before the initials
  // prompt: the front end saves it beside the high scores.
  std::function<void(const replay::Replay&)> keepReplay;
  // A watched replay reached the end of its recording; the result is where
  // the game stands now (the recorded one is in the replay).
  std::function<void(const replay::Replay& watched, const replay::Result& now)> replayEnded;
};

ScreenHooks& Screens();

// Loads and shows the game window (modeless): a new game at level 1.
void ShowGameWindow();
// Plays a recorded game in the game window, modally: returns when it has
// ended or the player stopped it. The caves are those of levelFolder (the
// shipped ones, or the pack the replay names); the caves chosen for play
// are the same again afterwards.
void WatchReplay(replay::Replay r, const std::string& levelFolder);

}  // namespace quarrow
