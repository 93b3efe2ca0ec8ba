// The checks made on a cave, by levelcheck over the shipped caves and by the
// cave editor while a cave is drawn: whether it can be played through and is
// fair. Each check works on the level data as the game reads it and says in a
// sentence what is wrong, and at which cell when there is one; nothing here
// knows about files but AuditAssets.
#pragma once
#include <string>
#include <vector>

#include "game/LevelFile.h"

namespace quarrow::audit {

struct Cell {
  int C = 0;
  int R = 0;
  bool operator==(const Cell&) const = default;
};

inline constexpr Cell kStartCell{10, 11};
inline constexpr Cell kCornerCells[4] = {{2, 2}, {17, 2}, {2, 17}, {17, 17}};

// One cell costs 16 movement ticks; a clock unit is 20 input ticks of the
// same 20 ms.
inline constexpr double kUnitsPerCell = 16.0 / 20.0;
// "Hard" takes this much off every level time; "Easy" adds kEasyBonus.
inline constexpr int kHardCut = 40;
inline constexpr int kEasyBonus = 100;
// The walk must fit in this share of the "Hard" time, leaving the rest for
// dodging, waiting and wrong turns.
inline constexpr double kHardShare = 0.6;

// A monster closer than this many cells (along rows plus columns) to the
// start could catch Tamrek before he has had a chance to move.
inline constexpr int kNearestMonster = 5;
// A troll that sees the start along a row or column from this close chases
// him at once on "Hard".
inline constexpr int kTrollSightCells = 6;

// One problem: what is wrong, and the cell it is at ({0, 0} when it is not
// at one cell, such as a time that is too short).
struct Fault {
  std::string Text;
  Cell At;
  bool HasCell() const { return At.C != 0; }
};

struct Audit {
  int Gems = 0;  // gem cells, as the game counts them
  int Trolls = 0;
  int Rogues = 0;
  int Ale = 0;
  // The greedy tour, in cells: -1 when some stop of it cannot be reached.
  int TourCells = -1;
  std::vector<Fault> Faults;
};

// Level time on each difficulty, as the game adjusts it.
inline int EasyTime(int t) { return t + kEasyBonus; }
inline int HardTime(int t) { return t - kHardCut; }

// Clock units left over on "Hard" when the tour has taken its share.
double Slack(int levelTime, int tourCells);

// Every check of one level that needs nothing but its data. number is the
// level's place in the game (1..50): the number it must show.
Audit AuditLevel(const quarrow::LevelData& level, int number);

// The files the level asks for in the asset folder: its music in SOMU/, its
// wall tile and background in gfx/.
std::vector<std::string> AuditAssets(const quarrow::LevelData& level, const std::string& assetDir);

// Path length between two cells, walking only where passable; -1 if there is
// no way. plainOnly: walk on floor (value 0) only, never through a secret
// passage.
int PathCells(const quarrow::LevelData& level, Cell from, Cell to, bool plainOnly);

// The walk the time must allow for: from the start to the nearest gem again
// and again until none is left, then to the worst of the four key-gem corners
// and on to the portal in the opposite corner. On plain floor, because a
// player cannot be expected to know the secret passages. -1 if a stop
// cannot be reached.
int TourCells(const quarrow::LevelData& level);

}  // namespace quarrow::audit
