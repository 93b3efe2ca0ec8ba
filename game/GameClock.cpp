// The game's own clock: the four timers of the game window, counted in milliseconds of play.
#include "game/GameClock.h"

namespace quarrow {

void GameClock::Timer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Counted from nowMs_, which is the moment of the tick under way when this is called from inside
  // one.
  if (on && clock_) dueMs_ = clock_->nowMs_ + intervalMs_;
}

void GameClock::Set(int n, int intervalMs, bool enabled, std::function<void()> tick) {
  Timer& t = (*this)[n];
  t.clock_ = this;
  // At least 1 ms, so Advance cannot keep delivering the same timer at one moment.
  t.intervalMs_ = intervalMs < 1 ? 1 : intervalMs;
  t.enabled_ = enabled;
  t.dueMs_ = nowMs_ + t.intervalMs_;
  t.tick_ = std::move(tick);
}

GameClock::Held GameClock::HoldAll() {
  Held h;
  for (size_t i = 0; i < timers_.size(); ++i) {
    h.enabled[i] = timers_[i].enabled_;
    h.dueMs[i] = timers_[i].dueMs_;
    timers_[i].enabled_ = false;
  }
  return h;
}

void GameClock::Resume(const Held& held) {
  for (size_t i = 0; i < timers_.size(); ++i) {
    timers_[i].enabled_ = held.enabled[i];
    timers_[i].dueMs_ = held.dueMs[i];
  }
}

void GameClock::Advance(int64_t ms) {
  const int64_t until = nowMs_ + ms;
  for (;;) {
    Timer* next = nullptr;
    for (Timer& t : timers_)
      if (t.enabled_ && t.dueMs_ <= until && (!next || t.dueMs_ < next->dueMs_)) next = &t;
    if (!next) break;
    const int n = static_cast<int>(next - timers_.data()) + 1;
    if (beforeTick && !beforeTick(n)) {
      return;  // the clock stands where the last tick left it
    }
    // This is set before the tick runs, so a timer enabled inside it counts from this tick's
    // moment: period 60 at 40 makes it due at 100.
    nowMs_ = next->dueMs_;
    next->dueMs_ += next->intervalMs_;
    ++next->ticks_;
    ++delivered_;
    if (next->tick_) next->tick_();
  }
  nowMs_ = until;
}

}  // namespace quarrow
