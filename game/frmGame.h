// The window in which a game is played: the play field, the side panel with
// its status labels, and the four timers that drive every rule.
#pragma once
#include <array>
#include <string>

#include "App.h"
#include "Controls.h"
#include "Form.h"
#include "GameUi.h"
#include "Timer.h"

namespace quarrow {

class frmGame : public plat::Form, public GameUi {
 public:
  frmGame();

  plat::PictureBox& Arena() { return *arena_; }
  plat::PictureBox& Picture2() { return *panel_; }
  plat::Label& lblInfo(int i) { return *info_[static_cast<size_t>(i)]; }
  plat::Timer& HiResTimer(int n) { return *timers_[static_cast<size_t>(n - 1)]; }

  // GameUi
  void Hear(int16_t slot) override;
  void SetInfo(int index, const std::string& text) override;
  void SetClockRed(bool red) override;
  void SetTimerEnabled(int timer, bool enabled) override;
  bool KeyHeld(GameKey key) override;
  void ShowHelp() override;
  void ShowInitials() override;
  void ShowLoading() override;
  void UnloadLoading() override;
  void DoEvents() override;
  bool Closed() override;
  void ClearArena() override;
  void DrawArena() override;
  std::string LevelFolder() override;
  void LoadSounds(const std::string& musicFile) override;
  bool LoadPictures() override;
  void LevelFailed(const std::string& message) override;
  int LastLevel() override;

 protected:
  void OnLoad() override;
  void OnUnload() override;
  void OnActivate() override;
  void OnFullscreenChange(bool on) override;

 private:
  void Fail(const std::string& message);
  // Esc in play: asks whether to leave, with the game stopped meanwhile.
  // True when the game window is gone.
  bool AskLeave();

  plat::PictureBox* arena_ = nullptr;
  plat::PictureBox* panel_ = nullptr;
  std::array<plat::Label*, 10> info_{};
  plat::ImageList ImageList1;
  std::array<std::unique_ptr<plat::Timer>, 4> timers_;
  plat::KeyReader keys_{*this};
};

}  // namespace quarrow
