// levelplay: a simple-minded player tries each cave under the real rules of
// play, so that we can see how hard the caves are and whether the curve
// climbs. It measures; it decides nothing, and no test runs it.
//
//   levelplay DATA_DIR [DIFFICULTY [TRIES [FIRST [LAST]]]]
//   levelplay --record FILE DATA_DIR DIFFICULTY SEED STYLE
//
// DIFFICULTY 0 "Easy", 1 "Normal", 2 "Hard" (default 2); TRIES games per
// cave with different random seeds (default 10). For every cave it prints
// how many tries cleared it with the three lives a game starts with, the
// mean number of lives lost on the way (the player keeps going past three),
// and the mean share of the level time the clear took.
//
// The player walks to the nearest gem, then the key gem, then the portal,
// over plain floor only; it keeps a cell's distance from every troll and
// from the cell a troll is heading into, backs away when it cannot, picks up
// ale lying close by and drinks when a troll comes near. It knows nothing of
// rogues and secret passages. A real player does better, so the numbers are
// on the hard side.
//
// With --record it plays one whole game from the first cave, as the game
// window would (the game's own clock, three lives, every cave in turn), and
// writes its replay to FILE. STYLE "bot" is the player above; "idle" holds
// no key at all. It prints what happened on the way (deaths and what caused
// them, robberies, trolls knocked out, caves left by the portal) to standard
// error, so that a replay meant to show one of them can be checked for it.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "game/GameClock.h"
#include "game/GameState.h"
#include "game/LevelFile.h"
#include "game/QuietUi.h"
#include "game/Rules.h"
#include "replay/Replay.h"
#include "replay/Session.h"

namespace {

using namespace quarrow;

struct Cell {
  int C = 0;
  int R = 0;
  bool operator==(const Cell&) const = default;
};

// The window around the rules: keys come from the player below; the end of
// the level shows itself as the "Loading..." window or the initials prompt.
class PlayUi : public QuietUi {
 public:
  explicit PlayUi(std::string folder) : QuietUi(std::move(folder)) {}

  void SetTimerEnabled(int timer, bool enabled) override {
    timers[timer] = enabled;
    if (clock) (*clock)[timer].SetEnabled(enabled);
  }
  bool KeyHeld(GameKey key) override { return held[static_cast<int>(key)]; }
  void ShowInitials() override { ended = true; }
  void ShowLoading() override { ended = ended || !wholeGame; }
  void LevelFailed(const std::string& message) override {
    std::fprintf(stderr, "levelplay: %s\n", message.c_str());
    std::exit(1);
  }

  std::array<bool, 5> timers{false, true, true, true, false};
  std::array<bool, 6> held{};
  bool ended = false;
  bool wholeGame = false;    // the portal leads on to the next cave
  GameClock* clock = nullptr;  // the game's clock, when a whole game is played on it
};

int Distance(Cell a, Cell b) { return std::abs(a.C - b.C) + std::abs(a.R - b.R); }

Cell CellOf(int x, int y) { return {CellCol(static_cast<int16_t>(x)), CellRow(static_cast<int16_t>(y))}; }

class Player {
 public:
  explicit Player(const GameState& s) : s_(s) {}

  // The key to hold in this input tick.
  void Decide(PlayUi& ui) {
    ui.held.fill(false);
    const Cell me = CellOf(s_.PlayerX, s_.PlayerY);
    MarkDanger(me);
    const bool swig = s_.AleTimer >= 3;
    if (!swig && s_.AleTimer == 0 && s_.AleCount > 0 && NearestTroll(me) <= 2)
      ui.held[static_cast<int>(GameKey::Space)] = true;
    if (s_.PlayerStep != 17) return;

    const int progress = s_.GemsTaken + (s_.KeyGemTaken == kTrue ? 1 : 0) + s_.AleCount;
    if (progress != lastProgress_ || s_.PlayerDying == kTrue) {
      lastProgress_ = progress;
      patience_ = 0;
    }
    Cell goal = Goal(me);
    if (++patience_ > kPatience) {
      shunned_ = goal;
      patience_ = 0;
      goal = Goal(me);
    }
    int dir = FirstStep(me, goal, !swig);
    if (dir == 0 && !swig && danger_[me.R][me.C]) dir = Flee(me);
    static constexpr GameKey kKeys[5] = {GameKey::F1, GameKey::Up, GameKey::Down, GameKey::Left, GameKey::Right};
    if (dir != 0) ui.held[static_cast<int>(kKeys[dir])] = true;
  }

 private:
  static constexpr Cell kSteps[5] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  static constexpr int kWatch = 5;  // cells: trolls farther off will have moved by then

  bool Floor(Cell c) const { return Layer<int16_t>::Inside(c.C, c.R) && s_.WallMap(c.C, c.R) == 0; }

  // The cells a troll is in or about to be in, and their neighbours; only
  // trolls near enough to matter before they have moved on.
  void MarkDanger(Cell me) {
    for (auto& row : danger_) row.fill(false);
    for (const Actor& t : s_.Trolls) {
      const Cell at = CellOf(t.X, t.Y);
      if (Distance(at, me) > kWatch) continue;
      const Cell ahead = (t.Dir >= 1 && t.Dir <= 4) ? Cell{at.C + kSteps[t.Dir].C, at.R + kSteps[t.Dir].R} : at;
      for (const Cell centre : {at, ahead})
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc)
            if (std::abs(dc) + std::abs(dr) <= 1 && Layer<int16_t>::Inside(centre.C + dc, centre.R + dr))
              danger_[centre.R + dr][centre.C + dc] = true;
    }
  }

  int NearestTroll(Cell me) const {
    int best = 99;
    for (const Actor& t : s_.Trolls) best = std::min(best, Distance(me, CellOf(t.X, t.Y)));
    return best;
  }

  Cell Goal(Cell me) const {
    // Ale lying within a few steps is always worth the detour.
    std::vector<Cell> targets;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c)
        if (s_.AleMap(c, r) != 0 && Distance(me, {c, r}) <= 3) targets.push_back({c, r});
    if (targets.empty()) {
      for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
          if (s_.GemMap(c, r).Kind != 0) targets.push_back({c, r});
    }
    if (targets.empty()) {
      if (s_.KeyGemShown == kTrue) return CellOf(s_.KeyGemX, s_.KeyGemY);
      if (s_.PortalShown == kTrue) return CellOf(s_.PortalX, s_.PortalY);
      return me;
    }
    // A target chased too long without luck is left for later.
    if (targets.size() > 1) {
      std::vector<Cell> open;
      for (const Cell t : targets)
        if (!(t == shunned_)) open.push_back(t);
      targets = open;
    }
    const auto dist = Walk(me, false);
    Cell best = targets[0];
    for (const Cell t : targets)
      if (dist[t.R][t.C] >= 0 && (dist[best.R][best.C] < 0 || dist[t.R][t.C] < dist[best.R][best.C])) best = t;
    return best;
  }

  using Map = std::array<std::array<int, kCols + 2>, kRows + 2>;

  // Distances from a cell over floor, optionally keeping out of danger.
  Map Walk(Cell from, bool careful) const {
    Map dist;
    for (auto& row : dist) row.fill(-1);
    dist[from.R][from.C] = 0;
    std::deque<Cell> queue{from};
    while (!queue.empty()) {
      const Cell here = queue.front();
      queue.pop_front();
      for (int d = 1; d <= 4; ++d) {
        const Cell next{here.C + kSteps[d].C, here.R + kSteps[d].R};
        if (!Floor(next) || dist[next.R][next.C] >= 0 || (careful && danger_[next.R][next.C])) continue;
        dist[next.R][next.C] = dist[here.R][here.C] + 1;
        queue.push_back(next);
      }
    }
    return dist;
  }

  // The first step of a shortest way to the goal, or 0.
  int FirstStep(Cell me, Cell goal, bool careful) const {
    if (me == goal) return 0;
    const Map back = Walk(goal, careful);
    if (back[me.R][me.C] < 0 && careful) return 0;
    int best = 0;
    for (int d = 1; d <= 4; ++d) {
      const Cell next{me.C + kSteps[d].C, me.R + kSteps[d].R};
      if (!Floor(next) || back[next.R][next.C] < 0 || (careful && danger_[next.R][next.C] && !(next == goal)))
        continue;
      const Cell bestCell{me.C + kSteps[best].C, me.R + kSteps[best].R};
      if (best == 0 || back[next.R][next.C] < back[bestCell.R][bestCell.C]) best = d;
    }
    return best;
  }

  // Away from the trolls: the first step toward the cell within a few steps
  // that lies farthest from the nearest troll, never through a troll's cell.
  int Flee(Cell me) const {
    Map dist;
    Map first;
    for (auto& row : dist) row.fill(-1);
    dist[me.R][me.C] = 0;
    first[me.R][me.C] = 0;
    std::deque<Cell> queue{me};
    int best = 0;
    int bestScore = NearestTroll(me);
    while (!queue.empty()) {
      const Cell here = queue.front();
      queue.pop_front();
      if (dist[here.R][here.C] >= 6) continue;
      for (int d = 1; d <= 4; ++d) {
        const Cell next{here.C + kSteps[d].C, here.R + kSteps[d].R};
        if (!Floor(next) || dist[next.R][next.C] >= 0 || NearestTroll(next) == 0) continue;
        dist[next.R][next.C] = dist[here.R][here.C] + 1;
        first[next.R][next.C] = here == me ? d : first[here.R][here.C];
        const int score = NearestTroll(next);
        if (score > bestScore) {
          best = first[next.R][next.C];
          bestScore = score;
        }
        queue.push_back(next);
      }
    }
    return best;
  }

  static constexpr int kPatience = 750;  // input ticks, 15 s

  const GameState& s_;
  Cell shunned_{0, 0};
  int lastProgress_ = -1;
  int patience_ = 0;
  std::array<std::array<bool, kCols + 2>, kRows + 2> danger_{};
};

struct Outcome {
  bool Cleared = false;     // within the three lives of a game
  int LivesLost = 0;        // on the way to the portal, however many
  int TimeOuts = 0;         // of those, lost to the clock
  double TimeShare = 0.0;   // clock units used for the clear / level time
};

Outcome PlayOnce(const std::string& folder, int16_t difficulty, int level, uint64_t seed) {
  GameState s;
  PlayUi ui(folder);
  SeedRandom(seed);
  BeginGame(s, difficulty);
  StartGame(s, ui);
  if (level > 1) {
    ResetForLevel(s, ui);
    s.LevelIndex = static_cast<int16_t>(level);
    LoadLevel(s, ui, LevelFileName(level));
  }
  Player player(s);
  const int levelTime = s.LevelTime;
  Outcome out;
  int lives = s.Lives;
  long ticks = 0;
  bool dying = false;
  const bool trace = std::getenv("LEVELPLAY_TRACE") != nullptr;
  constexpr int kGiveUp = 12;  // lives lost before we call the cave unplayable for this player
  while (!ui.ended && out.LivesLost < kGiveUp) {
    s.Lives = 50;  // never let the game end: we count the losses ourselves
    lives = s.Lives;
    if (ticks % 5 == 0 && ui.timers[1]) AnimationTick(s);
    if (ui.timers[2]) MovementTick(s, ui);
    if (ui.ended) break;
    if (ui.timers[3]) {
      player.Decide(ui);
      InputTick(s, ui);
    }
    if (ticks % 4 == 0 && ui.timers[4]) DeathTick(s, ui);
    if (trace && std::getenv("LEVELPLAY_TRACE")[0] == '2' && ticks % 100 == 0) {
      std::fprintf(stderr, "t=%ld me=%d,%d clock=%d gems=%d/%d key=%d portal=%d trolls:", ticks, CellCol(s.PlayerX),
                   CellRow(s.PlayerY), s.TimeLeft, s.GemsTaken, s.GemsInLevel, s.KeyGemShown, s.PortalShown);
      for (const Actor& t : s.Trolls) std::fprintf(stderr, " %d,%d", CellCol(t.X), CellRow(t.Y));
      std::fprintf(stderr, "\n");
    }
    if (trace && s.PlayerDying == kTrue && !dying) {
      std::fprintf(stderr, "died at %d,%d clock=%d gems=%d/%d trolls:", CellCol(s.PlayerX), CellRow(s.PlayerY),
                   s.TimeLeft, s.GemsTaken, s.GemsInLevel);
      for (const Actor& t : s.Trolls) std::fprintf(stderr, " %d,%d", CellCol(t.X), CellRow(t.Y));
      std::fprintf(stderr, "\n");
    }
    if (s.Lives < lives) ++out.LivesLost;
    if (s.PlayerDying == kTrue && !dying && s.TimeLeft <= 0) ++out.TimeOuts;
    dying = s.PlayerDying == kTrue;
    ++ticks;
  }
  out.Cleared = ui.ended && out.LivesLost < 3;
  out.TimeShare = static_cast<double>(ticks) / 20.0 / std::max(1, levelTime);
  return out;
}

// One whole game on the game's own clock, recorded.
int Record(const std::string& file, const std::string& folder, int16_t difficulty, uint64_t seed,
           const std::string& style) {
  if (style != "bot" && style != "idle") {
    std::fprintf(stderr, "levelplay: STYLE is bot or idle\n");
    return 2;
  }
  GameState s;
  BeginGame(s, difficulty);
  GameClock clock;
  PlayUi ui(folder);
  ui.wholeGame = true;
  ui.clock = &clock;
  replay::Replay kept;
  bool haveReplay = false;
  replay::Recorder recorder(ui, seed, [&](const replay::Replay& r) {
    kept = r;
    haveReplay = true;
  });
  Player player(s);
  SetUpGameTimers(clock, s, recorder);
  clock.beforeTick = [&](int n) {
    if (n == 3) {
      if (style == "bot") player.Decide(ui);
      else ui.held.fill(false);
    }
    return recorder.TickStarting(n);
  };
  recorder.GameStarting(s);
  if (!StartGame(s, recorder)) return 1;
  // What happened, seen between steps of the clock.
  int16_t level = s.LevelIndex, dying = s.PlayerDying;
  size_t trolls = s.Trolls.size();
  int32_t carried = 0;
  const uint32_t cap = 50 * 60 * 60;  // an hour of play
  while (!recorder.Finished() && recorder.InputTicks() < cap) {
    clock.Advance(GameClock::kStepMs);
    const uint32_t t = recorder.InputTicks();
    const int32_t nowCarried = s.RubyCount + s.EmeraldCount + s.AmethystCount + s.DiamondCount;
    if (s.LevelIndex != level) {
      std::fprintf(stderr, "tick %u: portal to cave %d\n", t, s.LevelIndex);
    } else {
      if (s.Trolls.size() < trolls)
        std::fprintf(stderr, "tick %u: %zu troll(s) knocked out%s\n", t, trolls - s.Trolls.size(),
                     s.AleTimer > 0 ? " by a swig" : "");
      if (carried > 0 && nowCarried == 0) std::fprintf(stderr, "tick %u: robbed of %d gems\n", t, carried);
      if (s.PlayerDying == kTrue && dying != kTrue)
        std::fprintf(stderr, "tick %u: %s\n", t, s.TimeLeft <= 0 ? "time-out" : "killed by a troll");
    }
    level = s.LevelIndex;
    dying = s.PlayerDying;
    trolls = s.Trolls.size();
    carried = nowCarried;
  }
  if (!recorder.Finished()) recorder.WindowClosing();  // given up: as if the window had been closed
  if (!haveReplay) {
    std::fprintf(stderr, "levelplay: the game could not be recorded\n");
    return 1;
  }
  std::FILE* out = std::fopen(file.c_str(), "wb");
  const std::string text = replay::Write(kept);
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "levelplay: cannot write %s\n", file.c_str());
    return 1;
  }
  std::fprintf(stderr, "%s: %s\n", file.c_str(), replay::ResultLine(kept.result).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--record") {
    if (argc != 7) {
      std::fprintf(stderr, "usage: levelplay --record FILE DATA_DIR DIFFICULTY SEED STYLE\n");
      return 2;
    }
    return Record(argv[2], argv[3], static_cast<int16_t>(std::atoi(argv[4])), std::strtoull(argv[5], nullptr, 10),
                  argv[6]);
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: levelplay DATA_DIR [DIFFICULTY [TRIES [FIRST [LAST]]]]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const auto difficulty = static_cast<int16_t>(argc > 2 ? std::atoi(argv[2]) : 2);
  const int tries = argc > 3 ? std::atoi(argv[3]) : 10;
  const int first = argc > 4 ? std::atoi(argv[4]) : 1;
  const int last = argc > 5 ? std::atoi(argv[5]) : 50;
  std::printf("difficulty %d, %d tries a cave\n%5s %8s %11s %9s %10s\n", difficulty, tries, "level",
              "cleared", "lives lost", "to clock", "time used");
  for (int level = first; level <= last; ++level) {
    int cleared = 0;
    double lost = 0;
    double clock = 0;
    double share = 0;
    for (int i = 0; i < tries; ++i) {
      const Outcome o = PlayOnce(folder, difficulty, level, 7919u * static_cast<uint64_t>(level) + static_cast<uint64_t>(i));
      cleared += o.Cleared ? 1 : 0;
      lost += o.LivesLost;
      clock += o.TimeOuts;
      share += o.TimeShare;
    }
    std::printf("%5d %5d/%-2d %11.1f %9.1f %9.0f%%\n", level, cleared, tries, lost / tries, clock / tries,
                100.0 * share / tries);
    std::fflush(stdout);
  }
  return 0;
}
