// Figures of a program at rest, of its start and of its memory over many
// games (see measure_quiet.cpp and measure_rest.cpp).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace measure {

// A process while nobody touches it: CPU in percent of a core and wake-ups
// (the times a thread went to sleep) a second, of the whole process and of
// the thread that runs the message loop.
struct Quiet {
  double cpuPercent = 0, mainCpuPercent = 0;
  double wakeups = 0, mainWakeups = 0;
  int threads = 0;
};
void PrintQuiet(const char* what, const char* key, const Quiet& q);
// Runs `run` (a message loop) while a thread of the process measures it over
// `seconds` after `settle`; then SDL's quit event ends the loop.
Quiet MeasureWhileRunning(double settle, double seconds, const std::function<void()>& run);

// The floor: a window on the screen and a loop that only sleeps.
int FloorIdle(int seconds);
// The floor of any program with sound: a device open, playing silence.
int FloorAudio(int seconds);
// The floor of rest with music on: the same device playing the same tune.
int FloorMusic(int seconds, const std::string& tune);
// The game's side: the main menu, and the help pause of a game, at rest.
int IdleMenu(int seconds);
int IdlePause(int seconds);
// Memory after each of `games` games started from the menu and left, at the
// scale the environment's MEASURE_SCALE asks for (1 when unset).
int Games(int games);

// Milliseconds from the start of a program to its first window on the X
// screen (-1 when none came); the program is then ended.
double ColdStartMs(const std::vector<std::string>& argv, const std::string& folder);
// A program's peak memory (VmHWM, MB) after it ran `seconds`; then it is ended.
double PeerMemoryMb(const std::vector<std::string>& argv, double seconds);

}  // namespace measure
