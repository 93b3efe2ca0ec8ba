// The end of a game: the initials prompt, the high-score file and the way
// back to the menu; and F1 as the pause during play.
#include <gtest/gtest.h>

#include <functional>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "files/FileIo.h"
#include "game/GameState.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

class GameEndTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    MuSolVar::SoundOn = -1;
    auto& g = quarrow::Game();
    g.Score = 980;
    g.LevelNumber = 7;
    g.LevelName = "Deep Hall";
  }
  std::string LastRow() {
    auto* grid = Control<plat::Grid>("frmHighScores", "Grid");
    return grid && grid->RowCount() ? grid->Row(grid->RowCount() - 1) : "<no rows>";
  }
};

TEST_F(GameEndTest, EveryWayOutOfThePromptLeadsToTheMenu) {
  enum class How { Enter, Ok, Cancel, Heading, CloseShortcut, CloseBox };
  struct Case {
    How how;
    bool stores;
  } cases[] = {{How::Enter, true}, {How::Ok, true}, {How::Cancel, false}, {How::Heading, false},
               {How::CloseShortcut, false},
               {How::CloseBox, false}};
  const std::string before = "5,\"1 - A\",\"OLD\"\r\n";
  for (const Case& c : cases) {
    const int how = static_cast<int>(c.how);
    app().Reset();
    quarrow::MuSol().ClearPlayed();
    WriteData("1.sco", before);
    auto& prompt = app().Load<frontend::frmInitials>();
    EXPECT_EQ(Control<plat::Label>("frmInitials", "Label1", 2)->Caption(), "GAME OVER");
    EXPECT_EQ(Control<plat::TextBox>("frmInitials", "Text1")->Text(), "AAA");
    const int64_t t = app().NowMs();
    script.Type(t + 10, "Zq\"x");  // replaces the selected AAA; the fourth character does not fit
    switch (c.how) {
      case How::Enter: script.KeyDown(t + 20, plat::Key::Enter); break;
      case How::Ok: script.Click(t + 20, "frmInitials", "Label1", 0); break;
      case How::Cancel: script.Click(t + 20, "frmInitials", "Label1", 1); break;
      case How::Heading: script.Click(t + 20, "frmInitials", "Label1", 2); break;
      case How::CloseShortcut: script.Close(t + 20, "frmInitials"); break;
      case How::CloseBox: script.CloseWindow(t + 20); break;
    }
    std::string row = "<no table>";
    bool menuUnderTable = false;
    At(t + 30, [&] {
      if (app().Find("frmHighScores")) row = LastRow();
      menuUnderTable = app().Find("frmMain") != nullptr;
    });
    if (c.stores) script.Click(t + 40, "frmHighScores", "imgButton", 5);
    prompt.ShowModal();
    app().RunFor(50);

    EXPECT_EQ(app().Find("frmInitials"), nullptr) << how;
    EXPECT_NE(app().Find("frmMain"), nullptr) << how;
    EXPECT_EQ(app().Find("frmHighScores"), nullptr) << how;
    EXPECT_FALSE(app().Ended()) << how;
    EXPECT_EQ(quarrow::MuSol().Played().at(0), 2) << how;  // the button press
    if (c.stores) {
      EXPECT_EQ(ReadData("1.sco"), before + "980,\"7 - Deep Hall\",\"Zq\"\r\n") << how;
      EXPECT_EQ(row, "980          Level: 7 - Deep Hall       Player: Zq") << how;
      EXPECT_TRUE(menuUnderTable) << how;
    } else {
      EXPECT_EQ(ReadData("1.sco"), before) << how;
      EXPECT_EQ(row, "<no table>") << how;
    }
  }
}

TEST_F(GameEndTest, UnchangedOrEmptyInitialsStoredAsIs) {
  struct Case {
    std::vector<plat::Key> keys;
    const char* stored;
  } cases[] = {{{}, "AAA"}, {{plat::Key::Backspace}, ""}};
  for (const auto& c : cases) {
    app().Reset();
    std::filesystem::remove(Base() / "data" / "1.sco");
    quarrow::Game().Score = 0;
    auto& prompt = app().Load<frontend::frmInitials>();
    const int64_t t = app().NowMs();
    for (size_t i = 0; i < c.keys.size(); ++i) script.KeyDown(t + 5 + static_cast<int64_t>(i), c.keys[i]);
    script.KeyDown(t + 20, plat::Key::Enter);
    script.Click(t + 40, "frmHighScores", "imgButton", 5);
    prompt.ShowModal();
    app().RunFor(50);
    EXPECT_EQ(ReadData("1.sco"), std::string("0,\"7 - Deep Hall\",\"") + c.stored + "\"\r\n");
  }
}

TEST_F(GameEndTest, AWonGameIsCongratulated) {
  quarrow::Game().GameWon = -1;
  app().Load<frontend::frmInitials>();
  EXPECT_EQ(Control<plat::Label>("frmInitials", "Label1", 2)->Caption(), "Congratulations!");
}

TEST_F(GameEndTest, UnsavableScoreToldAndOldFileKept) {
  const std::string before = "5,\"1 - A\",\"OLD\"\r\n";
  WriteData("1.sco", before);
  files::beforeReplaceHook = [](const std::string&) { return false; };
  auto& prompt = app().Load<frontend::frmInitials>();
  script.KeyDown(10, plat::Key::Enter);
  script.Click(30, "frmHighScores", "imgButton", 5);
  prompt.ShowModal();
  files::beforeReplaceHook = nullptr;
  EXPECT_EQ(ReadData("1.sco"), before);
  ASSERT_EQ(MessagesAbout("data/1.sco"), 1);
  EXPECT_NE(app().Find("frmMain"), nullptr);
}

// A whole game on a cave whose clock starts at 0: every life runs out at
// once, the prompt takes the initials, the table shows them last, and the
// menu is back.
TEST_F(GameEndTest, ALostGameEndsInTheTableAndTheMenu) {
  WriteData("m1.lvl", FixtureLevel("Fixture Hall", 0, 0));
  WriteData("1.sco", "5,\"1 - A\",\"OLD\"\r\n");
  MuSolVar::Difficulty = 1;  // Normal: the times stay 0
  app().Load<frontend::frmMain>().Show();
  script.Click(10, "frmMain", "imgButton", 0);

  bool typed = false, closed = false;
  std::string row;
  plat::Timer watch(nullptr, 50, true, [&] {
    const int64_t now = app().NowMs();
    if (!typed && app().Find("frmInitials")) {
      typed = true;
      script.Type(now + 10, "ZQ");
      script.KeyDown(now + 20, plat::Key::Enter);
    }
    if (!closed && app().Find("frmHighScores")) {
      closed = true;
      row = LastRow();
      script.Click(now + 10, "frmHighScores", "imgButton", 5);
    }
  });
  const bool done = app().RunUntil(
      [&] { return closed && !app().Find("frmHighScores") && !app().Find("frmGame") && app().Find("frmMain"); },
      60000);
  ASSERT_TRUE(done) << "initials shown: " << typed << ", table shown: " << closed;
  EXPECT_EQ(ReadData("1.sco"), "5,\"1 - A\",\"OLD\"\r\n0,\"1 - Fixture Hall\",\"ZQ\"\r\n");
  EXPECT_EQ(row, "0          Level: 1 - Fixture Hall       Player: ZQ");
  EXPECT_FALSE(app().Ended());
  EXPECT_EQ(app().Find("frmLoading"), nullptr);
  EXPECT_EQ(quarrow::MuSol().TrackFiles().at(0), "theme.mid");  // the menu's sounds again
  EXPECT_EQ(quarrow::Game().GameWon, 0);
  for (const auto& m : messages) ADD_FAILURE() << "message box: " << m.text;
}

// The last portal pays its bonus: the score the panel shows while the
// initials are asked is the one the table keeps.
TEST_F(GameEndTest, AWonGameStoresTheScoreShown) {
  WriteData("m1.lvl", FixtureLevel("Fixture Hall", 300, 300));
  WriteData("1.sco", "");
  MuSolVar::Difficulty = 1;
  app().Load<frontend::frmMain>().Show();
  script.Click(10, "frmMain", "imgButton", 0);
  // Tamrek carries three gems into the portal of the last cave.
  At(1000, [] {
    auto& g = quarrow::Game();
    g.LevelIndex = 50;
    g.RubyCount = 2;
    g.DiamondCount = 1;
    g.PortalX = g.PlayerX;
    g.PortalY = g.PlayerY;
    g.PortalShown = -1;
  });
  std::string shown = "<no prompt>";
  bool typed = false, closed = false;
  plat::Timer watch(nullptr, 50, true, [&] {
    const int64_t now = app().NowMs();
    if (!typed && app().Find("frmInitials")) {
      typed = true;
      if (auto* score = Control<plat::Label>("frmGame", "lblInfo", 1)) shown = score->Caption();
      script.KeyDown(now + 10, plat::Key::Enter);
    }
    if (!closed && app().Find("frmHighScores")) {
      closed = true;
      script.Click(now + 10, "frmHighScores", "imgButton", 5);
    }
  });
  ASSERT_TRUE(app().RunUntil([&] { return closed && !app().Find("frmHighScores") && app().Find("frmMain"); }, 20000))
      << "initials shown: " << typed;
  EXPECT_EQ(shown, "15");
  EXPECT_EQ(ReadData("1.sco"), "15,\"1 - Fixture Hall\",\"AAA\"\r\n");
}

// A key held into the end of a game belongs to the game: its repeats do
// nothing in the prompt (no focus moved to Cancel, no "AAA" unselected), so
// the initials typed after letting it go are the ones stored.
TEST_F(GameEndTest, AKeyHeldIntoThePromptActsNotThere) {
  WriteData("m1.lvl", FixtureLevel("Fixture Hall", 4, 4));
  WriteData("1.sco", "");
  MuSolVar::Difficulty = 1;
  app().Load<frontend::frmMain>().Show();
  script.Click(10, "frmMain", "imgButton", 0);
  script.KeyDown(500, plat::Key::Down);
  // The keyboard repeats the held key every 40 ms until it is let go, a
  // second after the prompt opened; then the player types and presses Enter.
  bool held = true, table = false;
  int64_t letGo = -1;
  plat::Timer keyboard(nullptr, 40, true, [&] {
    const int64_t now = app().NowMs();
    if (letGo < 0 && app().Find("frmInitials")) letGo = now + 1000;
    if (!table && app().Find("frmHighScores")) {
      table = true;
      script.Click(now + 10, "frmHighScores", "imgButton", 5);
    }
    if (!held) return;
    if (letGo >= 0 && now >= letGo) {
      held = false;
      script.KeyUp(now, plat::Key::Down);
      script.Type(now + 100, "WIN");
      script.KeyDown(now + 200, plat::Key::Enter);
      return;
    }
    plat::Event repeat;
    repeat.type = plat::Event::Type::KeyDown;
    repeat.key = plat::Key::Down;
    repeat.repeat = true;
    script.At(now, repeat);
  });
  const bool done = app().RunUntil([&] { return table && !app().Find("frmHighScores"); }, 60000);
  ASSERT_TRUE(done) << "prompt shown: " << (letGo >= 0) << ", table shown: " << table;
  EXPECT_EQ(ReadData("1.sco"), "0,\"1 - Fixture Hall\",\"WIN\"\r\n");
}

// A key or pad button that went down before the prompt was on the screen
// (still waiting in the queue when it appeared) was pressed at the game: it
// neither answers the prompt nor, held, repeats into it; the initials typed
// at the prompt are the ones kept.
TEST_F(GameEndTest, APressMadeBeforeThePromptActsNotThere) {
  const struct {
    const char* what;
    std::function<void(plat::Script&, int64_t)> press;  // from t, held until t + 150
  } cases[] = {
      {"Esc", [](plat::Script& s, int64_t t) { s.HoldRepeating(plat::Key::Escape, t, t + 150, 40, 20); }},
      {"Enter", [](plat::Script& s, int64_t t) { s.HoldRepeating(plat::Key::Enter, t, t + 150, 40, 20); }},
      {"the pad's East", [](plat::Script& s, int64_t t) { s.PadHold(9, plat::PadButton::East, t, t + 150); }},
      {"the pad's South", [](plat::Script& s, int64_t t) { s.PadHold(9, plat::PadButton::South, t, t + 150); }},
      {"the pad's Start", [](plat::Script& s, int64_t t) { s.PadHold(9, plat::PadButton::Start, t, t + 150); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app().Reset();
    WriteData("1.sco", "");
    quarrow::Game().Score = 980;
    quarrow::Game().LevelNumber = 7;
    quarrow::Game().LevelName = "Deep Hall";
    auto& prompt = app().Load<frontend::frmInitials>();
    const int64_t t = app().NowMs();
    script.PadAdded(t, 9);
    c.press(script, t);  // due now: waiting when the prompt's loop first looks
    script.Type(t + 200, "Ok");
    script.KeyDown(t + 250, plat::Key::Enter);
    script.KeyUp(t + 260, plat::Key::Enter);
    script.Click(t + 300, "frmHighScores", "imgButton", 5);
    prompt.ShowModal();
    app().RunFor(400);
    EXPECT_EQ(ReadData("1.sco"), "980,\"7 - Deep Hall\",\"Ok\"\r\n");
    EXPECT_EQ(app().Find("frmInitials"), nullptr);
  }
}

// The same at the end of a whole game: Esc, pressed as the last life went,
// is still waiting when the prompt comes up; the score is kept all the same.
TEST_F(GameEndTest, EscAtTheLastLifeLeavesThePromptOpen) {
  WriteData("m1.lvl", FixtureLevel("Fixture Hall", 0, 0));
  WriteData("1.sco", "");
  MuSolVar::Difficulty = 1;
  auto show = quarrow::Screens().showInitials;
  bool pressed = false;
  quarrow::Screens().showInitials = [&, show] {
    script.KeyDown(app().NowMs(), plat::Key::Escape);
    script.KeyUp(app().NowMs() + 30, plat::Key::Escape);
    pressed = true;
    show();
  };
  app().Load<frontend::frmMain>().Show();
  script.Click(10, "frmMain", "imgButton", 0);
  bool typed = false, closed = false;
  plat::Timer watch(nullptr, 50, true, [&] {
    const int64_t now = app().NowMs();
    if (!typed && app().Find("frmInitials")) {
      typed = true;
      script.Type(now + 100, "ZQ");
      script.KeyDown(now + 150, plat::Key::Enter);
    }
    if (!closed && app().Find("frmHighScores")) {
      closed = true;
      script.Click(now + 10, "frmHighScores", "imgButton", 5);
    }
  });
  const bool done = app().RunUntil([&] { return closed && !app().Find("frmHighScores") && app().Find("frmMain"); }, 60000);
  quarrow::Screens().showInitials = show;
  ASSERT_TRUE(pressed);
  ASSERT_TRUE(done) << "prompt shown: " << typed << ", table shown: " << closed;
  EXPECT_EQ(ReadData("1.sco"), "0,\"1 - Fixture Hall\",\"ZQ\"\r\n");
}

TEST_F(GameEndTest, F1PausesTheGameUntilHelpCloses) {
  WriteData("m1.lvl", FixtureLevel("Fixture Hall", 300, 300));
  MuSolVar::Difficulty = 1;
  app().Load<frontend::frmMain>().Show();
  script.Click(10, "frmMain", "imgButton", 0);
  script.Hold(plat::Key::F1, 1000, 1030);
  script.Click(5000, "frmHelp", "imgButton", 5);
  struct Seen {
    bool help = false;
    int32_t time = 0;
    int16_t ticks = 0;
    uint64_t inputTicks = 0;
  };
  Seen early, late, after;
  auto look = [&](Seen& s) {
    s.help = app().Find("frmHelp") != nullptr;
    s.time = quarrow::Game().TimeLeft;
    s.ticks = quarrow::Game().ClockTicks;
    if (auto* g = app().Find<quarrow::frmGame>("frmGame")) s.inputTicks = g->HiResTimer(3).Ticks();
  };
  At(1500, [&] { look(early); });
  At(4900, [&] { look(late); });
  At(7000, [&] { look(after); });
  app().RunFor(7000);
  EXPECT_TRUE(early.help);
  EXPECT_TRUE(late.help);
  EXPECT_EQ(late.time, early.time);
  EXPECT_EQ(late.ticks, early.ticks);
  EXPECT_EQ(late.inputTicks, early.inputTicks);
  EXPECT_LT(early.time, 300);  // it ran before F1: about 2 clock units
  EXPECT_FALSE(after.help);
  EXPECT_NE(app().Find("frmGame"), nullptr);
  // Two seconds of play after help: five more clock units, give or take one.
  EXPECT_GE(early.time - after.time, 4);
  EXPECT_LE(early.time - after.time, 6);
}

}  // namespace
}  // namespace frontend_test
