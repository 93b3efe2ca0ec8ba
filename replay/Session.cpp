// The recorder and the player that stand between the rules and the game window.
#include "replay/Session.h"

#include "game/LevelFile.h"

namespace quarrow::replay {

namespace {
constexpr size_t kMaxLevelBytes = 1u << 20;
}

uint8_t BitOf(GameKey key) {
  switch (key) {
    case GameKey::F1: return kF1;
    case GameKey::Space: return kSpace;
    case GameKey::Up: return kUp;
    case GameKey::Down: return kDown;
    case GameKey::Left: return kLeft;
    case GameKey::Right: return kRight;
  }
  return 0;
}

// ---- recording -------------------------------------------------------------

Recorder::Recorder(GameUi& inner, uint64_t seed, std::function<void(const Replay&)> kept)
    : Session(inner), kept_(std::move(kept)) {
  replay_.seed = seed;
}

void Recorder::GameStarting(GameState& s) {
  state_ = &s;
  started_ = true;
  loops_ = 0;
  replay_.program = ProgramVersion();
  replay_.difficulty = s.Difficulty;
  replay_.carried = CarriedFrom(s);
  SeedRandom(replay_.seed);
}

bool Recorder::TickStarting(int n) {
  if (finished_) return true;
  ++delivered_;
  loops_ = 0;
  if (n == 3) {
    ++inputTicks_;
    asked_ = 0;
  }
  return true;
}

bool Recorder::KeyHeld(GameKey key) {
  const uint8_t bit = BitOf(key);
  // A key asked twice in one tick gives the first answer again: a tap is
  // counted once, and the record holds one set of keys a tick.
  if (asked_ & bit) return (keys_ & bit) != 0;
  asked_ |= bit;
  const bool held = inner_.KeyHeld(key);
  const uint8_t keys = held ? (keys_ | bit) : (keys_ & ~bit);
  if (keys != keys_ && !finished_ && inputTicks_ > 0) {
    // The tick being recorded is the one that has started: number inputTicks_ - 1.
    const uint32_t tick = inputTicks_ - 1;
    // Each key is asked once a tick, so a second change in the same tick
    // (another key) can only add to the first.
    auto& changes = replay_.keys;
    if (!changes.empty() && changes.back().tick == tick) changes.back().keys = keys;
    else changes.push_back({tick, keys});
  }
  keys_ = keys;
  return held;
}

std::string Recorder::LevelFolder() {
  std::string folder = inner_.LevelFolder();
  // The level about to be read is the next one the game has not noted yet.
  if (state_ && !finished_) {
    const int16_t index = state_->LevelIndex;
    if (index >= 1 && index <= kLastLevel && index == static_cast<int16_t>(replay_.levels.size() + 1)) {
      std::string bytes, error;
      if (ReadSmallFile(folder + "/" + LevelFileName(index) + ".lvl", kMaxLevelBytes, bytes, error))
        replay_.levels.push_back({index, ContentHash(bytes)});
      else
        failed_ = true;  // the game cannot be replayed: the level reader will say why
    }
  }
  return folder;
}

void Recorder::LevelFailed(const std::string& message) {
  failed_ = true;
  Session::LevelFailed(message);
}

bool Recorder::MessageLoop(const std::function<void()>& run) {
  // A close in here comes in the middle of the tick: the replay says in
  // which of its loops, so that the player stops the game at the same place.
  ++loops_;
  ++inLoop_;
  run();
  --inLoop_;
  return true;
}

void Recorder::ShowInitials() {
  if (state_) Finish(state_->GameWon == kTrue ? Ending::Won : Ending::Over);
  inner_.ShowInitials();
}

void Recorder::Finish(Ending how) {
  if (finished_ || !started_ || !state_) return;
  finished_ = true;
  replay_.ending = how;
  replay_.delivered = delivered_;
  replay_.closedIn = how == Ending::Closed && inLoop_ > 0 ? loops_ : 0;
  replay_.result = ResultOf(*state_, inputTicks_);
  // A game that never reached its first input tick (its window could not be
  // set up: a picture missing) was never played: there is nothing to watch.
  if (failed_ || replay_.levels.empty() || inputTicks_ == 0) return;
  if (kept_) kept_(replay_);
}

// ---- playing back ----------------------------------------------------------

Player::Player(GameUi& inner, Replay replay, std::function<void(const Result&)> ended)
    : Session(inner), replay_(std::move(replay)), onEnd_(std::move(ended)) {}

void Player::GameStarting(GameState& s) {
  state_ = &s;
  loops_ = 0;
  StartFrom(replay_.carried, s);
  s.Difficulty = replay_.difficulty;
  SeedRandom(replay_.seed);
}

bool Player::MessageLoop(const std::function<void()>& run) {
  if (ended_) return false;
  ++loops_;
  if (replay_.ending == Ending::Closed && replay_.closedIn == loops_ && delivered_ == replay_.delivered) {
    End();  // the player closed the window in here
    return false;
  }
  if (run) run();
  return true;
}

bool Player::TickStarting(int n) {
  if (ended_) return false;
  if (replay_.ending == Ending::Closed && delivered_ >= replay_.delivered) {
    End();  // the player closed the window here
    return false;
  }
  ++delivered_;
  loops_ = 0;
  if (n == 3) {
    const uint32_t tick = inputTicks_++;
    while (next_ < replay_.keys.size() && replay_.keys[next_].tick <= tick) keys_ = replay_.keys[next_++].keys;
  }
  return true;
}

bool Player::KeyHeld(GameKey key) { return !ended_ && (keys_ & BitOf(key)) != 0; }

void Player::ShowInitials() { End(); }

void Player::End() {
  if (ended_) return;
  ended_ = true;
  if (state_) outcome_ = ResultOf(*state_, inputTicks_);
  if (onEnd_) onEnd_(outcome_);
}

}  // namespace quarrow::replay
