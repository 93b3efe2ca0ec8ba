// Plays a replay without a window, a sound or a pause: the rules on their
// own clock, as fast as the machine goes.
#pragma once
#include <cstdio>
#include <string>

#include "replay/Replay.h"

namespace quarrow::replay {

// Where the caves of a replay are: the shipped caves' folder, or the folder
// of the pack it names in the players' caves folder.
std::string LevelFolderOf(const Replay& r, const std::string& shippedFolder, const std::string& cavesRoot);

// Whether the replay can be played by this program on these level files:
// not recorded by a newer version, and every level file it loaded still
// the same. Otherwise says why for the player; for a pack, which of its
// caves the replay needs.
bool CanPlay(const Replay& r, const std::string& levelFolder, std::string& reason);

// Plays the replay through to where the recording ended, on the caves of
// levelFolder, the portal of cave lastLevel winning the game (the shipped
// caves: 50). A replay that no longer ends (the rules changed) is stopped
// five minutes of play after the recorded end. False, with the reason, when
// a level cannot be built.
bool Check(const Replay& r, const std::string& levelFolder, Result& result, std::string& error,
           int lastLevel = kLastLevel);

// The exit statuses of quarrow --check-replay FILE besides 0 (the game
// replays to the end it was recorded at).
inline constexpr int kCheckUnplayable = 1;  // damaged, newer, or its level files changed
inline constexpr int kCheckMismatch = 3;    // played through, but to another end

// quarrow --check-replay FILE: prints the result line of the replayed game.
// Returns 0 when it is the one the file recorded; kCheckMismatch, with the
// recorded and the replayed line on err, when it is not; kCheckUnplayable,
// with the reason on err, when the replay cannot be played at all. A replay
// of a cave pack is played on that pack of the players' caves folder.
int CheckReplayCommand(const std::string& path, const std::string& shippedFolder, const std::string& cavesRoot,
                       std::FILE* out, std::FILE* err);

}  // namespace quarrow::replay
