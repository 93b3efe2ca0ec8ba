// Plays a replay without a window, a sound or a pause: the rules on their
// own clock, as fast as the machine goes.
#pragma once
#include <cstdio>
#include <string>

#include "replay/Replay.h"

namespace quarrow::replay {

// Whether the replay can be played by this program on these level files:
// not recorded by a newer version, and every level file it loaded still
// the same. Otherwise says why, in one sentence for the player.
bool CanPlay(const Replay& r, const std::string& levelFolder, std::string& reason);

// Plays the replay through to where the recording ended. A replay that no
// longer ends (the rules changed) is stopped five minutes of play after
// the recorded end. False, with the reason, when a level cannot be built.
bool Check(const Replay& r, const std::string& levelFolder, Result& result, std::string& error);

// quarrow --check-replay FILE: prints the result line and returns 0, or
// prints the reason to err and returns 1.
int CheckReplayCommand(const std::string& path, const std::string& levelFolder, std::FILE* out, std::FILE* err);

}  // namespace quarrow::replay
