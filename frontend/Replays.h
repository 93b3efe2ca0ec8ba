// The replays the player keeps: every finished game in replays/ beside the
// high-score file, named by the date and time it ended, its score and its
// level; the newest 50 and the best 20 by score stay, older ones go. A side
// file in the same folder links saved high scores to their replay, so that
// 1.sco keeps its format.
#pragma once
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/HighScores.h"
#include "replay/Replay.h"

namespace frontend {

inline constexpr size_t kKeepNewest = 50;
inline constexpr size_t kKeepBest = 20;

std::string ReplayFolder();

// The name a replay gets: 2025-01-31_14-03-22_1230_L9.replay, with _2, _3 ...
// added when that name is taken. Only names of this form are ever read,
// linked or removed in the folder.
std::string ReplayName(int32_t score, int16_t level, std::time_t when, int suffix = 1);
bool IsReplayName(std::string_view name);
// What the program saves in the replay folder: the replays and the file of links.
bool IsReplayFolderName(std::string_view name);

// Writes the replay (atomically), then removes what the rule above does not
// keep. Returns the file name, or empty with *error set.
std::string SaveReplay(const quarrow::replay::Replay& r, std::time_t when, std::string* error);

// The replay of the game that ended last, until a score is saved with it.
std::string& LastReplay();

// Remembers that the record-th record (from 1) of the high-score file was
// saved with this replay.
bool LinkReplay(size_t record, int32_t score, const std::string& file, std::string* error);
// For every record, the name of its replay file, or empty when it has none
// (never linked, or removed since).
std::vector<std::string> LinkedReplays(const std::vector<HighScoreRecord>& records);

}  // namespace frontend
