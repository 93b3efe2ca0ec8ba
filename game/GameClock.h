// The game's own clock: the four timers of the game window, counted in
// milliseconds of play. The window advances it in steps of 20 ms from one
// timer of the message loop; a replay or a headless check advances it as
// fast as it likes. Whatever the machine does (a stall, the help pause, a
// slow load), the ticks of the four timers come in exactly the same order,
// so that a game is a function of its seed and its keys.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

namespace quarrow {

class GameClock {
 public:
  static constexpr int kStepMs = 20;  // every period is a multiple of it

  class Timer {
   public:
    bool Enabled() const { return enabled_; }
    int Interval() const { return intervalMs_; }
    uint64_t Ticks() const { return ticks_; }  // delivered so far
    // Enabling a timer that already runs keeps its rhythm; enabling a
    // stopped one makes its first tick due one period from now.
    void SetEnabled(bool on);

   private:
    friend class GameClock;
    GameClock* clock_ = nullptr;
    int intervalMs_ = 0;
    bool enabled_ = false;
    int64_t dueMs_ = 0;
    uint64_t ticks_ = 0;
    std::function<void()> tick_;
  };

  GameClock() = default;
  GameClock(const GameClock&) = delete;
  GameClock& operator=(const GameClock&) = delete;

  // Timer n (1..4) with its period and what a tick does.
  void Set(int n, int intervalMs, bool enabled, std::function<void()> tick);
  Timer& operator[](int n) { return timers_[static_cast<size_t>(n - 1)]; }
  const Timer& operator[](int n) const { return timers_[static_cast<size_t>(n - 1)]; }

  // Moves the clock on by ms and delivers every tick that falls due on the
  // way: earliest first, timers due at the same moment in their number's
  // order. A tick that enables a timer makes it due one period after that
  // tick's own moment.
  void Advance(int64_t ms);
  int64_t NowMs() const { return nowMs_; }
  // Switches every timer off, and back on exactly as they were: the same
  // timers running, due at the same moments of the game's clock. For a
  // question of the window's own asked between two ticks, which must leave
  // the order of the ticks as it found it.
  struct Held {
    std::array<bool, 4> enabled{};
    std::array<int64_t, 4> dueMs{};
  };
  Held HoldAll();
  void Resume(const Held& held);
  // Ticks of all four timers delivered so far.
  uint64_t Delivered() const { return delivered_; }
  // Called before each tick with the timer's number; returning false stops
  // the clock there, without that tick (a replay that reached its end).
  std::function<bool(int n)> beforeTick;

 private:
  std::array<Timer, 4> timers_{};
  int64_t nowMs_ = 0;
  uint64_t delivered_ = 0;
};

}  // namespace quarrow
