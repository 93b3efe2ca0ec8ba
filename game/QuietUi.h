// A game window that shows nothing and hears nothing: the base of every run
// of the rules without a window (the replay check, the scripted player,
// benchmarks and tests). Each overrides only what it watches.
#pragma once
#include <string>
#include <utility>

#include "game/GameUi.h"

namespace quarrow {

class QuietUi : public GameUi {
 public:
  explicit QuietUi(std::string folder = {}) : folder_(std::move(folder)) {}

  void Hear(Sound) override {}
  void SetInfo(StatusLabel, const std::string&) override {}
  void SetClockRed(bool) override {}
  void SetTimerEnabled(int, bool) override {}
  bool KeyHeld(GameKey) override { return false; }
  void ShowHelp() override {}
  void ShowInitials() override {}
  void ShowLoading() override {}
  void UnloadLoading() override {}
  void DoEvents() override {}
  void ClearArena() override {}
  void DrawArena() override {}
  std::string LevelFolder() override { return folder_; }
  void LoadSounds(const std::string&) override {}
  bool LoadPictures() override { return true; }
  void LevelFailed(const std::string&) override {}

 private:
  std::string folder_;
};

}  // namespace quarrow
