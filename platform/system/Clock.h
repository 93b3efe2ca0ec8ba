// Time for the message loop: the performance counter in the game, a manual
// clock in tests. Microseconds throughout.
#pragma once
#include <cstdint>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowUs() = 0;
};

class SystemClock : public Clock {
 public:
  SystemClock();
  int64_t NowUs() override;

 private:
  uint64_t start_;
  uint64_t freq_;
};

class ManualClock : public Clock {
 public:
  int64_t NowUs() override { return now_; }
  void Set(int64_t us) {
    if (us > now_) now_ = us;
  }
  void Advance(int64_t us) { now_ += us; }

 private:
  int64_t now_ = 0;
};

}  // namespace plat
