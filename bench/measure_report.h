// The measuring program's report: every figure beside its floor.
#pragma once

namespace measure {
// Runs the game's and the floors' measurements ROUNDS times, each in a
// process of its own started from `self`, and prints medians and ratios.
int Report(const char* self, int rounds, int seconds);
// Only the start to the first window, the game's and the peer's, RUNS times.
int StartTimes(const char* self, int runs);
}  // namespace measure
