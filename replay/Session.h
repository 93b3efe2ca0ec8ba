// The two ways a game window can hold a replay. A recorder stands between
// the rules and the window in every game: it passes everything through and
// notes the seed, the level files and the keys each input tick saw. A
// player stands in the same place when a replay is watched or checked: it
// answers the keys from the file and ends the game where the recording
// ended. The rules see a GameUi either way.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/GameUi.h"
#include "replay/Replay.h"

namespace quarrow::replay {

// Passes every call through to the window it wraps; the hooks around the
// ticks and the ends of a game are for the recorder and the player.
class Session : public GameUi {
 public:
  explicit Session(GameUi& inner) : inner_(inner) {}

  // Right before the start of the game (NewGame, level 1) on this state,
  // which BeginGame has made ready: the difficulty it is played at is set.
  virtual void GameStarting(GameState& s) = 0;
  // Before a tick of timer n; false stops the game's clock there.
  virtual bool TickStarting(int n) = 0;
  // The window is closing (close box, leaving): the game is over if it was not yet.
  virtual void WindowClosing() = 0;
  // Input ticks so far.
  uint32_t InputTicks() const { return inputTicks_; }

  void Hear(Sound sound) override { inner_.Hear(sound); }
  void SetInfo(StatusLabel label, const std::string& text) override { inner_.SetInfo(label, text); }
  void SetClockRed(bool red) override { inner_.SetClockRed(red); }
  void SetTimerEnabled(int timer, bool enabled) override { inner_.SetTimerEnabled(timer, enabled); }
  bool KeyHeld(GameKey key) override { return inner_.KeyHeld(key); }
  void ShowInitials() override { inner_.ShowInitials(); }
  void ShowLoading() override { inner_.ShowLoading(); }
  void UnloadLoading() override { inner_.UnloadLoading(); }
  bool Closed() override { return inner_.Closed(); }
  void ClearArena() override { inner_.ClearArena(); }
  // What showing the field does to the state happens whatever the window
  // draws, so that a game with a window and a game without are the same game.
  void DrawArena() override {
    if (state_) SettleShownFrames(*state_);
    inner_.DrawArena();
  }
  std::string LevelFolder() override { return inner_.LevelFolder(); }
  int LastLevel() override { return inner_.LastLevel(); }

  // The calls in which the window may run its message loop (a modal
  // window, pending messages, a message box), and so be closed in the
  // middle of a tick. Each is one message loop of the tick, numbered from 1.
  void ShowHelp() override {
    MessageLoop([this] { inner_.ShowHelp(); });
  }
  void DoEvents() override {
    MessageLoop([this] { inner_.DoEvents(); });
  }
  void LoadSounds(const std::string& musicFile) override {
    MessageLoop([&] { inner_.LoadSounds(musicFile); });
  }
  bool LoadPictures() override {
    bool ok = false;
    if (!MessageLoop([&] { ok = inner_.LoadPictures(); })) return false;
    return ok;
  }
  void LevelFailed(const std::string& message) override {
    MessageLoop([&] { inner_.LevelFailed(message); });
  }

 protected:
  // Runs one message loop of the current tick (or of the game's start);
  // false when the game ended there instead.
  virtual bool MessageLoop(const std::function<void()>& run) {
    ++loops_;
    if (run) run();
    return true;
  }

 protected:
  GameUi& inner_;
  GameState* state_ = nullptr;
  uint32_t inputTicks_ = 0;
  uint64_t delivered_ = 0;
  uint16_t loops_ = 0;  // message loops run in the current tick, or at the start
};

class Recorder : public Session {
 public:
  // kept receives the replay once the game has ended, before the initials
  // prompt (so that a saved score can name it); a game whose first level
  // could not be built, or that ended before its first input tick, is not kept.
  Recorder(GameUi& inner, uint64_t seed, std::function<void(const Replay&)> kept);

  void GameStarting(GameState& s) override;
  bool TickStarting(int n) override;
  void WindowClosing() override { Finish(Ending::Closed); }
  bool KeyHeld(GameKey key) override;
  void ShowInitials() override;
  std::string LevelFolder() override;
  void LevelFailed(const std::string& message) override;

  bool Finished() const { return finished_; }
  const Replay& Recording() const { return replay_; }
  // The game is one of the player's cave pack of that many caves.
  void NamePack(const std::string& pack, int16_t caves) {
    replay_.pack = pack;
    replay_.packCaves = caves;
  }

 protected:
  bool MessageLoop(const std::function<void()>& run) override;

 private:
  void Finish(Ending how);

  Replay replay_;
  std::function<void(const Replay&)> kept_;
  uint8_t keys_ = 0;      // the keys as the current input tick has seen them
  uint8_t asked_ = 0;     // the keys asked about in the current input tick
  bool started_ = false;
  bool finished_ = false;
  bool failed_ = false;
  int inLoop_ = 0;  // inside one of the current tick's message loops
};

class Player : public Session {
 public:
  // ended is called when the recorded game has ended (the window closes
  // there: no initials prompt); the result is where the game stands then.
  Player(GameUi& inner, Replay replay, std::function<void(const Result&)> ended);

  // Starts the game from the replay's own: what it carried, its difficulty.
  void GameStarting(GameState& s) override;
  bool TickStarting(int n) override;
  void WindowClosing() override {}
  bool KeyHeld(GameKey key) override;
  // The window the recording was closed in goes at the same place of the game.
  bool Closed() override { return ended_ || inner_.Closed(); }
  // The pause took no time of the game's clock: the help is not shown.
  void ShowHelp() override { MessageLoop({}); }
  void ShowInitials() override;

  bool Ended() const { return ended_; }
  const Result& Outcome() const { return outcome_; }
  const Replay& Playing() const { return replay_; }

 protected:
  // The recorded close, when it came in this loop, ends the game here.
  bool MessageLoop(const std::function<void()>& run) override;

 private:
  void End();

  Replay replay_;
  std::function<void(const Result&)> onEnd_;
  size_t next_ = 0;  // the next key change
  uint8_t keys_ = 0;
  bool ended_ = false;
  Result outcome_;
};

// The bit of a key.
uint8_t BitOf(GameKey key);

}  // namespace quarrow::replay
