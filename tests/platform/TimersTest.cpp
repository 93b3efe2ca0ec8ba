// The message loop's timers under the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "tests/support/Headless.h"

using namespace plat;

namespace {

// A form with three repeating timers: a every 100 ms, b and c every 20 ms. Each logs its letter
// and the app's clock in milliseconds when it fires, as in "b@20".
class TimerForm : public Form {
 public:
  // Each callback holds the log by reference, so the vector must outlive the form; every test
  // keeps it on its own stack.
  explicit TimerForm(std::vector<std::string>& log)
      : Form("frmTimers", 100, 100),
        a(this, 100, true, [&log, this] { log.push_back("a@" + std::to_string(App::Get().NowMs())); }),
        b(this, 20, true, [&log, this] { log.push_back("b@" + std::to_string(App::Get().NowMs())); }),
        c(this, 20, true, [&log, this] { log.push_back("c@" + std::to_string(App::Get().NowMs())); }) {}
  Timer a, b, c;
};

class TimerTest : public testing_support::HeadlessTest {};

// At 100 ms all three are due at once and fire in the order they were built (a, b, c), not by
// period.
TEST_F(TimerTest, TicksKeepPeriodsAndCreationOrder) {
  std::vector<std::string> log;
  auto& f = app().Load<TimerForm>(log);
  f.Show();
  app().RunFor(100);
  const std::vector<std::string> expected = {"b@20", "c@20", "b@40", "c@40", "b@60", "c@60",
                                             "b@80", "c@80", "a@100", "b@100", "c@100"};
  EXPECT_EQ(log, expected);
}

TEST_F(TimerTest, EnablingARunningTimerKeepsItsRhythm) {
  std::vector<std::string> log;
  auto& f = app().Load<TimerForm>(log);
  f.a.SetEnabled(false);
  f.c.SetEnabled(false);
  f.Show();
  // The manual clock counts microseconds, so 15000 puts it at 15 ms, before b's first tick at 20.
  clock.Advance(15000);  // 15 ms in
  f.b.SetEnabled(true);  // already running: nothing changes
  // This runs to 40 ms, so b fires at 20 and 40, keeping the rhythm set when the form was shown.
  app().RunFor(25);
  EXPECT_EQ(log, (std::vector<std::string>{"b@20", "b@40"}));
}

TEST_F(TimerTest, ReEnablingStartsAFreshPeriod) {
  std::vector<std::string> log;
  auto& f = app().Load<TimerForm>(log);
  f.a.SetEnabled(false);
  f.c.SetEnabled(false);
  f.Show();
  app().RunFor(25);
  f.b.SetEnabled(false);
  f.b.SetEnabled(true);  // at 25 ms: next tick at 45
  // The second run ends at 50 ms, so it holds only the tick at 45.
  app().RunFor(25);
  EXPECT_EQ(log, (std::vector<std::string>{"b@20", "b@45"}));
}

TEST_F(TimerTest, AStallDoesNotFireABurstOfStaleTicks) {
  std::vector<std::string> log;
  auto& f = app().Load<TimerForm>(log);
  f.a.SetEnabled(false);
  f.c.SetEnabled(false);
  f.Show();
  app().RunFor(20);
  ASSERT_EQ(log.size(), 1u);
  clock.Advance(1000000);  // a one-second stall
  app().RunFor(10);
  // One late tick, then the rhythm resumes from now rather than catching up 50 ticks.
  EXPECT_LE(log.size(), 3u);
  app().RunFor(100);
  EXPECT_LE(log.size(), 9u);
  // Fifty stale ticks would break both bounds.
  EXPECT_GE(log.size(), 6u);
}

// The first tick opens a modal form whose own loop keeps the clock going past further due ticks of
// t. depth counts how many tick callbacks run at once, so a nested tick would show as 2.
TEST_F(TimerTest, TicksNeverOverlapEvenWhenATickRunsAModalLoop) {
  int depth = 0, maxDepth = 0, ticks = 0;
  struct ModalForm : Form {
    ModalForm() : Form("frmModal", 50, 50) {}
  };
  struct Host : Form {
    Host(int& depth, int& maxDepth, int& ticks)
        : Form("frmHost", 50, 50), t(this, 20, true, [&, this] {
            ++depth;
            ++ticks;
            maxDepth = std::max(maxDepth, depth);
            if (ticks == 1) {
              auto& m = App::Get().Load<ModalForm>();
              m.ShowModal();  // closed by the script below
            }
            --depth;
          }) {}
    Timer t;
  };
  auto& host = app().Load<Host>(depth, maxDepth, ticks);
  host.Show();
  // Closing the modal at 200 ms lets the first tick return, so later ticks run.
  script.Close(200, "frmModal");
  app().RunFor(300);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_GT(ticks, 5);
}

// After Unload, its timers stay silent and the app no longer finds the form by name.
TEST_F(TimerTest, TimersOfAnUnloadedFormStop) {
  std::vector<std::string> log;
  auto& f = app().Load<TimerForm>(log);
  f.Show();
  app().RunFor(20);
  const size_t before = log.size();
  f.Unload();
  app().RunFor(100);
  EXPECT_EQ(log.size(), before);
  EXPECT_EQ(app().Find("frmTimers"), nullptr);
}

}  // namespace
