// A periodic timer on the message loop's clock. Ticks are delivered one at a
// time on the loop's thread and never overlap. A timer keeps its rhythm: the
// next tick is due one interval after the last due time, and enabling a timer
// that already runs changes nothing.
#pragma once
#include <cstdint>
#include <functional>

namespace plat {

class Form;

class Timer {
 public:
  Timer(Form* owner, int intervalMs, bool enabled, std::function<void()> tick);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  void SetInterval(int ms);
  int Interval() const { return intervalMs_; }
  // Counts the ticks delivered, for tests and measurements.
  uint64_t Ticks() const { return ticks_; }

 private:
  friend class App;
  Form* owner_;
  int intervalMs_;
  bool enabled_;
  std::function<void()> tick_;
  int64_t dueUs_ = 0;
  bool running_ = false;
  uint64_t order_ = 0;
  uint64_t ticks_ = 0;
};

}  // namespace plat
