// The message loop's sleep without a screen: one sleep to the deadline, not
// many short steps; never an end before its time; a stop signal ends it
// whichever thread the signal reaches. (On a real X server: e2e/probe.sh with waitprobe.)
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/Basics.h"
#include "platform/system/Clock.h"
#include "platform/system/Events.h"
#include "platform/system/Wait.h"

namespace {

class LoopSleep : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseHeadlessDrivers();
    std::string error;
    ASSERT_TRUE(plat::Init(&error)) << error;
    Drain();
  }
  // What earlier windows of the test program left in the queue.
  void Drain() {
    plat::Event e;
    while (source.Poll(e)) {
    }
  }
  plat::SystemClock clock;
  plat::SdlEventSource source{clock};
};

TEST_F(LoopSleep, RestIsOneSleepToTheDeadline) {
  const plat::WaitCounts before = plat::CountedWaits();
  const int64_t deadline = clock.NowUs() + 300000;
  source.Wait(deadline);
  EXPECT_GE(clock.NowUs(), deadline);
  // A loop of 5 ms steps took sixty.
  EXPECT_LE(plat::CountedWaits().sleeps - before.sleeps, 2u);
}

TEST_F(LoopSleep, StopSignalFromAnyThreadEndsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a process of its own: the signal is for good. Without its pipe the
  // sleep would last until the look for pads, and the second the program
  // gives itself to end would run out first (status 143).
  EXPECT_EXIT(
      {
        std::thread sender([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          ::kill(::getpid(), SIGTERM);
        });
        source.Wait(plat::kNever);
        ::alarm(0);
        const bool stopped = plat::StopRequested();
        sender.join();
        std::_Exit(stopped ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
