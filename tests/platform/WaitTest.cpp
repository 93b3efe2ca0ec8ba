// The message loop's sleep without a screen: one sleep to the deadline, not
// many short steps; never an end before its time; a stop signal ends it
// whichever thread the signal reaches. (On a real X server: e2e/probe.sh with waitprobe.)
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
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

// After a stop signal the program is ended anyway when it is stuck, and only
// then: the watch counts the main thread's own time, not the wall's, so a
// program that merely gets no processor for a while (a loaded machine; here
// it is stopped outright for two seconds) still ends as asked, its files
// saved. A loop that spins, or waits on what never comes, is ended.
TEST_F(LoopSleep, AStarvedProgramEndsAsAskedAStuckOneIsEnded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::raise(SIGTERM);
        const pid_t self = ::getpid();
        const pid_t helper = ::fork();
        if (helper == 0) {
          ::kill(self, SIGSTOP);
          ::usleep(2000000);
          ::kill(self, SIGCONT);
          ::_exit(0);
        }
        // A little work, as the end of the program does (the stop comes
        // in the middle of it), then the end.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2300);
        while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::_Exit(plat::StopRequested() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  // Waiting on nothing: ended a second or so after the signal.
  EXPECT_EXIT(
      {
        std::raise(SIGTERM);
        for (int i = 0; i < 1000; ++i) ::pause();  // each signal ends one; nothing else comes
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  // Spinning: ended after a second of its own time.
  EXPECT_EXIT(
      {
        std::raise(SIGTERM);
        volatile uint64_t n = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) n = n + 1;
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
}

}  // namespace
