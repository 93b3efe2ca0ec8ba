// A game recorded as the game window records it checks, headless, to the
// very state it ended in; the game's own clock delivers its ticks in one
// fixed order; a replay is played only on the level files it was made on.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "game/GameClock.h"
#include "game/QuietUi.h"
#include "game/Rules.h"
#include "replay/Check.h"
#include "replay/Session.h"
#include "tests/game/FakeUi.h"
#include "tests/game/TestLevels.h"

namespace quarrow::replay {
namespace {

using test::LevelSpec;
using test::Put;
using test::TempFolder;

// ---- the game's clock ------------------------------------------------------

TEST(GameClock, DueTicksInOrderStartedTimerCountsFromThen) {
  GameClock clock;
  std::string log;
  clock.Set(1, 100, true, [&] { log += "A"; });
  clock.Set(2, 20, true, [&] { log += "M"; });
  clock.Set(3, 20, true, [&] {
    log += "I";
    if (clock.NowMs() == 40) clock[4].SetEnabled(true);  // due at 120, with 1, 2 and 3 there before it
    if (clock.NowMs() == 60) clock[4].SetEnabled(true);  // running already: keeps its rhythm
  });
  clock.Set(4, 80, false, [&] { log += "D"; });
  for (int i = 0; i < 6; ++i) {
    clock.Advance(GameClock::kStepMs);
    log += "|";
  }
  EXPECT_EQ(log, "MI|MI|MI|MI|AMI|MID|");
  EXPECT_EQ(clock.NowMs(), 120);
  EXPECT_EQ(clock[3].Ticks(), 6u);
  EXPECT_EQ(clock.Delivered(), 14u);
}

TEST(GameClock, ATickCanStopTheClockBeforeIt) {
  GameClock clock;
  int ticks = 0;
  clock.Set(2, 20, true, [&] { ++ticks; });
  clock.beforeTick = [&](int) { return ticks < 3; };
  clock.Advance(200);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(clock.NowMs(), 60);  // where the last tick left it
}

// ---- recording and checking ------------------------------------------------

// The game window as far as a recording needs it: the game's clock, a level
// folder and the keys a hand holds now.
class Desk : public QuietUi {
 public:
  Desk(std::string folder, GameClock& clock) : QuietUi(std::move(folder)), clock_(clock) {}
  void SetTimerEnabled(int timer, bool enabled) override { clock_[timer].SetEnabled(enabled); }
  bool KeyHeld(GameKey key) override { return (held & BitOf(key)) != 0; }
  void ShowInitials() override { ended = true; }
  void LevelFailed(const std::string& m) override { ADD_FAILURE() << m; }
  bool Closed() override { return closed; }
  // The message loops of the window: what runs in them (a close) is the test's.
  void ShowHelp() override {
    ++helps;
    if (inHelp) inHelp();
  }
  void DoEvents() override {
    if (inEvents) inEvents();
  }
  void LoadSounds(const std::string&) override {
    if (inSoundBox) inSoundBox();
  }

  uint8_t held = 0;
  bool ended = false;
  bool closed = false;
  int helps = 0;
  std::function<void()> inHelp, inEvents, inSoundBox;

 private:
  GameClock& clock_;
};

class RecordCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // A busy cave with a short clock: a troll and a rogue, gems, ale.
    LevelSpec l;
    l.LevelTime = "25";
    l.TimeLeft = "25";
    l.Trolls = {{96, 96, 4}};
    l.Rogues = {{448, 448, 1}};
    for (int c = 3; c <= 16; c += 2) Put(l.Gems, c, 8, '1' + static_cast<char>(c % 4));
    Put(l.Ale, 10, 13, '1');
    Put(l.Ale, 6, 6, '1');
    Put(l.Walls, 9, 9, '#');
    level = test::Render(l);
    WriteLevel("m1", level);
  }
  void WriteLevel(const std::string& name, const std::string& text) {
    std::ofstream(folder.Path() + "/" + name + ".lvl") << text;
  }

  // Plays one game on s with keys from a small random hand (F1 now and
  // then), closing it after closeAfter input ticks if that comes first.
  Replay Play(GameState& s, uint64_t hand, uint32_t closeAfter = 1u << 30) {
    GameClock clock;
    Desk desk(folder.Path(), clock);
    Replay kept;
    bool have = false;
    Recorder rec(desk, 42 + hand, [&](const Replay& r) {
      kept = r;
      have = true;
    });
    std::mt19937 rng(static_cast<uint32_t>(hand));
    SetUpGameTimers(clock, s, rec);
    BeginGame(s, 1);
    clock.beforeTick = [&](int n) {
      if (n == 3 && rng() % 7 == 0) {
        desk.held = static_cast<uint8_t>(rng() % 64);
        if (rng() % 4) desk.held &= static_cast<uint8_t>(~kF1);
      }
      return rec.TickStarting(n);
    };
    rec.GameStarting(s);
    EXPECT_TRUE(StartGame(s, rec));
    while (!desk.ended && rec.InputTicks() < closeAfter && rec.InputTicks() < 200000) clock.Advance(GameClock::kStepMs);
    if (!desk.ended) rec.WindowClosing();
    EXPECT_TRUE(have);
    EXPECT_EQ(kept.result, ResultOf(s, rec.InputTicks()));
    return kept;
  }

  TempFolder folder;
  std::string level;
};

TEST_F(RecordCheck, AGameChecksToTheStateItEndedInEveryTime) {
  for (uint64_t hand : {1u, 2u, 3u}) {
    GameState s;
    const Replay r = Play(s, hand);
    EXPECT_EQ(r.ending, Ending::Over);
    EXPECT_EQ(r.result.lives, 0);
    EXPECT_GT(r.keys.size(), 10u);
    // Through the file and back, twice.
    Replay back;
    std::string error;
    ASSERT_TRUE(Parse(Write(r), back, error)) << error;
    for (int again = 0; again < 2; ++again) {
      Result result;
      ASSERT_TRUE(Check(back, folder.Path(), result, error)) << error;
      EXPECT_EQ(ResultLine(result), ResultLine(r.result)) << "hand " << hand;
    }
  }
}

TEST_F(RecordCheck, AGameClosedHalfWayChecksToWhereItWasClosed) {
  GameState s;
  const Replay r = Play(s, 4, 333);
  EXPECT_EQ(r.ending, Ending::Closed);
  EXPECT_EQ(r.result.ticks, 333u);
  Result result;
  std::string error;
  ASSERT_TRUE(Check(r, folder.Path(), result, error)) << error;
  EXPECT_EQ(result, r.result);
}

TEST_F(RecordCheck, WhatAGameTakesFromTheLastIsRecorded) {
  GameState s;
  Play(s, 5, 517);  // left in the middle of a move, in the middle of a clock unit
  const int16_t clockTicks = s.ClockTicks;
  EXPECT_NE(clockTicks, 0);
  const Replay second = Play(s, 6);
  EXPECT_EQ(second.carried, Carried{.ClockTicks = clockTicks});
  Result result;
  std::string error;
  ASSERT_TRUE(Check(second, folder.Path(), result, error)) << error;
  EXPECT_EQ(result, second.result);
}

// The arrow toward the key gem while it is shown, then toward the portal:
// on open floor, the way there.
uint8_t TowardTheCorners(const GameState& s) {
  const bool key = s.KeyGemShown == kTrue;
  if (!key && s.PortalShown != kTrue) return 0;
  const int c = CellCol(key ? s.KeyGemX : s.PortalX), r = CellRow(key ? s.KeyGemY : s.PortalY);
  const int mc = CellCol(s.PlayerX), mr = CellRow(s.PlayerY);
  if (mc != c) return mc < c ? kRight : kLeft;
  if (mr != r) return mr < r ? kDown : kUp;
  return 0;
}

TEST_F(RecordCheck, ClosedInsideATickChecksToWhereItStopped) {
  // Open floor and no gem: the key gem shows at once, and the portal leads
  // on to a second cave.
  LevelSpec second;
  second.Number = "2";
  // Gems whose phases the rest of its load draws: a game stopped before
  // them is another game than one stopped after.
  for (int c = 3; c <= 16; ++c) Put(second.Gems, c, 5, '1');
  WriteLevel("m1", test::Render(LevelSpec{}));
  WriteLevel("m2", test::Render(second));
  enum class Where { BetweenTicks, AfterHelp, Help, LevelChange, SoundBox };
  const struct Case {
    const char* what;
    Where where;
    uint16_t closedIn;  // the message loop of the tick, as the replay says it
    int16_t level;      // where the game stood: the next cave's number once it is being read
  } cases[] = {
      {"between two ticks", Where::BetweenTicks, 0, 1},
      // The tick before ran a message loop (the help, shown and closed): the
      // close came after it, between two ticks all the same.
      {"between two ticks, right after the help", Where::AfterHelp, 0, 1},
      {"in the help", Where::Help, 1, 1},
      {"in the messages of the level change", Where::LevelChange, 1, 1},
      {"in the message box of the next cave's sounds", Where::SoundBox, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s;
    BeginGame(s, 1);
    GameClock clock;
    Desk desk(folder.Path(), clock);
    Replay kept;
    bool have = false;
    Recorder rec(desk, 77, [&](const Replay& r) {
      kept = r;
      have = true;
    });
    // What the window does when it is closed: no tick runs any more.
    auto close = [&] {
      desk.closed = true;
      rec.WindowClosing();
      for (int n = 1; n <= 4; ++n) clock[n].SetEnabled(false);
    };
    if (c.where == Where::Help) desk.inHelp = close;
    if (c.where == Where::LevelChange) desk.inEvents = close;
    if (c.where == Where::SoundBox) desk.inSoundBox = [&] {
      if (s.LevelIndex == 2) close();
    };
    SetUpGameTimers(clock, s, rec);
    clock.beforeTick = [&](int n) {
      if (n == 3) {
        desk.held = TowardTheCorners(s);
        if ((c.where == Where::Help || c.where == Where::AfterHelp) && rec.InputTicks() == 40) desk.held |= kF1;
      }
      if ((c.where == Where::BetweenTicks && rec.InputTicks() == 40 && n == 3) ||
          (c.where == Where::AfterHelp && desk.helps > 0)) {
        close();
        return false;
      }
      return rec.TickStarting(n);
    };
    rec.GameStarting(s);
    ASSERT_TRUE(StartGame(s, rec));
    while (!desk.closed && rec.InputTicks() < 5000) clock.Advance(GameClock::kStepMs);
    ASSERT_TRUE(have);
    EXPECT_EQ(kept.ending, Ending::Closed);
    EXPECT_EQ(kept.closedIn, c.closedIn);
    EXPECT_EQ(kept.result, ResultOf(s, rec.InputTicks()));
    EXPECT_EQ(kept.result.level, c.level);
    Replay back;
    std::string error;
    ASSERT_TRUE(Parse(Write(kept), back, error)) << error;
    Result result;
    ASSERT_TRUE(Check(back, folder.Path(), result, error)) << error;
    EXPECT_EQ(ResultLine(result), ResultLine(kept.result));
  }
}

TEST_F(RecordCheck, ADifferentDifficultyOrSeedIsADifferentGame) {
  GameState s;
  const Replay r = Play(s, 7);
  Result result;
  std::string error;
  for (auto change : {+[](Replay& x) { x.seed += 1; }, +[](Replay& x) { x.difficulty = 0; }}) {
    Replay other = r;
    change(other);
    ASSERT_TRUE(Check(other, folder.Path(), result, error)) << error;
    EXPECT_NE(result.state, r.result.state);
  }
}

TEST_F(RecordCheck, PlayedOnlyOnItsLevelsByANewEnoughProgram) {
  GameState s;
  const Replay r = Play(s, 8, 100);
  std::string reason;
  EXPECT_TRUE(CanPlay(r, folder.Path(), reason)) << reason;

  Replay newer = r;
  newer.program.minor += 1;
  EXPECT_FALSE(CanPlay(newer, folder.Path(), reason));
  EXPECT_NE(reason.find("newer"), std::string::npos) << reason;

  WriteLevel("m1", level + "\n");  // one more line break: not the same file
  EXPECT_FALSE(CanPlay(r, folder.Path(), reason));
  EXPECT_EQ(reason, "The level file m1.lvl has changed since this replay was recorded.");

  std::filesystem::remove(folder.Path() + "/m1.lvl");
  EXPECT_FALSE(CanPlay(r, folder.Path(), reason));
  EXPECT_EQ(reason, "The level file m1.lvl that this replay needs is missing.");
}

TEST_F(RecordCheck, TheCommandPrintsOneLineOrTheReason) {
  GameState s;
  const Replay r = Play(s, 9);
  const std::string path = folder.Path() + "/game.replay";
  std::ofstream(path) << Write(r);
  const std::string outPath = folder.Path() + "/out", errPath = folder.Path() + "/err";
  auto run = [&](const std::string& file, std::string& out, std::string& err) {
    std::FILE* o = std::fopen(outPath.c_str(), "w");
    std::FILE* e = std::fopen(errPath.c_str(), "w");
    const int rc = CheckReplayCommand(file, folder.Path(), "", o, e);
    std::fclose(o);
    std::fclose(e);
    std::ifstream oi(outPath), ei(errPath);
    out.assign(std::istreambuf_iterator<char>(oi), {});
    err.assign(std::istreambuf_iterator<char>(ei), {});
    return rc;
  };
  std::string out, err;
  EXPECT_EQ(run(path, out, err), 0);
  EXPECT_EQ(out, ResultLine(r.result) + "\n");
  EXPECT_EQ(err, "");

  std::ofstream(folder.Path() + "/bad.replay") << "quarrow replay 1\nprogram x\n";
  EXPECT_EQ(run(folder.Path() + "/bad.replay", out, err), 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("bad.replay: line 2: the program's version is not a version"), std::string::npos) << err;

  EXPECT_EQ(run(folder.Path(), out, err), 1);  // a folder
  EXPECT_NE(err.find("a folder, not a file"), std::string::npos) << err;

  // Played through to another end than the file's own: its own status, and both lines.
  Replay elsewhere = r;
  elsewhere.result.state ^= 1;
  const std::string elsewherePath = folder.Path() + "/elsewhere.replay";
  std::ofstream(elsewherePath) << Write(elsewhere);
  EXPECT_EQ(run(elsewherePath, out, err), kCheckMismatch);
  EXPECT_EQ(out, ResultLine(r.result) + "\n");
  EXPECT_EQ(err, elsewherePath + ": the game replays to another end than it was recorded at\n  recorded " +
                     ResultLine(elsewhere.result) + "\n  replayed " + ResultLine(r.result) + "\n");

  WriteLevel("m1", level + " ");
  EXPECT_EQ(run(path, out, err), kCheckUnplayable);
  EXPECT_NE(err.find("m1.lvl has changed"), std::string::npos) << err;
}

}  // namespace
}  // namespace quarrow::replay
