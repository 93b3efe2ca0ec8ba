// The window in which a game is played: the play field, the side panel with
// its status labels, and the four timers that drive every rule.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/GameClock.h"
#include "game/GameUi.h"
#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "replay/Replay.h"
#include "play/KeyBindings.h"

namespace quarrow::replay {
class Session;
}

namespace quarrow {

class frmGame : public plat::Form, public GameUi {
 public:
  // A new game, recorded.
  frmGame();
  // A recorded game watched again: the keys come from the replay, and the
  // window closes where the recording ended, without the initials prompt.
  explicit frmGame(replay::Replay watch);
  ~frmGame() override;

  plat::PictureBox& Arena() { return *arena_; }
  plat::PictureBox& Picture2() { return *panel_; }
  plat::Label& lblInfo(int i) { return *info_[static_cast<size_t>(i)]; }
  // The four timers run on the game's own clock, which one timer of the
  // message loop moves on every 20 ms (faster while a replay is watched fast).
  GameClock::Timer& HiResTimer(int n) { return clock_[n]; }
  plat::Timer& Pacer() { return *pacer_; }
  // Stops or restarts the game's clock as a whole. A pause that the rules do
  // not make (a question of the window's own) holds the clock this way rather
  // than switching the four timers, so that the order of their ticks, and
  // with it the game's replay, stays what it was.
  void HoldClock(bool held) { pacer_->SetEnabled(!held); }
  bool Watching() const { return watching_; }
  // Where the seed of a new game comes from: the machine's entropy, unless
  // a test sets a sequence of its own (so that a random game replays).
  static std::function<uint64_t()> seedSource;
  int Speed() const { return speed_; }  // 1, 2 or 4 while watching
  void SetSpeed(int speed);

  // GameUi
  void Hear(Sound sound) override;
  void SetInfo(StatusLabel label, const std::string& text) override;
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
  void OnKeyDown(plat::Key k) override;
  // The pad's button the player chose for fullscreen.
  bool OnPadButton(plat::Key pad) override;

 private:
  explicit frmGame(std::optional<replay::Replay> watch);
  void Fail(const std::string& message);
  // Esc in play: asks whether to leave, with the game stopped meanwhile.
  // True when the game window is gone.
  bool AskLeave();
  // Whether the player's key or pad button for the action is held (or was
  // tapped since the last input tick).
  bool ActionHeld(PlayAction a) const;
  void ShowCaption();
  // The two lines under the gems: what the keys do here and now.
  void ShowHints();

  plat::PictureBox* arena_ = nullptr;
  plat::PictureBox* panel_ = nullptr;
  std::array<plat::Label*, 10> info_{};
  std::array<plat::Label*, 2> hints_{};  // Label2(0), Label2(1)
  plat::ImageList ImageList1;
  GameClock clock_;
  std::unique_ptr<plat::Timer> pacer_;
  std::unique_ptr<replay::Session> session_;  // the rules reach the window through it
  bool watching_ = false;
  int speed_ = 1;
  plat::KeyReader keys_{*this};
};

}  // namespace quarrow
