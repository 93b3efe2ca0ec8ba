// Every screen without a mouse: the focus order, Enter and Esc, the game pad,
// the question Esc asks in play, and P as the pause.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "frontend/Options.h"
#include "frontend/VolumeLine.h"
#include "frontend/frmControls.h"
#include "frontend/frmPackName.h"
#include "game/GameState.h"
#include "platform/sound/Sound.h"
#include "play/KeyBindings.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

using plat::Key;
using plat::PadButton;

// A negative Index() leaves the bare name; a control in an array is shown as "name(index)", and no
// control as "-".
std::string Named(const plat::Control* c) {
  if (!c) return "-";
  return c->Index() >= 0 ? c->Name() + "(" + std::to_string(c->Index()) + ")" : c->Name();
}

class KeyboardTest : public FrontEndTest {
 protected:
  // "<not loaded>" keeps a missing form apart from a form whose focus is no control ("-").
  std::string FocusOf(const std::string& form) {
    plat::Form* f = app().Find(form);
    return f ? Named(f->Focus()) : "<not loaded>";
  }
  // Presses a key at the next free moment and lets the loop answer it.
  void Press(Key k) {
    // Key down 10 ms ahead and up 5 ms later, then 20 ms of running, so both events are handled
    // before returning; each call advances the clock by 20 ms.
    const int64_t t = app().NowMs() + 10;
    script.KeyDown(t, k);
    script.KeyUp(t + 5, k);
    app().RunFor(20);
  }
  // The same time is given for both of the fixture level's time values, and the game starts from
  // the menu without a mouse.
  void StartGame(int levelTime) {
    WriteData("m1.lvl", FixtureLevel("Fixture Hall", levelTime, levelTime));
    MuSolVar::Difficulty = 1;  // the fixture's times as they are
    app().Load<frontend::frmMain>().Show();
    Press(Key::Enter);  // the menu opens on Start Game
  }
  // Null once no game form is loaded, which is how the tests tell that play has ended.
  quarrow::frmGame* Game() { return app().Find<quarrow::frmGame>("frmGame"); }
};

// For each screen: reset, show, then note the focus before each Tab. One more Tab must come round
// to the first entry, and BackTab from there must reach the last.
TEST_F(KeyboardTest, EveryScreenHasItsFocusOrder) {
  struct Case {
    const char* form;
    std::function<void()> show;
    std::vector<std::string> order;  // from where the screen opens, Tab after Tab
  } cases[] = {
      {"frmMain", [this] { app().Load<frontend::frmMain>().Show(); },
       {"imgButton(0)", "imgButton(1)", "imgButton(2)", "imgButton(3)", "imgButton(4)", "imgButton(5)", "lblCaves"}},
      {"frmCaves",
       [this] { app().Load<frontend::frmCaves>(std::make_shared<frontend::CavesOutcome>(), std::string()).Show(); },
       {"Grid", "imgButton(0)", "imgButton(1)", "imgButton(2)", "imgButton(3)", "imgButton(4)"}},
      {"frmPackName", [this] { app().Load<frontend::frmPackName>(frontend::PackNameQuestion{}).Show(); },
       {"txtPack", "txtAuthor", "Label1(1)", "Label1(0)"}},
      {"frmOptions", [this] { app().Load<frontend::frmOptions>().Show(); },
       {"Label1(0)", "linVolume(0)", "Label1(2)", "linVolume(1)", "optDifficulty(0)", "optDifficulty(1)",
        "optDifficulty(2)", "lblControls", "imgButton(5)"}},
      {"frmControls", [this] { app().Load<frontend::frmControls>().Show(); },
       {"lblAction(0)", "lblAction(1)", "lblAction(2)", "lblAction(3)", "lblAction(4)", "lblAction(5)",
        "lblAction(6)", "lblAction(7)", "cmdDefaults", "cmdClose"}},
      {"frmHighScores", [this] { app().Load<frontend::frmHighScores>().Show(); }, {"imgButton(5)"}},
      {"frmInitials", [this] { app().Load<frontend::frmInitials>().Show(); }, {"Text1", "Label1(1)", "Label1(0)"}},
      {"frmHelp", [this] { app().Load<frontend::frmHelp>().Show(); }, {"imgButton(5)"}},
      {"frmCredits", [this] { app().Load<frontend::frmCredits>().Show(); }, {"imgButton(5)"}},
      {"frmLeave", [this] { app().Load<frontend::frmLeave>(std::make_shared<bool>()).Show(); },
       {"lblAnswer(0)", "lblAnswer(1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    app().Reset();
    c.show();
    std::vector<std::string> seen;
    // order.size() Tabs, so the last one wraps to the first entry, checked just after the loop.
    for (size_t i = 0; i < c.order.size(); ++i) {
      seen.push_back(FocusOf(c.form));
      Press(Key::Tab);
    }
    EXPECT_EQ(seen, c.order);
    EXPECT_EQ(FocusOf(c.form), c.order.front());  // round again
    Press(Key::BackTab);
    EXPECT_EQ(FocusOf(c.form), c.order.back());
    // The frame is painted where the focus is, inside the window.
    plat::Form* f = app().Find(c.form);
    ASSERT_NE(f, nullptr);
    const plat::Rect r = f->Order().Highlight(*f, f->Focus());
    EXPECT_GT(r.w, 0);
    EXPECT_LE(r.x + r.w, f->ClientWidth());
    EXPECT_LE(r.y + r.h, f->ClientHeight());
  }
}

// Each key and pad button answers the real message box: its focus starts on cmdOK, MessageBox
// returns well before the keep-alive key at t + 500, and the box is gone.
TEST_F(KeyboardTest, TheMessageBoxTakesEnterEscAndThePad) {
  app().messageBoxHook = nullptr;  // the real box this time
  struct Case {
    const char* how;
    std::function<void(int64_t)> act;
  } cases[] = {
      {"Enter", [this](int64_t t) { script.KeyDown(t, Key::Enter); }},
      {"Esc", [this](int64_t t) { script.KeyDown(t, Key::Escape); }},
      {"Space", [this](int64_t t) { script.KeyDown(t, Key::Space); }},
      {"pad South", [this](int64_t t) { script.PadAdded(t - 1, 1), script.PadHold(1, PadButton::South, t, t + 10); }},
      {"pad East", [this](int64_t t) { script.PadAdded(t - 1, 1), script.PadHold(1, PadButton::East, t, t + 10); }},
  };
  for (const Case& c : cases) {
    app().Reset();
    std::string focus;
    const int64_t t = app().NowMs();
    // At runs this while MessageBox is still waiting, so it sees the box's first focus.
    At(t + 5, [&] { focus = FocusOf("MsgBox"); });
    c.act(t + 10);
    script.KeyDown(t + 500, Key::Other);  // keeps the script alive past the answer
    app().MessageBox("A cave file could not be read.", "Quarrow");
    EXPECT_EQ(focus, "cmdOK") << c.how;
    EXPECT_LT(app().NowMs(), t + 100) << c.how;  // closed by the key, not by the end of the script
    EXPECT_EQ(app().Find("MsgBox"), nullptr) << c.how;
    // Lets the keep-alive key at t + 500 pass before the next case.
    app().RunFor(600);
  }
}

// Esc, or pad East, closes each modal screen within 50 ms with sound 2. The five screens run once
// by key and once by pad. ShowModal blocks, so the closing events are scheduled before it is
// called.
TEST_F(KeyboardTest, EscIsEachScreensWayOut) {
  // Sound effects on, so Played() records the close sound.
  MuSolVar::SoundOn = -1;
  struct Case {
    const char* form;
    std::function<void()> show;
  } cases[] = {
      {"frmOptions", [this] { app().Load<frontend::frmOptions>().ShowModal(); }},
      {"frmHighScores", [this] { app().Load<frontend::frmHighScores>().ShowModal(); }},
      {"frmHelp", [this] { app().Load<frontend::frmHelp>().ShowModal(); }},
      {"frmCredits", [this] { app().Load<frontend::frmCredits>().ShowModal(); }},
      {"frmControls", [this] { app().Load<frontend::frmControls>().ShowModal(); }},
  };
  for (bool pad : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.form) + (pad ? " by the pad" : " by the key"));
      app().Reset();
      // Played() is cleared after the menu sounds load, so it holds only what the close plays.
      quarrow::LoadMenuSounds();
      quarrow::MuSol().ClearPlayed();
      const int64_t t = app().NowMs();
      if (pad) {
        script.PadAdded(t + 5, 4);
        script.PadHold(4, PadButton::East, t + 10, t + 20);
      } else {
        script.KeyDown(t + 10, Key::Escape);
      }
      c.show();  // returns when the screen has gone
      EXPECT_EQ(app().Find(c.form), nullptr);
      EXPECT_LT(app().NowMs(), t + 50);
      EXPECT_EQ(quarrow::MuSol().Played(), (std::vector<int16_t>{2}));  // as the close button sounds
    }
  EXPECT_TRUE(DataExists("settings.txt"));  // Esc on the options saves, as their button does
  EXPECT_TRUE(DataExists("options.txt"));
}

// Down moves from where the previous screen left the focus, so round i opens screen i through
// imgButton(i). Esc closes it, and the focus stays on the button that opened it.
TEST_F(KeyboardTest, EnterOpensEachScreenFromTheMenu) {
  app().Load<frontend::frmMain>().Show();
  const char* screens[] = {"frmOptions", "frmHighScores", "frmHelp", "frmCredits"};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(screens[i - 1]);
    const int64_t t = app().NowMs();
    script.KeyDown(t + 10, Key::Down);
    // Odd i uses Enter and even i uses Space, so both keys are shown to open a screen.
    script.KeyDown(t + 20, i % 2 ? Key::Enter : Key::Space);
    bool open = false;
    // Checked at +40, between opening at +20 and Esc at +50.
    At(t + 40, [&] { open = app().Find(screens[i - 1]) != nullptr; });
    script.KeyDown(t + 50, Key::Escape);
    app().RunFor(100);
    EXPECT_TRUE(open);
    EXPECT_EQ(app().Find(screens[i - 1]), nullptr);
    EXPECT_EQ(FocusOf("frmMain"), "imgButton(" + std::to_string(i) + ")");  // where it was
  }
  // Closing the screens with Esc must not end the program.
  EXPECT_FALSE(app().Ended());
}

// The first Esc or pad East on the menu only moves the focus to Exit, imgButton(5); a second keeps
// it there. Enter or pad South then ends the program. Pad 2 is added before its first hold.
TEST_F(KeyboardTest, EscOnTheMenuGoesToExitAndEnterThenLeaves) {
  for (bool pad : {false, true}) {
    app().Reset();
    app().Load<frontend::frmMain>().Show();
    EXPECT_EQ(FocusOf("frmMain"), "imgButton(0)");
    if (pad) {
      script.PadAdded(app().NowMs() + 1, 2);
      script.PadHold(2, PadButton::East, app().NowMs() + 10, app().NowMs() + 20);
    } else {
      script.KeyDown(app().NowMs() + 10, Key::Escape);
    }
    app().RunFor(30);
    EXPECT_EQ(FocusOf("frmMain"), "imgButton(5)") << pad;
    EXPECT_FALSE(app().Ended()) << pad;
    Press(Key::Escape);  // again: still Exit
    EXPECT_EQ(FocusOf("frmMain"), "imgButton(5)") << pad;
    if (pad) script.PadHold(2, PadButton::South, app().NowMs() + 10, app().NowMs() + 20);
    else script.KeyDown(app().NowMs() + 10, Key::Enter);
    app().RunFor(30);
    EXPECT_TRUE(app().Ended()) << pad;
  }
}

TEST_F(KeyboardTest, OptionsByKeysAndSavedOnEsc) {
  WriteData("settings.txt", "1,1,0\r\n");
  MuSolVar::MusicOn = -1;
  quarrow::LoadMenuSounds();
  quarrow::MuSol().ClearPlayed();
  app().Load<frontend::frmOptions>().Show();
  // The focus starts on the music label, where Right turns music off and Enter turns it on again,
  // playing track 0.
  Press(Key::Right);  // music off
  EXPECT_EQ(MuSolVar::MusicOn, 0);
  Press(Key::Enter);  // and on again: the music starts
  EXPECT_EQ(MuSolVar::MusicOn, -1);
  EXPECT_EQ(quarrow::MuSol().Played(), (std::vector<int16_t>{0}));
  // On linVolume(0), four Lefts bring the music volume down to 60, at 10 per step. The device
  // level uses a 0–128 scale: 60 * 128 / 100 = 76.
  Press(Key::Down);
  for (int i = 0; i < 4; ++i) Press(Key::Left);
  EXPECT_EQ(MuSolVar::MusicVolume, 60);
  EXPECT_EQ(plat::SoundDevice::MusicLevel(), 60 * 128 / 100);  // heard at once
  Press(Key::Down);
  Press(Key::Left);  // sound effects off
  EXPECT_EQ(MuSolVar::SoundOn, 0);
  Press(Key::Down);
  // The sound volume stops at 0 however often Left is pressed. One Right then gives 10, heard as
  // 10 * 128 / 100 = 12.
  for (int i = 0; i < 12; ++i) Press(Key::Left);  // no lower than silence
  EXPECT_EQ(MuSolVar::SoundVolume, 0);
  Press(Key::Right);
  EXPECT_EQ(MuSolVar::SoundVolume, 10);
  EXPECT_EQ(plat::SoundDevice::EffectsLevel(), 10 * 128 / 100);
  // From linVolume(1), three Downs pass optDifficulty(0) and (1) and stop on (2).
  Press(Key::Down);
  Press(Key::Down);
  Press(Key::Down);  // "Hard"
  Press(Key::Space);
  EXPECT_EQ(MuSolVar::Difficulty, 2);
  Press(Key::Escape);
  EXPECT_EQ(app().Find("frmOptions"), nullptr);
  // settings.txt changed from "1,1,0" to "1,0,2": sound off in the second field, difficulty 2 in
  // the third. The volumes and fullscreen go to options.txt as name=value lines.
  EXPECT_EQ(ReadData("settings.txt"), "1,0,2\r\n");  // the same one line as ever
  EXPECT_EQ(ReadData("options.txt"), "music-volume=60\r\nsound-volume=10\r\nfullscreen=0\r\n");
}

TEST_F(KeyboardTest, AVolumeLineFollowsTheMouseToo) {
  app().Load<frontend::frmOptions>().Show();
  auto* line = Control<frontend::VolumeLine>("frmOptions", "linVolume", 1);
  ASSERT_NE(line, nullptr);
  // FormBounds is in form coordinates; each click lands 2 px inside one end, at mid-height.
  const plat::Rect r = line->FormBounds();
  script.MouseDown(10, "frmOptions", r.x + 2, r.y + r.h / 2);  // the left end: silence
  app().RunFor(20);
  EXPECT_EQ(MuSolVar::SoundVolume, 0);
  script.MouseDown(30, "frmOptions", r.x + r.w - 2, r.y + r.h / 2);
  app().RunFor(20);
  EXPECT_EQ(MuSolVar::SoundVolume, 100);
  EXPECT_EQ(FocusOf("frmOptions"), "linVolume(1)");  // the focus went with the click
}

// 40 rows, with page = VisibleRows(). Down adds 1 to the top row, PageDown adds a page, PageUp
// stops at 0, End shows the last page and Home goes to 0. With page 10 the tops are 1, 2, 12, 11,
// 1, 0, 30 and 0. The focus stays on imgButton(5), so Enter then closes the table.
TEST_F(KeyboardTest, TheTableScrollsByArrowsAndPages) {
  std::string file;
  for (int i = 0; i < 40; ++i) file += std::to_string(i) + ",\"1 - A\",\"X\"\r\n";
  WriteData("1.sco", file);
  app().Load<frontend::frmHighScores>().Show();
  auto* grid = Control<plat::Grid>("frmHighScores", "Grid");
  ASSERT_NE(grid, nullptr);
  const int page = grid->VisibleRows();
  struct Step {
    Key key;
    int top;
  } steps[] = {{Key::Down, 1}, {Key::Down, 2}, {Key::PageDown, 2 + page}, {Key::Up, 1 + page},
               {Key::PageUp, 1}, {Key::PageUp, 0}, {Key::End, 40 - page}, {Key::Home, 0}};
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(grid->TopRow(), s.top) << static_cast<int>(s.key);
  }
  EXPECT_EQ(FocusOf("frmHighScores"), "imgButton(5)");
  Press(Key::Enter);
  EXPECT_EQ(app().Find("frmHighScores"), nullptr);
}

TEST_F(KeyboardTest, InitialsEscIsCancelCaptionsPress) {
  struct Case {
    const char* how;
    std::vector<Key> keys;
    bool stores;
  } cases[] = {
      {"Esc", {Key::Escape}, false},
      {"Enter in the box", {Key::Enter}, true},
      {"Down to Cancel, Enter", {Key::Down, Key::Enter}, false},
      {"Tab twice to OK, Space", {Key::Tab, Key::Tab, Key::Space}, true},
      {"Shift+Tab to OK, Enter", {Key::BackTab, Key::Enter}, true},
  };
  // Text1 has the focus first; Label1(0) is OK and Label1(1) Cancel. Two Tabs or one BackTab reach
  // OK, and Down reaches Cancel. Each OK route stores the default initials AAA with score 70 at
  // level 2 "B"; Esc and Cancel store nothing.
  for (const Case& c : cases) {
    app().Reset();
    WriteData("1.sco", "");
    quarrow::Game().Score = 70;
    quarrow::Game().LevelNumber = 2;
    quarrow::Game().LevelName = "B";
    // The keys are scheduled before ShowModal because it blocks until the prompt closes.
    auto& prompt = app().Load<frontend::frmInitials>();
    int64_t t = app().NowMs() + 10;
    for (Key k : c.keys) {
      script.KeyDown(t, k);
      script.KeyUp(t + 5, k);
      t += 10;
    }
    // If the table opens after the prompt, it is unloaded here so the run returns to the menu.
    At(t + 20, [&] {
      if (auto* table = app().Find("frmHighScores")) table->Unload();
    });
    prompt.ShowModal();
    app().RunFor(50);
    EXPECT_EQ(app().Find("frmInitials"), nullptr) << c.how;
    EXPECT_NE(app().Find("frmMain"), nullptr) << c.how;
    EXPECT_EQ(ReadData("1.sco"), c.stores ? "70,\"2 - B\",\"AAA\"\r\n" : "") << c.how;
  }
}

// Esc held in play opens frmLeave and stops the game: no HiResTimer 1–4 runs, and TimeLeft and
// ClockTicks stay the same from +1200 to +3900. Y, Enter, pad South or a click on Yes return to
// the menu and its theme. The other answers resume play with timers 1–3 on and 4 off. Either way,
// no score and no initials prompt.
TEST_F(KeyboardTest, EscInPlayAsksToLeaveGameStopped) {
  struct Case {
    const char* how;
    std::function<void(int64_t)> answer;
    bool leaves;
  } cases[] = {
      {"Y", [this](int64_t t) { script.KeyDown(t, Key::Y); }, true},
      {"Enter", [this](int64_t t) { script.KeyDown(t, Key::Enter); }, true},
      {"N", [this](int64_t t) { script.KeyDown(t, Key::N); }, false},
      {"Esc", [this](int64_t t) { script.KeyDown(t, Key::Escape); }, false},
      {"Right, Enter", [this](int64_t t) { script.KeyDown(t, Key::Right), script.KeyDown(t + 5, Key::Enter); }, false},
      {"pad South", [this](int64_t t) { script.PadHold(6, PadButton::South, t, t + 10); }, true},
      {"pad East", [this](int64_t t) { script.PadHold(6, PadButton::East, t, t + 10); }, false},
      {"a click on Yes", [this](int64_t t) { script.Click(t, "frmLeave", "lblAnswer", 0); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    app().Reset();
    WriteData("1.sco", "");
    StartGame(300);
    ASSERT_NE(Game(), nullptr);
    const int64_t t0 = app().NowMs();
    // Pad 6 is added in every case so the pad answers have a pad, and all cases run alike.
    script.PadAdded(t0 + 100, 6);
    script.Hold(Key::Escape, t0 + 1000, 1100 + t0);
    struct Seen {
      bool asked = false;
      int32_t time = 0;
      int16_t clockTicks = 0;
      // true by default, so a missing game form fails the early check.
      bool anyTimer = true;
    } early, late;
    auto look = [&](Seen& s) {
      s.asked = app().Find("frmLeave") != nullptr;
      s.time = quarrow::Game().TimeLeft;
      s.clockTicks = quarrow::Game().ClockTicks;
      if (auto* g = Game()) {
        s.anyTimer = false;
        for (int n = 1; n <= 4; ++n) s.anyTimer = s.anyTimer || g->HiResTimer(n).Enabled();
      }
    };
    At(t0 + 1200, [&] { look(early); });
    At(t0 + 3900, [&] { look(late); });
    // The answer comes at +4000, after the late look.
    c.answer(t0 + 4000);
    app().RunFor(5000);
    EXPECT_TRUE(early.asked);
    EXPECT_TRUE(late.asked);
    EXPECT_FALSE(early.anyTimer);
    EXPECT_EQ(late.time, early.time);  // the clock stood still
    EXPECT_EQ(late.clockTicks, early.clockTicks);
    EXPECT_EQ(app().Find("frmLeave"), nullptr);
    EXPECT_EQ(app().Find("frmInitials"), nullptr);  // never: leaving is the close box's way
    EXPECT_EQ(ReadData("1.sco"), "");
    if (c.leaves) {
      EXPECT_EQ(Game(), nullptr);
      EXPECT_NE(app().Find("frmMain"), nullptr);
      EXPECT_EQ(quarrow::MuSol().TrackFiles().at(0), "theme.mid");
    } else {
      ASSERT_NE(Game(), nullptr);
      EXPECT_EQ(app().Find("frmMain"), nullptr);
      EXPECT_LT(quarrow::Game().TimeLeft, early.time);  // going on again
      for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Game()->HiResTimer(n).Enabled()) << n;
      EXPECT_FALSE(Game()->HiResTimer(4).Enabled());
    }
  }
}

// P or Pause opens the help and stops the clock: TimeLeft at +1500 equals TimeLeft at +3500. The
// same key closes the help, and afterwards the clock runs down again.
TEST_F(KeyboardTest, PAndPauseAreThePauseAndEndItToo) {
  for (Key k : {Key::P, Key::Pause}) {
    SCOPED_TRACE(static_cast<int>(k));
    app().Reset();
    StartGame(300);
    const int64_t t0 = app().NowMs();
    script.Hold(k, t0 + 1000, t0 + 1040);
    bool help = false;
    int32_t during = 0, later = 0;
    At(t0 + 1500, [&] {
      help = app().Find("frmHelp") != nullptr;
      during = quarrow::Game().TimeLeft;
    });
    At(t0 + 3500, [&] { later = quarrow::Game().TimeLeft; });
    script.Hold(k, t0 + 3600, t0 + 3700);  // the same key ends the pause
    app().RunFor(6000);
    EXPECT_TRUE(help);
    EXPECT_EQ(later, during);
    EXPECT_EQ(app().Find("frmHelp"), nullptr);
    ASSERT_NE(Game(), nullptr);
    EXPECT_LT(quarrow::Game().TimeLeft, during);  // and the game goes on, not paused again
  }
}

// P and Pause are the pause only while no action has them: given to
// walking up, they walk and never open the help.
TEST_F(KeyboardTest, PAndPauseGivenToAWalkOnlyWalk) {
  // Restores the default bindings on every way out of the test, a failed ASSERT included.
  struct Defaults {
    ~Defaults() { quarrow::Bindings() = quarrow::KeyBindings{}; }
  } atTheEnd;
  for (Key k : {Key::P, Key::Pause}) {
    SCOPED_TRACE(quarrow::KeyName(k));
    app().Reset();
    quarrow::Bindings() = quarrow::KeyBindings{};
    quarrow::SetKey(quarrow::Bindings(), quarrow::PlayAction::Up, quarrow::KeyChord{k});
    StartGame(300);
    ASSERT_NE(Game(), nullptr);
    const int16_t startY = quarrow::Game().PlayerY;
    const int64_t t0 = app().NowMs();
    script.Hold(k, t0 + 500, t0 + 540);
    bool help = false;
    // Polled every 50 ms over the hold and the second after it, so even a brief help screen is
    // caught.
    for (int64_t t = t0 + 500; t <= t0 + 1500; t += 50)
      At(t, [&] { help = help || app().Find("frmHelp") != nullptr; });
    app().RunFor(1600);
    EXPECT_FALSE(help);
    ASSERT_NE(Game(), nullptr);
    // A single tap walks the player 32 units up, to a lower y.
    EXPECT_EQ(quarrow::Game().PlayerY, startY - 32);
  }
}

TEST_F(KeyboardTest, KeyClosingHelpIsNotTakenByTheGame) {
  // Esc closes the help without asking to leave; Space on its button takes
  // no swig; the pad's Start closes it and does not open it again.
  struct Case {
    const char* how;
    std::function<void(int64_t)> close;
  } cases[] = {
      {"Esc", [this](int64_t t) { script.Hold(Key::Escape, t, t + 200); }},
      {"Space", [this](int64_t t) { script.Hold(Key::Space, t, t + 200); }},
      {"pad Start", [this](int64_t t) { script.PadHold(3, PadButton::Start, t, t + 200); }},
      {"pad East", [this](int64_t t) { script.PadHold(3, PadButton::East, t, t + 200); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    app().Reset();
    StartGame(300);
    // Two swigs, so one taken by Space would show as a drop.
    quarrow::Game().AleCount = 2;
    const int64_t t0 = app().NowMs();
    script.PadAdded(t0 + 5, 3);
    // F1 at +500 opens the help that each case then closes.
    script.Hold(Key::F1, t0 + 500, t0 + 540);
    c.close(t0 + 1500);
    bool asked = false, helpAgain = false;
    // Checked 150 ms into a 200 ms hold, so a key still down after the help closes must not reach
    // the game.
    At(t0 + 1650, [&] {
      asked = app().Find("frmLeave") != nullptr;
      helpAgain = app().Find("frmHelp") != nullptr;
    });
    app().RunFor(2500);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(helpAgain);
    EXPECT_EQ(quarrow::Game().AleCount, 2);
    EXPECT_NE(Game(), nullptr);
  }
}

TEST_F(KeyboardTest, FullscreenIsKeptForTheNextGame) {
  StartGame(300);
  ASSERT_NE(Game(), nullptr);
  EXPECT_FALSE(Game()->Fullscreen());
  script.KeyDown(app().NowMs() + 10, Key::Enter, true);  // Alt+Enter
  app().RunFor(50);
  ASSERT_TRUE(Game()->Fullscreen());
  // The choice is written to options.txt as soon as it is made.
  EXPECT_EQ(ReadData("options.txt"), "music-volume=100\r\nsound-volume=100\r\nfullscreen=1\r\n");
  script.Close(app().NowMs() + 10, "frmGame");
  app().RunFor(50);
  ASSERT_EQ(Game(), nullptr);
  // The next start of the program reads it, and the next game opens fullscreen.
  MuSolVar::GameFullscreen = false;
  frontend::LoadOptions();
  // Enter on the menu starts the next game.
  Press(Key::Enter);
  ASSERT_NE(Game(), nullptr);
  EXPECT_TRUE(Game()->Fullscreen());
  script.KeyDown(app().NowMs() + 10, Key::Enter, true);
  app().RunFor(50);
  EXPECT_FALSE(Game()->Fullscreen());
  EXPECT_EQ(ReadData("options.txt"), "music-volume=100\r\nsound-volume=100\r\nfullscreen=0\r\n");
}

// The pack name box frames each whole button, as every other screen does; a
// name the box refuses gets the focus back to be mended.
TEST_F(KeyboardTest, PackBoxFramesButtonsRefusedNameGetsFocus) {
  frontend::PackNameQuestion q;
  q.okCaption = "Make";
  int asked = 0;
  // Refuses the first answer (asked becomes 1, and 1 > 1 is false) and accepts from the second on.
  q.accept = [&asked](const std::string&, const std::string&) { return ++asked > 1; };
  auto& box = app().Load<frontend::frmPackName>(q);
  box.Show();
  Press(Key::Tab);
  Press(Key::Tab);
  Press(Key::Tab);  // Make
  ASSERT_EQ(FocusOf("frmPackName"), "Label1(0)");
  // The frame must enclose the button's face on every side.
  const plat::Rect frame = box.Order().Highlight(box, box.Focus());
  const plat::Rect face = box.Find("Label1", 0)->Bounds();
  EXPECT_LE(frame.x, face.x);
  EXPECT_LE(frame.y, face.y);
  EXPECT_GE(frame.x + frame.w, face.x + face.w);
  EXPECT_GE(frame.y + frame.h, face.y + face.h);
  Press(Key::Enter);  // refused
  EXPECT_EQ(asked, 1);
  // The refused name's box takes the focus back, and the box stays open.
  EXPECT_EQ(FocusOf("frmPackName"), "txtPack");
}

// The whole program goes fullscreen, the menu and the screens over it too,
// and the choice is kept as from a game.
TEST_F(KeyboardTest, FullscreenFromTheMenuIsKept) {
  // Alt+Enter on the menu makes the whole program fullscreen and saves it at once. Options, opened
  // by click, is fullscreen too; Alt+Enter there turns it off for all, and Esc at +40 closes the
  // options.
  auto& menu = app().Load<frontend::frmMain>();
  menu.Show();
  script.KeyDown(app().NowMs() + 10, Key::Enter, true);  // Alt+Enter
  app().RunFor(50);
  EXPECT_TRUE(app().Fullscreen());
  EXPECT_EQ(ReadData("options.txt"), "music-volume=100\r\nsound-volume=100\r\nfullscreen=1\r\n");
  script.Click(app().NowMs() + 10, "frmMain", "imgButton", 1);  // Options
  At(app().NowMs() + 20, [&] {
    EXPECT_TRUE(app().Find("frmOptions")->Fullscreen());
    script.KeyDown(app().NowMs() + 1, Key::Enter, true);  // and back, from the options
  });
  script.KeyDown(app().NowMs() + 40, Key::Escape);
  app().RunFor(60);
  EXPECT_EQ(app().Find("frmOptions"), nullptr);
  EXPECT_FALSE(app().Fullscreen());
  EXPECT_EQ(ReadData("options.txt"), "music-volume=100\r\nsound-volume=100\r\nfullscreen=0\r\n");
}

}  // namespace
}  // namespace frontend_test
