// The checks of a cave: can it be played through, is it fair, is there time, are its files there.
#include "game/audit/LevelAudit.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <limits>

namespace quarrow::audit {

namespace {

using quarrow::kCols;
using quarrow::kRows;
using quarrow::LevelData;

using DistanceMap = std::array<std::array<int, kCols + 1>, kRows + 1>;  // [row][column], -1 unreached

// Cells are named in the same words the fault texts use elsewhere, column first, then row.
std::string Where(Cell cell) {
  return "column " + std::to_string(cell.C) + ", row " + std::to_string(cell.R);
}

// Columns and rows count from 1, so column 0 and row 0 lie outside the grid, as does anything past
// kCols or kRows.
bool Inside(Cell cell) { return cell.C >= 1 && cell.C <= kCols && cell.R >= 1 && cell.R <= kRows; }

// Everyone walks through every wall value but 1; a player who has not found
// the secret passages walks on 0 only.
bool Passable(const LevelData& level, Cell cell, bool plainOnly) {
  // Off-grid cells are never passable, which keeps the search below from stepping outside the
  // 1-based grid even when the outer ring is open.
  if (!Inside(cell)) return false;
  const int16_t wall = level.Walls(cell.C, cell.R);
  // With plainOnly only value 0 counts as floor; otherwise every value but 1 is passable, secret
  // passages included.
  return plainOnly ? wall == 0 : wall != 1;
}

// Breadth-first search from one cell gives each cell's step count from it, with -1 for cells never
// reached. The map is sized kRows+1 by kCols+1 so that 1-based indices fit.
DistanceMap Distances(const LevelData& level, Cell from, bool plainOnly) {
  DistanceMap dist;
  for (auto& row : dist) row.fill(-1);
  // A walled or off-grid start leaves every cell at -1, so every path from it reads as missing.
  if (!Passable(level, from, plainOnly)) return dist;
  std::deque<Cell> queue{from};
  dist[from.R][from.C] = 0;
  static constexpr Cell kSteps[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  while (!queue.empty()) {
    const Cell here = queue.front();
    queue.pop_front();
    for (const Cell step : kSteps) {
      const Cell next{here.C + step.C, here.R + step.R};
      // A cell is queued only on its first visit; breadth-first order makes that first distance
      // the shortest.
      if (Passable(level, next, plainOnly) && dist[next.R][next.C] < 0) {
        dist[next.R][next.C] = dist[here.R][here.C] + 1;
        queue.push_back(next);
      }
    }
  }
  return dist;
}

// Reading outside the grid returns -1, the same as an unreached cell.
int At(const DistanceMap& dist, Cell cell) { return Inside(cell) ? dist[cell.R][cell.C] : -1; }

// The grid is mirrored through its centre: corner (2, 2) maps to (17, 17), and (17, 2) maps to (2,
// 17).
Cell Opposite(Cell corner) { return {19 - corner.C, 19 - corner.R}; }

bool IsCorner(Cell cell) {
  return std::find(std::begin(kCornerCells), std::end(kCornerCells), cell) != std::end(kCornerCells);
}

// Gems are listed row by row, left to right. TourCells relies on this order to break ties.
std::vector<Cell> GemCells(const LevelData& level) {
  std::vector<Cell> gems;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      if (level.Gems(c, r) != 0) gems.push_back({c, r});
  return gems;
}

// Both ends in one row or one column with no solid wall between them.
bool InClearLine(const LevelData& level, Cell a, Cell b) {
  // Cells that share neither a row nor a column are never in line. dc and dr are each -1, 0 or 1.
  if (a.C != b.C && a.R != b.R) return false;
  const int dc = (b.C > a.C) - (b.C < a.C);
  const int dr = (b.R > a.R) - (b.R < a.R);
  // The walk checks a and every cell up to b, but not b itself. When a equals b it returns true at
  // once.
  for (Cell cell = a; !(cell == b); cell = {cell.C + dc, cell.R + dr})
    if (level.Walls(cell.C, cell.R) == 1) return false;
  return true;
}

void AuditMonsters(const LevelData& level, const std::vector<quarrow::ActorEntry>& list, const char* kind,
                   std::vector<Fault>& faults) {
  // kLastPx is the left pixel of the last column; pixel 0 maps to column 1 by the +1 below.
  constexpr int kLastPx = (kCols - 1) * quarrow::kCellPx;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& actor = list[i];
    const std::string name = std::string(kind) + " " + std::to_string(i + 1);
    if (actor.X % quarrow::kCellPx != 0 || actor.Y % quarrow::kCellPx != 0 || actor.X < 0 || actor.Y < 0 ||
        actor.X > kLastPx || actor.Y > kLastPx) {
      faults.push_back({name + " at pixel " + std::to_string(actor.X) + ", " + std::to_string(actor.Y) +
                        " does not stand on a cell of the grid", {}});
      // An off-grid actor has no cell, so the remaining checks are skipped for it.
      continue;
    }
    const Cell cell{actor.X / quarrow::kCellPx + 1, actor.Y / quarrow::kCellPx + 1};
    if (cell.C == 1 || cell.C == kCols || cell.R == 1 || cell.R == kRows) {
      faults.push_back({name + " starts in the outer ring of cells (" + Where(cell) + ")", cell});
      continue;
    }
    if (level.Walls(cell.C, cell.R) == 1) faults.push_back({name + " starts inside a wall (" + Where(cell) + ")", cell});
    if (actor.Dir < kStill || actor.Dir > kRight)
      faults.push_back({name + " has direction " + std::to_string(actor.Dir) + ", which is none of 0..4 (" +
                        Where(cell) + ")", cell});
    // Distance counts steps along rows plus columns. Example: a troll at (10, 5) is 6 from (10,
    // 11). That is not too near, but with a clear column between them it gets the line-of-sight
    // fault.
    const int apart = std::abs(cell.C - kStartCell.C) + std::abs(cell.R - kStartCell.R);
    if (apart < kNearestMonster) {
      faults.push_back({name + " starts " + std::to_string(apart) + " cells from Tamrek's start (" + Where(cell) +
                        "): at least " + std::to_string(kNearestMonster) + " are needed", cell});
    } else if (std::string(kind) == "troll" && apart <= kTrollSightCells && InClearLine(level, cell, kStartCell)) {
      faults.push_back({name + " starts in open line of Tamrek's start, " + std::to_string(apart) + " cells away (" +
                        Where(cell) + ")", cell});
    }
  }
}

}  // namespace

int PathCells(const LevelData& level, Cell from, Cell to, bool plainOnly) {
  return At(Distances(level, from, plainOnly), to);
}

// The tour is greedy. From each stop a fresh search picks the nearest remaining gem, walking plain
// floor only.
int TourCells(const LevelData& level) {
  std::vector<Cell> left = GemCells(level);
  Cell here = kStartCell;
  int total = 0;
  while (!left.empty()) {
    const DistanceMap dist = Distances(level, here, true);
    // Nearest first; a tie goes to the upper, then the left one (the cells
    // are listed row by row).
    auto best = left.end();
    for (auto it = left.begin(); it != left.end(); ++it) {
      const int d = At(dist, *it);
      // A single gem that cannot be reached makes the whole tour -1 at once.
      if (d < 0) return -1;
      // The strict comparison keeps the earlier gem on a tie, which means the upper one, then the
      // left one.
      if (best == left.end() || d < At(dist, *best)) best = it;
    }
    total += At(dist, *best);
    here = *best;
    // Erasing invalidates the iterators, but the next round starts a fresh loop over the list.
    left.erase(best);
  }
  // The key gem's corner is drawn at random: allow for the worst draw.
  const DistanceMap dist = Distances(level, here, true);
  // All four corners are tried; the tour counts the longest run from the last gem to a key corner
  // and on to its opposite portal.
  int worst = -1;
  for (const Cell corner : kCornerCells) {
    const int toKey = At(dist, corner);
    const int toPortal = PathCells(level, corner, Opposite(corner), true);
    if (toKey < 0 || toPortal < 0) return -1;
    worst = std::max(worst, toKey + toPortal);
  }
  return total + worst;
}

// Example: a level time of 200 gives 160 on "Hard". 0.6 × 160 = 96 units; a 100-cell tour costs
// 80, leaving a slack of 16.
double Slack(int levelTime, int tourCells) {
  return kHardShare * HardTime(levelTime) - tourCells * kUnitsPerCell;
}

Audit AuditLevel(const LevelData& level, int number) {
  Audit audit;
  auto& faults = audit.Faults;

  // A fault made without a cell keeps {0, 0}, which Fault::HasCell reads as "at no cell".
  auto fault = [&faults](std::string text, Cell at = {}) { faults.push_back({std::move(text), at}); };
  if (level.LevelName.empty()) fault("the level has no title");
  if (level.LevelNumber != number)
    fault("the level shows number " + std::to_string(level.LevelNumber) + " but is level " + std::to_string(number));
  if (level.CaveStyle < 1) fault("cave style " + std::to_string(level.CaveStyle) + " is no style");
  if (level.MusicFile.empty()) fault("the level names no music");
  if (level.MusicFile == "theme.mid") fault("the level plays the title music theme.mid");

  // The outer ring stays solid: monsters steer by their four neighbours and
  // must never stand where one of them lies outside the grid.
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      if ((r == 1 || r == kRows || c == 1 || c == kCols) && level.Walls(c, r) != 1)
        fault("the outer ring is open at " + Where({c, r}) + ": monsters could walk into it", {c, r});

  if (level.Walls(kStartCell.C, kStartCell.R) == 1) fault("Tamrek's start (" + Where(kStartCell) + ") is walled", kStartCell);
  for (const Cell corner : kCornerCells)
    if (level.Walls(corner.C, corner.R) == 1)
      fault("the corner " + Where(corner) + ", home of the key gem or the portal, is walled", corner);

  // Two searches from the start split an unreachable stop from one reachable only through a secret
  // passage. The reach lambda reports at most one of the two per cell.
  const DistanceMap anyWay = Distances(level, kStartCell, false);
  const DistanceMap plainWay = Distances(level, kStartCell, true);
  auto reach = [&](Cell cell, const std::string& what) {
    if (At(anyWay, cell) < 0)
      fault(what + " at " + Where(cell) + " cannot be reached from the start", cell);
    else if (At(plainWay, cell) < 0)
      fault(what + " at " + Where(cell) + " can only be reached through a secret passage", cell);
  };
  for (const Cell gem : GemCells(level)) {
    ++audit.Gems;
    const uint8_t kind = level.Gems(gem.C, gem.R);
    // Values above 4 still count in Gems, since GemCells takes any value other than 0.
    if (kind > 4)
      fault("gem value " + std::to_string(kind) + " at " + Where(gem) +
                " is no gem kind: it can never be taken, so the key gem never shows", gem);
    reach(gem, "the gem");
    if (IsCorner(gem)) fault("a gem lies in the corner " + Where(gem) + ", under the key gem or portal", gem);
  }
  // The corners are tested separately because a key gem or portal may appear in any of them.
  for (const Cell corner : kCornerCells) reach(corner, "the corner");
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      if (level.Ale(c, r) != 0) {
        ++audit.Ale;
        reach({c, r}, "the ale");
      }

  audit.Trolls = static_cast<int>(level.Trolls.size());
  audit.Rogues = static_cast<int>(level.Rogues.size());
  AuditMonsters(level, level.Trolls, "troll", faults);
  AuditMonsters(level, level.Rogues, "rogue", faults);

  // The clock starts at the second time and goes back to the first after a
  // lost life: the shorter of the two must do.
  const int time = std::min(level.LevelTime, level.TimeLeft);
  if (level.LevelTime != level.TimeLeft && level.TimeLeft <= 0)
    fault("the starting clock " + std::to_string(level.TimeLeft) + " is not above 0");
  audit.TourCells = TourCells(level);
  // When the tour is -1 no time fault is made; the unreachable stops have already been reported by
  // the reach checks.
  if (audit.TourCells >= 0 && Slack(time, audit.TourCells) < 0) {
    fault("the time " + std::to_string(time) + " is too short: the tour of " +
                     std::to_string(audit.TourCells) + " cells takes " +
                     std::to_string(static_cast<int>(audit.TourCells * kUnitsPerCell + 0.999)) +
                     " clock units, more than " + std::to_string(static_cast<int>(kHardShare * 100)) +
                     " percent of the " + std::to_string(HardTime(time)) + " left on \"Hard\"");
  }
  return audit;
}

// Faults here are plain sentences with no cell. Each missing or empty file adds one.
std::vector<std::string> AuditAssets(const LevelData& level, const std::string& assetDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> faults;
  const fs::path root(assetDir);
  const std::string style = std::to_string(level.CaveStyle);
  const std::pair<fs::path, std::string> wanted[] = {
      {root / "SOMU" / level.MusicFile, "music"},
      {root / "gfx" / ("cavewall" + style + ".bmp"), "wall tile of cave style " + style},
      {root / "gfx" / ("background" + style + ".bmp"), "background of cave style " + style},
  };
  for (const auto& [path, what] : wanted) {
    // The error_code overloads report a failure through the code instead of throwing. A file that
    // is absent, not regular, or empty is reported as not there.
    std::error_code error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) == 0)
      faults.push_back("the " + what + " " + path.string() + " is not there");
  }
  return faults;
}

}  // namespace quarrow::audit
