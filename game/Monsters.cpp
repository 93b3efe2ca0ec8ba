// How trolls and rogues choose their way at a cell.
#include "game/Rules.h"

namespace quarrow {

namespace {

constexpr int16_t kRogueReach = 32;

// Decides the direction of one monster standing on a cell. Monsters see only
// walls; reach is how far along its row or column it notices Tamrek.
void Steer(GameState& s, Actor& a, int reach) {
  if (a.Step != 1 && a.Step != 0) return;
  const int c = CellCol(a.X);
  const int r = CellRow(a.Y);
  // Indexed by direction: 1 where the way is open.
  const int16_t open[5] = {0, WallAt(s, c, r - 1) == 1 ? int16_t{0} : int16_t{1},
                           WallAt(s, c, r + 1) == 1 ? int16_t{0} : int16_t{1},
                           WallAt(s, c - 1, r) == 1 ? int16_t{0} : int16_t{1},
                           WallAt(s, c + 1, r) == 1 ? int16_t{0} : int16_t{1}};

  // At most one chase direction, the first test that holds.
  const int px = s.PlayerX;
  const int py = s.PlayerY;
  const int x = a.X;
  const int y = a.Y;
  const bool inColumn = px - 32 < x && x < px + 32;
  const bool inRow = py - 32 < y && y < py + 32;
  int chase = kStill;
  if (py - 32 < y && y < py + reach && inColumn) {
    chase = kUp;
  } else if (py - reach < y && y < py + 32 && inColumn) {
    chase = kDown;
  } else if (px - 32 < x && x < px + reach && inRow) {
    chase = kLeft;
  } else if (px - reach < x && x < px + 32 && inRow) {
    chase = kRight;
  }

  // One draw per direction until a turn happens: heading into a wall always
  // turns, otherwise one chance in ten.
  for (int d = kUp; d <= kRight; ++d) {
    const int draw = RandomRange(1, 10);
    if (a.Dir == d && (draw == 1 || open[d] == 0)) {
      a.Dir = PickOpenDirection(open[1], open[2], open[3], open[4]);
      break;
    }
  }

  // A walled chase direction is ignored.
  if (chase != kStill && open[chase] == 1) a.Dir = static_cast<int16_t>(chase);
}

}  // namespace

int16_t ChaseRange(int16_t difficulty) {
  switch (difficulty) {
    case 0: return 32;
    case 1: return 64;
    case 2: return 96;
    default: return 0;
  }
}

void MoveTroll(GameState& s, int16_t index) {
  if (index < 1 || static_cast<size_t>(index) > s.Trolls.size()) return;
  Steer(s, s.Trolls[static_cast<size_t>(index - 1)], ChaseRange(s.Difficulty));
}

void MoveRogue(GameState& s, int16_t index) {
  if (index < 1 || static_cast<size_t>(index) > s.Rogues.size()) return;
  Steer(s, s.Rogues[static_cast<size_t>(index - 1)], kRogueReach);
}

int16_t PickOpenDirection(int16_t up, int16_t down, int16_t left, int16_t right) {
  const int16_t flags[4] = {up, down, left, right};
  int16_t n = 0;
  for (const int16_t f : flags) {
    if (f == 1) ++n;
  }
  const int k = RandomRange(1, n);
  int seen = 0;
  for (int d = 0; d < 4; ++d) {
    if (flags[d] == 1 && ++seen == k) return static_cast<int16_t>(kUp + d);
  }
  return kStill;
}

}  // namespace quarrow
