// A long run: two hours of game time over all fifty caves with a seeded
// random player, the ticks spaced as the game window's timers space them, and
// the game's invariants checked after every tick. Where the random player
// cannot finish a cave, a hook opens the portal under his feet.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "game/GameUi.h"
#include "game/LevelFile.h"
#include "game/Rules.h"

namespace quarrow {
namespace {

class SoakUi : public GameUi {
 public:
  std::array<bool, 5> timers{false, true, true, true, false};
  std::array<int64_t, 5> due{0, 100, 20, 20, 0};
  std::array<int, 5> period{0, 100, 20, 20, 80};
  std::map<int, std::string> info;
  std::array<bool, 6> held{};
  int64_t now = 0;
  int gamesOver = 0;
  bool won = false;
  std::string failure;

  void Hear(Sound) override {}
  void SetInfo(StatusLabel label, const std::string& text) override { info[static_cast<int>(label)] = text; }
  void SetClockRed(bool) override {}
  void SetTimerEnabled(int t, bool on) override {
    if (on && !timers[t]) due[t] = now + period[t];  // a timer switched on starts a fresh period
    timers[t] = on;
  }
  bool KeyHeld(GameKey k) override { return held[static_cast<size_t>(k)]; }
  void ShowHelp() override {}
  void ShowInitials() override {
    if (Game().GameWon == kTrue) won = true;
    ++gamesOver;
  }
  void ShowLoading() override {}
  void UnloadLoading() override {}
  void DoEvents() override {}
  void ClearArena() override {}
  void DrawArena() override {}
  std::string LevelFolder() override { return "data"; }
  void LoadSounds(const std::string&) override {}
  bool LoadPictures() override { return true; }
  void LevelFailed(const std::string& message) override { failure = message; }
};

void CheckInvariants(const GameState& s, const SoakUi& ui, int64_t now) {
  SCOPED_TRACE("level " + std::to_string(s.LevelIndex) + " at " + std::to_string(now) + " ms");
  auto inField = [](int x, int y) { return x >= 0 && y >= 0 && x <= kFieldPx - kCellPx && y <= kFieldPx - kCellPx; };
  auto even = [](int v) { return v % 2 == 0; };
  ASSERT_TRUE(inField(s.PlayerX, s.PlayerY) && even(s.PlayerX) && even(s.PlayerY)) << s.PlayerX << "," << s.PlayerY;
  // Nobody ever overlaps a solid wall: every cell a sprite touches is free of value 1.
  auto clearOfWalls = [&s](int x, int y) {
    for (int c = x / kCellPx + 1; c <= (x + kCellPx - 1) / kCellPx + 1; ++c)
      for (int r = y / kCellPx + 1; r <= (y + kCellPx - 1) / kCellPx + 1; ++r)
        if (s.WallMap(c, r) == 1) return false;
    return true;
  };
  ASSERT_TRUE(clearOfWalls(s.PlayerX, s.PlayerY)) << "Tamrek in a wall at " << s.PlayerX << "," << s.PlayerY;
  for (const auto* list : {&s.Trolls, &s.Rogues})
    for (const Actor& a : *list) {
      ASSERT_TRUE(inField(a.X, a.Y) && even(a.X) && even(a.Y)) << a.X << "," << a.Y;
      ASSERT_TRUE(clearOfWalls(a.X, a.Y)) << "monster in a wall at " << a.X << "," << a.Y;
      ASSERT_TRUE(a.Step >= 0 && a.Step <= 16);
    }
  ASSERT_TRUE(s.PlayerStep >= 1 && s.PlayerStep <= 17);
  ASSERT_GE(s.Score, 0);
  ASSERT_GE(s.Lives, 0);
  ASSERT_GE(s.AleCount, 0);
  ASSERT_TRUE(s.AleTimer >= 0 && s.AleTimer <= s.AleDuration);
  ASSERT_TRUE(s.GemsTaken >= 0 && s.GemsTaken <= s.GemsInLevel);
  ASSERT_TRUE(s.LifeProgress >= 0 && s.LifeProgress < 2 * 5000);
  // Every gem carried was taken in this cave; a rogue may have stolen some since.
  for (int n : {s.RubyCount, s.EmeraldCount, s.AmethystCount, s.DiamondCount}) ASSERT_GE(n, 0);
  ASSERT_LE(s.RubyCount + s.EmeraldCount + s.AmethystCount + s.DiamondCount, s.GemsTaken);
  ASSERT_TRUE(s.KeyGemShown == kFalse || s.PortalShown == kFalse);
  // The labels show the state.
  ASSERT_EQ(ui.info.at(1), std::to_string(s.Score));
  ASSERT_EQ(ui.info.at(4), std::to_string(s.Lives));
  ASSERT_EQ(ui.info.at(9), std::to_string(s.AleCount));
  ASSERT_EQ(ui.info.at(8), std::to_string(s.RubyCount));
  ASSERT_EQ(ui.info.at(7), std::to_string(s.EmeraldCount));
  ASSERT_EQ(ui.info.at(5), std::to_string(s.AmethystCount));
  ASSERT_EQ(ui.info.at(6), std::to_string(s.DiamondCount));
  if (s.ClockTicks == 0 && s.PlayerDying == kFalse) {
    ASSERT_EQ(ui.info.at(3), std::to_string(s.AleTimer));
  }
}

TEST(Soak, TwoHoursOverAllFiftyCavesKeepTheInvariants) {
  ASSERT_TRUE(std::filesystem::exists("data/m50.lvl")) << "run from the folder that holds data/";
  SeedRandom(424242);
  std::mt19937 player(99);
  GameState& s = Game();
  s = GameState{};
  BeginGame(s, 1);
  SoakUi ui;
  ASSERT_TRUE(StartGame(s, ui)) << ui.failure;

  const int64_t kRun = 2 * 60 * 60 * 1000;
  const int64_t kPerLevel = kRun / 55;  // leaves the last cave its share too
  int64_t levelStart = 0;
  int levelsSeen = 1;
  int16_t level = s.LevelIndex;
  GameKey arrow = GameKey::Down;
  for (ui.now = 0; ui.now < kRun && !ui.won; ui.now += 20) {
    // The random player: a new arrow now and then, a swig sometimes.
    if (ui.now % 200 == 0) {
      const int pick = static_cast<int>(player() % 6);
      ui.held.fill(false);
      if (pick < 4) arrow = static_cast<GameKey>(static_cast<int>(GameKey::Up) + pick);
      ui.held[static_cast<size_t>(arrow)] = pick < 5;
      ui.held[static_cast<size_t>(GameKey::Space)] = player() % 25 == 0;
    }
    // The hook: a cave the random player cannot finish in its share of the
    // run is finished for him, by opening the portal where he stands.
    if (ui.now - levelStart > kPerLevel && s.PlayerStep == 17 && s.PlayerMoving == kFalse && s.PlayerDying == kFalse &&
        s.PlayerX % kCellPx == 0 && s.PlayerY % kCellPx == 0) {
      s.KeyGemShown = kFalse;
      s.KeyGemTaken = kTrue;
      s.PortalShown = kTrue;
      s.PortalX = s.PlayerX;
      s.PortalY = s.PlayerY;
    }
    // The timers, in the order the window's loop fires them when due together.
    for (int t = 1; t <= 4; ++t) {
      if (!ui.timers[t] || ui.due[t] > ui.now) continue;
      ui.due[t] += ui.period[t];
      switch (t) {
        case 1: AnimationTick(s); break;
        case 2: MovementTick(s, ui); break;
        case 3: InputTick(s, ui); break;
        case 4: DeathTick(s, ui); break;
      }
      if (!ui.failure.empty()) FAIL() << ui.failure;
      if (ui.gamesOver > 0 && !ui.won) {
        // A lost game starts again on the cave where it ended.
        const int16_t at = s.LevelIndex;
        ui.gamesOver = 0;
        NewGame(s);
        s.LifeProgress = 0;
        s.LevelIndex = at;
        WriteGemLabels(s, ui);
        ASSERT_TRUE(LoadLevel(s, ui, LevelFileName(at))) << ui.failure;
        for (int n = 1; n <= 3; ++n) ui.SetTimerEnabled(n, true);
      }
      if (ui.won) break;
      CheckInvariants(s, ui, ui.now);
      if (HasFatalFailure()) return;
    }
    if (s.LevelIndex != level) {
      level = s.LevelIndex;
      levelStart = ui.now;
      ++levelsSeen;
    }
  }
  EXPECT_TRUE(ui.won) << "reached level " << s.LevelIndex << " of 50";
  EXPECT_EQ(levelsSeen, 50);
}

}  // namespace
}  // namespace quarrow
