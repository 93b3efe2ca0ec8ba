// The message loop's sleep between two turns: until the next timer is due or
// something arrives for the loop to read, whichever comes first, and not a
// wake-up more. Used by SdlEventSource::Wait.
#pragma once
#include <cstdint>

namespace plat {

// The read end of a pipe that a stop signal (SIGTERM, SIGINT) writes to, so
// that it ends a sleep whichever thread the signal was delivered to; -1 when
// the pipe could not be made.
int StopSignalFd();

// What the waits of this process did, for measurements and tests: how many
// times the loop went to sleep, and how many of those sleeps ended before
// their time because something arrived (the window system, a pad, a signal).
struct WaitCounts {
  uint64_t sleeps = 0;
  uint64_t woken = 0;
};
WaitCounts CountedWaits();

// Sleeps at most us microseconds, less when the window system, a game pad or
// a stop signal has something to say. True when something did.
bool SleepUntilInput(int64_t us);

// The longest sleep without a look at SDL's pads: SDL notices a pad plugged
// in or pulled out only when its events are pumped.
inline constexpr int64_t kHotPlugLookUs = 1000000;

}  // namespace plat
