// Random play in the real windows under the manual clock: arrows held,
// Space and F1 tapped, the help and the question opened and answered or
// closed, Alt+Enter, and the game window closed at any moment (in play, in
// the level change; destroyed from outside in the help or the question). Every game is kept,
// and every kept replay checks to the very end it was kept at.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "audio/MuSolVar.h"
#include "game/GameState.h"
#include "game/packs/CavePack.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "replay/Check.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/game/TestLevels.h"

namespace frontend_test {
namespace {

using plat::Key;
using quarrow::replay::Ending;
using quarrow::replay::Replay;
using quarrow::test::LevelSpec;
using quarrow::test::Put;

// Corridors that lead a walk to every corner soon: the ring of the
// inner corners, a row and a column through Tamrek's start. A troll and a
// rogue walk them, two mugs lie in them, no gem (the key gem shows at once),
// and the clock is short.
LevelSpec Corridors(const std::string& number) {
  LevelSpec l;
  l.Number = number;
  l.Music = "hall.mid";
  l.LevelTime = l.TimeLeft = "80";
  for (int r = 1; r <= 18; ++r)
    for (int c = 1; c <= 18; ++c) {
      const bool open = r == 2 || r == 17 || c == 2 || c == 17 || r == 11 || c == 10;
      Put(l.Walls, c, r, open && r > 1 && r < 18 && c > 1 && c < 18 ? '.' : '#');
    }
  l.Trolls = {{288, 32, 4}};
  l.Rogues = {{512, 512, 3}};
  Put(l.Ale, 10, 13, '1');
  Put(l.Ale, 5, 11, '1');
  return l;
}

class RandomPlayTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    savedCaves_ = quarrow::packs::ActiveCaves();
    quarrow::packs::ActiveCaves().LastLevel = 2;  // the second cave's portal wins
    auto keep = quarrow::Screens().keepReplay;
    quarrow::Screens().keepReplay = [this, keep](const Replay& r) {
      kept.push_back(r);
      if (keep) keep(r);
    };
    auto loading = quarrow::Screens().showLoading;
    quarrow::Screens().showLoading = [this, loading] {
      if (loading) loading();
      if (closeInLevelChange && app().Find("frmGame")) {
        script.Close(app().NowMs(), "frmGame");
        ++closedInLevelChange;
      }
      closeInLevelChange = false;
    };
    // The games' own seeds in a fixed order: a run that fails fails again.
    quarrow::frmGame::seedSource = [this] { return ++gameSeed; };
  }
  void TearDown() override {
    quarrow::frmGame::seedSource = nullptr;
    quarrow::packs::ActiveCaves() = savedCaves_;
    FrontEndTest::TearDown();
  }

  std::vector<Replay> kept;
  bool closeInLevelChange = false;
  int closedInLevelChange = 0;
  uint64_t gameSeed = 0;

 private:
  quarrow::packs::CaveSet savedCaves_;
};

TEST_F(RandomPlayTest, EveryKeptGameChecksToItsOwnEnd) {
  WriteData("m1.lvl", quarrow::test::Render(Corridors("1")));
  WriteData("m2.lvl", quarrow::test::Render(Corridors("2")));
  MuSolVar::Difficulty = 1;
  std::set<std::string> ends;  // the kinds of end the seeds came to
  bool changedCave = false;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    app().Reset();
    quarrow::Game() = quarrow::GameState{};
    kept.clear();
    closeInLevelChange = false;
    std::mt19937 rng(seed);
    auto chance = [&rng](int percent) { return static_cast<int>(rng() % 100) < percent; };
    auto pick = [&rng](std::initializer_list<Key> keys) { return *(keys.begin() + rng() % keys.size()); };
    app().Load<frontend::frmMain>().Show();
    int64_t next = app().NowMs() + 20;
    int games = 0;  // game windows seen
    bool inGame = false;
    plat::Timer hand(nullptr, 10, true, [&] {
      const int64_t t = app().NowMs();
      if (!inGame && app().Find("frmGame")) ++games;
      inGame = app().Find("frmGame") != nullptr;
      if (t < next) return;
      next = t + 20 + static_cast<int64_t>(rng() % 400);
      auto tap = [&](Key k, bool alt = false) {
        script.KeyDown(t + 1, k, alt);
        script.KeyUp(t + 1 + static_cast<int64_t>(rng() % 60), k);
      };
      if (app().Find("frmInitials")) {
        tap(chance(50) ? Key::Enter : Key::Escape);
      } else if (app().Find("frmHighScores")) {
        tap(Key::Escape);
      } else if (app().Find("frmLeave")) {
        if (chance(3)) script.CloseWindow(t + 1);  // the close box answers the question as its Esc
        else tap(pick({Key::Y, Key::N, Key::Enter, Key::Escape, Key::Right}));
      } else if (app().Find("frmHelp")) {
        if (chance(2)) script.CloseWindow(t + 1);
        else tap(pick({Key::Escape, Key::F1, Key::Space, Key::Right, Key::Up}));
      } else if (app().Find("frmGame")) {
        const int roll = static_cast<int>(rng() % 1000);
        if (roll < 700) {
          // Mostly on the way to the key gem or the portal, so that caves
          // are changed and games won.
          const Key toward = TowardTheCorners(quarrow::Game());
          const Key k = toward != Key::None && chance(90) ? toward : pick({Key::Up, Key::Down, Key::Left, Key::Right});
          script.Hold(k, t + 1, next + static_cast<int64_t>(rng() % 100));  // until about the next action
        } else if (roll < 850) {
          tap(Key::Space);
        } else if (roll < 870) {
          tap(Key::F1);
        } else if (roll < 875) {
          tap(Key::Escape);
        } else if (roll < 915) {
          tap(Key::Enter, true);  // Alt+Enter
        } else if (roll < 917) {
          script.Close(t + 1 + static_cast<int64_t>(rng() % 20), "frmGame");
        } else if (roll < 960) {
          closeInLevelChange = true;  // the next level change is closed in the middle
        } else {
          closeInLevelChange = false;
        }
      } else if (app().Find("frmMain") && games < 3) {
        script.Click(t + 1, "frmMain", "imgButton", 0);  // Start Game
      }
    });
    const bool done = app().RunUntil(
        [&] { return games == 3 && !app().Find("frmGame") && !app().Find("frmInitials") && !app().Find("frmHighScores"); },
        20 * 60 * 1000);
    hand.SetEnabled(false);
    ASSERT_TRUE(done);
    EXPECT_EQ(kept.size(), 3u);
    for (const Replay& r : kept) {
      const std::string end = r.ending == Ending::Over  ? "over"
                              : r.ending == Ending::Won ? "won"
                              : r.closedIn == 0        ? "closed between ticks"
                                                       : "closed in a tick";
      ends.insert(end);
      changedCave = changedCave || r.levels.size() > 1;
      Replay back;
      std::string error;
      ASSERT_TRUE(quarrow::replay::Parse(quarrow::replay::Write(r), back, error)) << error;
      quarrow::replay::Result checked;
      ASSERT_TRUE(quarrow::replay::Check(back, (Base() / "data").string(), checked, error, 2)) << error;
      EXPECT_EQ(quarrow::replay::ResultLine(checked), quarrow::replay::ResultLine(r.result)) << end;
    }
    for (const auto& m : messages) ADD_FAILURE() << "message box: " << m.text;
    messages.clear();
  }
  // The hand came to the ends that matter: a close between two ticks and
  // inside one, one in the middle of a level change among them, and games
  // played to their end, a cave changed on the way.
  EXPECT_EQ(ends.count("closed between ticks"), 1u);
  EXPECT_EQ(ends.count("closed in a tick"), 1u);
  EXPECT_GT(closedInLevelChange, 0);
  EXPECT_EQ(ends.count("over") + ends.count("won") > 0, true);
  EXPECT_EQ(changedCave, true);
}

}  // namespace
}  // namespace frontend_test
