// The keys and pad buttons the player chooses: play with them (and nothing
// with the keys given away), the Controls screen by keys, pad and mouse, the
// file they are kept in, and what the game shows of them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/frontend/FrontEndFixture.h"
#include "game/GameState.h"
#include "play/KeyBindings.h"
#include "audio/MuSolVar.h"
#include "frontend/Options.h"
#include "replay/Replay.h"
#include "replay/Check.h"
#include "play/Screens.h"
#include "frontend/frmControls.h"
#include "play/frmGame.h"

namespace frontend_test {
namespace {

using plat::Key;
using plat::PadButton;
using quarrow::PlayAction;

class ControlsTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    quarrow::Bindings() = quarrow::KeyBindings{};
  }
  void TearDown() override {
    quarrow::Bindings() = quarrow::KeyBindings{};
    FrontEndTest::TearDown();
  }
  void Press(Key k, bool alt = false) {
    const int64_t t = app().NowMs() + 10;
    script.KeyDown(t, k, alt);
    script.KeyUp(t + 5, k);
    app().RunFor(20);
  }
  void PadPress(PadButton b) {
    const int64_t t = app().NowMs() + 10;
    script.PadHold(9, b, t, t + 5);
    app().RunFor(20);
  }
  void StartGame() {
    WriteData("m1.lvl", FixtureLevel("Fixture Hall", 300, 300));
    MuSolVar::Difficulty = 1;
    app().Load<frontend::frmMain>().Show();
    Press(Key::Enter);
  }
  quarrow::frmGame* Game() { return app().Find<quarrow::frmGame>("frmGame"); }
  std::string Caption(const std::string& form, const std::string& name, int index = -1) {
    if (auto* b = Control<plat::CommandButton>(form, name, index)) return b->Caption();
    if (auto* l = Control<plat::Label>(form, name, index)) return l->Caption();
    return "<none>";
  }
};

// One way of pressing: from t for ms milliseconds.
using Way = std::function<void(plat::Script&, int64_t t, int64_t ms)>;
Way KeyWay(Key k) {
  return [k](plat::Script& s, int64_t t, int64_t ms) { s.Hold(k, t, t + ms); };
}
Way PadWay(PadButton b) {
  return [b](plat::Script& s, int64_t t, int64_t ms) { s.PadHold(9, b, t, t + ms); };
}

TEST_F(ControlsTest, RemappedKeysPlayAndTheOldOnesDoNothing) {
  struct Case {
    const char* how;
    const char* options;  // options.txt
    Way oldRight, newRight, oldSwig, newSwig, oldHelp, newHelp, oldLeave, newLeave;
    Way down, left, up;  // the other walks, as the player has them
  } cases[] = {
      {"WASD", "key-up=W\r\nkey-down=S\r\nkey-left=A\r\nkey-right=D\r\nkey-swig=X\r\nkey-help=H\r\nkey-leave=Q\r\n",
       KeyWay(Key::Right), KeyWay(Key::D), KeyWay(Key::Space), KeyWay(Key::X), KeyWay(Key::F1), KeyWay(Key::H),
       KeyWay(Key::Escape), KeyWay(Key::Q), KeyWay(Key::S), KeyWay(Key::A), KeyWay(Key::W)},
      {"a pad remap", "pad-right=RightShoulder\r\npad-swig=West\r\npad-help=Back\r\npad-leave=North\r\n",
       PadWay(PadButton::DpadRight), PadWay(PadButton::RightShoulder), PadWay(PadButton::South),
       PadWay(PadButton::West), PadWay(PadButton::Start), PadWay(PadButton::Back), PadWay(PadButton::East),
       PadWay(PadButton::North), PadWay(PadButton::DpadDown), PadWay(PadButton::DpadLeft),
       PadWay(PadButton::DpadUp)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    app().Reset();
    WriteData("options.txt", std::string("music-volume=100\r\n") + c.options);
    frontend::LoadOptions();
    std::optional<quarrow::replay::Replay> kept;
    quarrow::Screens().keepReplay = [&](const quarrow::replay::Replay& r) { kept = r; };
    StartGame();
    ASSERT_NE(Game(), nullptr);
    quarrow::Game().AleCount = 2;
    const int64_t t0 = app().NowMs();
    script.PadAdded(t0 + 5, 9);
    struct Seen {
      int x = 0, y = 0, ale = 0;
      bool help = false, leave = false;
    };
    Seen afterOld, afterNew;
    auto look = [&](Seen& s) {
      s.x = quarrow::Game().PlayerX;
      s.y = quarrow::Game().PlayerY;
      s.ale = quarrow::Game().AleCount;
      s.help = app().Find("frmHelp") != nullptr;
      s.leave = app().Find("frmLeave") != nullptr;
    };
    // The old ways first: right held long enough to walk two cells, a swig,
    // the help and the question; nothing of it may happen.
    c.oldRight(script, t0 + 100, 700);
    c.oldSwig(script, t0 + 900, 40);
    c.oldHelp(script, t0 + 1100, 40);
    c.oldLeave(script, t0 + 1300, 40);
    At(t0 + 1600, [&] { look(afterOld); });
    // Then the player's own: a tap walks one cell, a swig is taken.
    c.newRight(script, t0 + 1700, 20);
    c.newSwig(script, t0 + 2200, 40);
    At(t0 + 2500, [&] { look(afterNew); });
    // Round one cell: down, left, up, back to where he started.
    Seen downSeen, leftSeen, upSeen;
    c.down(script, t0 + 2600, 20);
    At(t0 + 3000, [&] { look(downSeen); });
    c.left(script, t0 + 3100, 20);
    At(t0 + 3500, [&] { look(leftSeen); });
    c.up(script, t0 + 3600, 20);
    At(t0 + 4000, [&] { look(upSeen); });
    app().RunFor(4100);
    EXPECT_EQ(afterOld.x, 288);
    EXPECT_EQ(afterOld.ale, 2);
    EXPECT_FALSE(afterOld.help);
    EXPECT_FALSE(afterOld.leave);
    EXPECT_EQ(afterNew.x, 320);
    EXPECT_EQ(afterNew.ale, 1);
    EXPECT_EQ(downSeen.y, afterNew.y + 32);
    EXPECT_EQ(leftSeen.x, 288);
    EXPECT_EQ(upSeen.y, afterNew.y);
    EXPECT_EQ(upSeen.x, 288);
    // The help is the pause; the same key or button ends it.
    Seen inHelp, inQuestion;
    int64_t t = app().NowMs();
    c.newHelp(script, t + 10, 40);
    At(t + 300, [&] { look(inHelp); });
    c.newHelp(script, t + 400, 40);
    app().RunFor(700);
    EXPECT_TRUE(inHelp.help);
    EXPECT_EQ(app().Find("frmHelp"), nullptr);
    ASSERT_NE(Game(), nullptr);
    t = app().NowMs();
    c.newLeave(script, t + 10, 40);
    At(t + 300, [&] { look(inQuestion); });
    script.KeyDown(t + 400, Key::Y);  // Y leaves, whatever the leave key
    app().RunFor(700);
    EXPECT_TRUE(inQuestion.leave);
    EXPECT_EQ(Game(), nullptr);
    // The replay kept the actions, not the keys: walking right is R, the
    // swig S, the help H, whatever made them; and it plays through. (Its end
    // is not compared: the ale was given by the test, not the cave.)
    ASSERT_TRUE(kept.has_value());
    const std::string text = quarrow::replay::Write(*kept);
    for (const char* line : {" R\n", " S\n", " H\n"}) EXPECT_NE(text.find(line), std::string::npos) << line << text;
    quarrow::replay::Result replayed;
    std::string error;
    ASSERT_TRUE(quarrow::replay::Check(*kept, (Base() / "data").string(), replayed, error)) << error;
    EXPECT_EQ(replayed.ticks, kept->result.ticks);
    quarrow::Screens().keepReplay = nullptr;
  }
}

TEST_F(ControlsTest, MenusKeepTheirKeysWhateverPlayUses) {
  // Play walks on Enter and Tab and swigs on Down; the options still answer
  // the arrows, Tab, Enter and Esc as always.
  WriteData("options.txt", "key-up=Enter\r\nkey-down=Tab\r\nkey-swig=Down\r\n");
  frontend::LoadOptions();
  app().Load<frontend::frmOptions>().Show();
  auto focus = [this] { return app().Find("frmOptions")->Focus(); };
  const plat::Control* first = focus();
  Press(Key::Down);
  EXPECT_NE(focus(), first);
  Press(Key::Up);
  EXPECT_EQ(focus(), first);
  Press(Key::Tab);
  EXPECT_NE(focus(), first);
  Press(Key::Escape);
  EXPECT_EQ(app().Find("frmOptions"), nullptr);
  EXPECT_NE(ReadData("options.txt").find("key-up=Enter\r\n"), std::string::npos);
}

TEST_F(ControlsTest, TheScreenByKeysPadAndMouse) {
  auto& screen = app().Load<frontend::frmControls>();
  screen.Show();
  const quarrow::KeyBindings& b = quarrow::Bindings();
  auto key = [this](int row) { return Caption("frmControls", "cmdKey", row); };
  auto pad = [this](int row) { return Caption("frmControls", "cmdPad", row); };
  auto status = [this] { return Caption("frmControls", "lblStatus"); };
  EXPECT_EQ(key(0), "Up");
  EXPECT_EQ(pad(4), "South");
  EXPECT_EQ(key(7), "Alt+Enter");
  EXPECT_EQ(pad(7), "none");

  // Enter on a row, then the new key.
  Press(Key::Enter);
  EXPECT_EQ(screen.Capturing(), 0);
  EXPECT_NE(status().find("Walk up"), std::string::npos);
  Press(Key::W);
  EXPECT_FALSE(screen.Capturing());
  EXPECT_EQ(b.Key(PlayAction::Up), quarrow::KeyChord{Key::W});
  EXPECT_EQ(key(0), "W");

  // A key another action has is named; Swap gives each the other's.
  for (int i = 0; i < 4; ++i) Press(Key::Down);
  Press(Key::Enter);
  EXPECT_EQ(screen.Capturing(), 4);
  Press(Key::W);
  ASSERT_TRUE(screen.Asking());
  EXPECT_NE(status().find("W is already the key for Walk up"), std::string::npos) << status();
  EXPECT_EQ(b.Key(PlayAction::Swig), quarrow::KeyChord{Key::Space});  // nothing changed yet
  Press(Key::Enter);  // on Swap
  EXPECT_FALSE(screen.Asking());
  EXPECT_EQ(b.Key(PlayAction::Swig), quarrow::KeyChord{Key::W});
  EXPECT_EQ(b.Key(PlayAction::Up), quarrow::KeyChord{Key::Space});
  EXPECT_EQ(key(0), "Space");
  EXPECT_EQ(key(4), "W");

  // Cancel keeps both; Esc while waiting for a key keeps the row's.
  Press(Key::Enter);
  Press(Key::Space);
  ASSERT_TRUE(screen.Asking());
  Press(Key::Escape);
  EXPECT_FALSE(screen.Asking());
  EXPECT_FALSE(screen.Capturing());
  EXPECT_EQ(b.Key(PlayAction::Swig), quarrow::KeyChord{Key::W});
  EXPECT_EQ(b.Key(PlayAction::Up), quarrow::KeyChord{Key::Space});
  ASSERT_NE(app().Find("frmControls"), nullptr);  // Esc ended the question, not the screen
  Press(Key::Enter);
  Press(Key::Escape);
  EXPECT_FALSE(screen.Capturing());
  EXPECT_EQ(b.Key(PlayAction::Swig), quarrow::KeyChord{Key::W});
  // A key that cannot be chosen is said so, and the row still waits.
  Press(Key::Enter);
  Press(Key::Other);
  EXPECT_EQ(screen.Capturing(), 4);
  EXPECT_NE(status().find("cannot be chosen"), std::string::npos);
  Press(Key::Escape);

  // The pad alone: its south button chooses the row, the next button is the row's.
  script.PadAdded(app().NowMs() + 1, 9);
  PadPress(PadButton::DpadDown);  // Help and pause
  PadPress(PadButton::South);
  EXPECT_EQ(screen.Capturing(), 5);
  PadPress(PadButton::West);
  EXPECT_FALSE(screen.Capturing());
  EXPECT_EQ(b.Pad(PlayAction::Help), Key::PadWest);
  EXPECT_EQ(pad(5), "West");

  // Fullscreen takes Alt with its key: Alt comes first and waits.
  screen.Capture(7);
  script.KeyDown(app().NowMs() + 10, Key::LeftAlt);
  script.KeyDown(app().NowMs() + 15, Key::F, true);
  script.KeyUp(app().NowMs() + 20, Key::F);
  script.KeyUp(app().NowMs() + 25, Key::LeftAlt);
  app().RunFor(40);
  EXPECT_EQ(b.Key(PlayAction::Fullscreen), (quarrow::KeyChord{Key::F, true}));
  EXPECT_EQ(key(7), "Alt+F");

  // The mouse: a click on a row's cell, then the key.
  script.Click(app().NowMs() + 10, "frmControls", "cmdKey", 3);
  app().RunFor(20);
  EXPECT_EQ(screen.Capturing(), 3);
  Press(Key::D);
  EXPECT_EQ(b.Key(PlayAction::Right), quarrow::KeyChord{Key::D});

  // What options.txt would keep now, then Defaults.
  EXPECT_EQ(quarrow::BindingsText(b),
            "key-up=Space\r\nkey-right=D\r\nkey-swig=W\r\npad-help=West\r\nkey-fullscreen=Alt+F\r\n");
  script.Click(app().NowMs() + 10, "frmControls", "cmdDefaults");
  app().RunFor(20);
  EXPECT_EQ(b, quarrow::KeyBindings{});
  EXPECT_EQ(key(0), "Up");
  EXPECT_EQ(pad(5), "Start");
  Press(Key::Escape);
  EXPECT_EQ(app().Find("frmControls"), nullptr);
}

// Fullscreen given the help's key by a swap: the help gets Enter alone, and
// that is what the screen shows and the file keeps.
TEST_F(ControlsTest, ASwapLeavesAltWithFullscreen) {
  auto& screen = app().Load<frontend::frmControls>();
  screen.Show();
  screen.Capture(7);
  Press(Key::F1);
  ASSERT_TRUE(screen.Asking());
  EXPECT_NE(Caption("frmControls", "lblStatus").find("gets Alt+Enter"), std::string::npos)
      << Caption("frmControls", "lblStatus");
  script.Click(app().NowMs() + 10, "frmControls", "cmdSwap");
  app().RunFor(20);
  EXPECT_EQ(Caption("frmControls", "cmdKey", 5), "Enter");
  EXPECT_EQ(Caption("frmControls", "cmdKey", 7), "F1");
  ASSERT_TRUE(frontend::SaveOptions());
  EXPECT_EQ(ReadData("options.txt"),
            "music-volume=100\r\nsound-volume=100\r\nfullscreen=0\r\nkey-help=Enter\r\nkey-fullscreen=F1\r\n");
  frontend::LoadOptions();
  EXPECT_EQ(quarrow::Bindings().Key(PlayAction::Help), quarrow::KeyChord{Key::Enter});
}

// Defaults while a row waits for its key: the wait ends there, and the
// next key press is nobody's.
TEST_F(ControlsTest, DefaultsEndTheWaitForAKey) {
  auto& screen = app().Load<frontend::frmControls>();
  screen.Show();
  script.Click(app().NowMs() + 10, "frmControls", "cmdKey", 2);
  app().RunFor(20);
  ASSERT_EQ(screen.Capturing(), 2);
  EXPECT_EQ(Caption("frmControls", "cmdKey", 2), "Press a key");
  script.Click(app().NowMs() + 10, "frmControls", "cmdDefaults");
  app().RunFor(20);
  EXPECT_FALSE(screen.Capturing());
  EXPECT_EQ(Caption("frmControls", "cmdKey", 2), "Left");
  EXPECT_EQ(Caption("frmControls", "cmdPad", 2), "D-pad left");
  Press(Key::W);
  EXPECT_EQ(quarrow::Bindings(), quarrow::KeyBindings{});
  EXPECT_EQ(Caption("frmControls", "cmdKey", 2), "Left");
}

// The Enter that chose a row is still held for a while, and the keyboard
// repeats it: none of its repeats is the row's new key.
TEST_F(ControlsTest, TheHeldEnterThatChoseARowIsNotItsKey) {
  auto& screen = app().Load<frontend::frmControls>();
  screen.Show();
  const int64_t t = app().NowMs();
  script.HoldRepeating(Key::Enter, t + 10, t + 900);  // repeats from t + 510
  app().RunFor(1000);
  EXPECT_EQ(screen.Capturing(), 0);
  EXPECT_EQ(Caption("frmControls", "cmdKey", 0), "Press a key");
  EXPECT_EQ(quarrow::Bindings(), quarrow::KeyBindings{});
  Press(Key::W);
  EXPECT_FALSE(screen.Capturing());
  EXPECT_EQ(quarrow::Bindings().Key(PlayAction::Up), quarrow::KeyChord{Key::W});
}

TEST_F(ControlsTest, FromOptionsSavedWithVolumes) {
  app().Load<frontend::frmOptions>().Show();
  const int64_t t = app().NowMs();
  // Down to the caption after the difficulty, Enter; on the Controls screen
  // Enter and W for walking up, Esc closes it; Esc closes the options.
  std::vector<Key> keys(7, Key::Down);
  for (Key k : {Key::Enter, Key::Enter, Key::W, Key::Escape, Key::Escape}) keys.push_back(k);
  std::string focusBefore;
  for (size_t i = 0; i < keys.size(); ++i) {
    script.KeyDown(t + 20 + 30 * static_cast<int64_t>(i), keys[i]);
    script.KeyUp(t + 30 + 30 * static_cast<int64_t>(i), keys[i]);
  }
  bool opened = false;
  At(t + 20 + 30 * 9 - 5, [&] { opened = app().Find("frmControls") != nullptr; });
  app().RunFor(1000);
  EXPECT_TRUE(opened);
  EXPECT_EQ(app().Find("frmControls"), nullptr);
  EXPECT_EQ(app().Find("frmOptions"), nullptr);
  EXPECT_EQ(ReadData("options.txt"), "music-volume=100\r\nsound-volume=100\r\nfullscreen=0\r\nkey-up=W\r\n");
  EXPECT_EQ(ReadData("settings.txt").find('\n'), ReadData("settings.txt").size() - 1);  // still its one line
}

TEST_F(ControlsTest, ADamagedEntryIsThatActionsDefaultAlone) {
  WriteData("options.txt",
            "music-volume=40\r\nsound-volume=70\r\nfullscreen=1\r\nkey-up=W\r\nkey-down=#!?\r\n"
            "key-left=A\r\npad-swig=Left Bumper\r\npad-help=Back\r\nkey-right=\r\n");
  frontend::LoadOptions();
  const quarrow::KeyBindings& b = quarrow::Bindings();
  const quarrow::KeyBindings d;
  EXPECT_EQ(b.Key(PlayAction::Up), quarrow::KeyChord{Key::W});
  EXPECT_EQ(b.Key(PlayAction::Down), d.Key(PlayAction::Down));
  EXPECT_EQ(b.Key(PlayAction::Left), quarrow::KeyChord{Key::A});
  EXPECT_EQ(b.Key(PlayAction::Right), d.Key(PlayAction::Right));
  EXPECT_EQ(b.Pad(PlayAction::Swig), d.Pad(PlayAction::Swig));
  EXPECT_EQ(b.Pad(PlayAction::Help), Key::PadBack);
  EXPECT_EQ(MuSolVar::MusicVolume, 40);
  EXPECT_EQ(MuSolVar::SoundVolume, 70);
  EXPECT_TRUE(MuSolVar::GameFullscreen);
  // Two lines naming one key or button: the action lower on the Controls
  // screen has its default back, whatever the order of the lines.
  const struct {
    const char* lines;
    PlayAction kept, back;
    bool pad;
  } clashes[] = {
      {"key-up=D\r\nkey-right=D\r\n", PlayAction::Up, PlayAction::Right, false},
      {"key-right=D\r\nkey-up=D\r\n", PlayAction::Up, PlayAction::Right, false},
      {"key-help=Q\r\nkey-leave=Q\r\n", PlayAction::Help, PlayAction::Leave, false},
      {"pad-swig=West\r\npad-help=West\r\n", PlayAction::Swig, PlayAction::Help, true},
  };
  for (const auto& c : clashes) {
    SCOPED_TRACE(c.lines);
    WriteData("options.txt", c.lines);
    frontend::LoadOptions();
    if (c.pad) {
      EXPECT_EQ(b.Pad(c.kept), Key::PadWest);
      EXPECT_EQ(b.Pad(c.back), d.Pad(c.back));
    } else {
      EXPECT_NE(b.Key(c.kept), d.Key(c.kept));
      EXPECT_EQ(b.Key(c.back), d.Key(c.back));
    }
    for (PlayAction x : quarrow::kAllActions) {
      EXPECT_FALSE(quarrow::KeyUser(b, b.Key(x), x)) << quarrow::ActionName(x);
      EXPECT_FALSE(quarrow::PadUser(b, b.Pad(x), x)) << quarrow::ActionName(x);
    }
  }
  // An options.txt of before, with the volumes alone: the game's own keys.
  WriteData("options.txt", "music-volume=40\r\nsound-volume=70\r\nfullscreen=0\r\n");
  frontend::LoadOptions();
  EXPECT_EQ(quarrow::Bindings(), d);
  // And written back, it is the same file.
  ASSERT_TRUE(frontend::SaveOptions());
  EXPECT_EQ(ReadData("options.txt"), "music-volume=40\r\nsound-volume=70\r\nfullscreen=0\r\n");
}

TEST_F(ControlsTest, TheGameNamesThePlayersKeys) {
  struct Case {
    const char* options;
    const char* move;   // in the help's first line
    const char* swig;   // the help's line about ale
    const char* helpKey;
    const char* back;   // the question's way back
  } cases[] = {
      {"", "the arrow keys", "SPACEBAR", "F1", "N or Esc: back"},
      {"key-up=W\nkey-down=S\nkey-left=A\nkey-right=D\nkey-swig=X\nkey-help=H\nkey-leave=Q\n",
       "the keys W, S, A and D", "the X key", "H", "N, Esc or Q: back"},
      {"key-help=Keypad8\nkey-leave=RightShift\n", "the arrow keys", "SPACEBAR", "Keypad 8",
       "N, Esc or Right Shift: back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    app().Reset();
    WriteData("options.txt", c.options);
    frontend::LoadOptions();
    StartGame();
    ASSERT_NE(Game(), nullptr);
    auto* hint = Control<plat::Label>("frmGame", "Label2", 1);
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->Caption().find(std::string("Press ") + c.helpKey + " for HELP"), std::string::npos)
        << hint->Caption();
    EXPECT_LE(plat::TextWidth(hint->Caption(), plat::FontSpec{8.25, false, false}), hint->Bounds().w);
    // The help, opened from the menu, and the question.
    auto& help = app().Load<frontend::frmHelp>();
    help.Show();
    EXPECT_NE(Caption("frmHelp", "Label3", 0).find(c.move), std::string::npos) << Caption("frmHelp", "Label3", 0);
    EXPECT_NE(Caption("frmHelp", "Label3", 5).find(c.swig), std::string::npos) << Caption("frmHelp", "Label3", 5);
    EXPECT_NE(Caption("frmHelp", "Label3", 6).find(std::string("the ") + c.helpKey + " key"), std::string::npos);
    const bool walksChosen = std::string(c.move) != "the arrow keys";
    ASSERT_NE(app().Find("frmHelp")->Find("Image1"), nullptr);
    EXPECT_EQ(app().Find("frmHelp")->Find("Image1")->Visible(), !walksChosen);
    EXPECT_EQ(Caption("frmHelp", "lblKeyName", 0), walksChosen ? "W" : "<none>");
    help.Unload();
    app().Load<frontend::frmLeave>(std::make_shared<bool>()).Show();
    EXPECT_NE(Caption("frmLeave", "lblKeys").find(c.back), std::string::npos) << Caption("frmLeave", "lblKeys");
  }
}

// Alt is a key and a part of Alt+Enter at once: Help on Left Alt would open
// at every Alt+Enter. A bare Alt is refused while an action is done with Alt
// held, and a chord with Alt while an action is a bare Alt; a file that
// holds both has the bare one back at its default.
TEST_F(ControlsTest, AModifierIsAKeyOrAPartOfAChordNotBoth) {
  auto& screen = app().Load<frontend::frmControls>();
  screen.Show();
  const quarrow::KeyBindings& b = quarrow::Bindings();
  auto status = [this] { return Caption("frmControls", "lblStatus"); };
  for (Key alt : {Key::LeftAlt, Key::RightAlt}) {
    screen.Capture(5);  // Help and pause
    Press(alt, true);
    EXPECT_EQ(screen.Capturing(), 5);
    EXPECT_EQ(b.Key(PlayAction::Help), quarrow::KeyChord{Key::F1});
    EXPECT_NE(status().find(quarrow::KeyName(alt) + " cannot be chosen while Fullscreen is Alt+Enter"), std::string::npos)
        << status();
    Press(Key::Escape);
  }
  // Fullscreen on a key of its own: Alt is free to be a key.
  screen.Capture(7);
  Press(Key::F11);
  screen.Capture(5);
  Press(Key::LeftAlt, true);
  EXPECT_EQ(b.Key(PlayAction::Help), quarrow::KeyChord{Key::LeftAlt});
  // ... and then no chord with Alt for fullscreen.
  screen.Capture(7);
  script.KeyDown(app().NowMs() + 10, Key::RightAlt, true);
  script.KeyDown(app().NowMs() + 15, Key::F, true);
  script.KeyUp(app().NowMs() + 20, Key::F);
  script.KeyUp(app().NowMs() + 25, Key::RightAlt);
  app().RunFor(40);
  EXPECT_EQ(screen.Capturing(), 7);
  EXPECT_EQ(b.Key(PlayAction::Fullscreen), quarrow::KeyChord{Key::F11});
  EXPECT_NE(status().find("Alt+F cannot be chosen while Help and pause is Left Alt"), std::string::npos) << status();
  Press(Key::Escape);
  screen.Unload();

  // The file: Help on Left Alt beside Alt+Enter is Help on F1; beside F11 it stays.
  const struct {
    const char* options;
    quarrow::KeyChord help;
  } files[] = {{"key-help=LeftAlt\r\n", quarrow::KeyChord{Key::F1}},
               {"key-swig=RightAlt\r\nkey-fullscreen=Alt+F\r\n", quarrow::KeyChord{Key::F1}},
               {"key-help=LeftAlt\r\nkey-fullscreen=F11\r\n", quarrow::KeyChord{Key::LeftAlt}}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.options);
    WriteData("options.txt", f.options);
    frontend::LoadOptions();
    EXPECT_EQ(b.Key(PlayAction::Help), f.help);
    EXPECT_EQ(b.Key(PlayAction::Swig), quarrow::KeyChord{Key::Space});
  }

  // In play, Alt+Enter goes fullscreen and opens no help.
  app().Reset();
  WriteData("options.txt", "key-help=LeftAlt\r\n");
  frontend::LoadOptions();
  StartGame();
  ASSERT_NE(Game(), nullptr);
  const int64_t t = app().NowMs() + 10;
  script.KeyDown(t, Key::LeftAlt, true);
  script.KeyDown(t + 10, Key::Enter, true);
  script.KeyUp(t + 20, Key::Enter);
  script.KeyUp(t + 30, Key::LeftAlt);
  app().RunFor(200);
  EXPECT_EQ(app().Find("frmHelp"), nullptr);
  ASSERT_NE(Game(), nullptr);
  EXPECT_TRUE(Game()->Fullscreen());
}

// The help key closes the help whatever key it is: an arrow or Tab, which the
// help's focus order would otherwise take first, too.
TEST_F(ControlsTest, TheHelpKeyClosesTheHelpWhateverKeyItIs) {
  for (Key k : {Key::Up, Key::Left, Key::Tab}) {
    SCOPED_TRACE(quarrow::KeyName(k));
    app().Reset();
    quarrow::Bindings() = quarrow::KeyBindings{};
    quarrow::SetKey(quarrow::Bindings(), PlayAction::Help, quarrow::KeyChord{k});
    StartGame();
    ASSERT_NE(Game(), nullptr);
    const int64_t t = app().NowMs();
    script.Hold(k, t + 300, t + 320);   // opens the help: the pause
    script.Hold(k, t + 800, t + 820);   // and closes it
    bool help = false;
    int32_t paused = 0;
    At(t + 600, [&] {
      help = app().Find("frmHelp") != nullptr;
      paused = quarrow::Game().TimeLeft;
    });
    app().RunFor(2000);
    EXPECT_TRUE(help);
    EXPECT_EQ(app().Find("frmHelp"), nullptr);
    ASSERT_NE(Game(), nullptr);
    EXPECT_LT(quarrow::Game().TimeLeft, paused);  // the game goes on
  }
}

// The player's leave key or button, pressed again in the question, goes back
// to the game, whichever it is: Enter and Space, South and Start too (they
// would otherwise answer the focused "Yes").
TEST_F(ControlsTest, TheLeaveKeyPressedAgainGoesBack) {
  struct Case {
    const char* what;
    std::function<void(quarrow::KeyBindings&)> bind;
    Way press;
    const char* keys;  // the question's line of keys
  };
  auto key = [](Key k) {
    return [k](quarrow::KeyBindings& b) { quarrow::SetKey(b, PlayAction::Leave, quarrow::KeyChord{k}); };
  };
  auto pad = [](Key k) { return [k](quarrow::KeyBindings& b) { quarrow::SetPad(b, PlayAction::Leave, k); }; };
  const Case cases[] = {
      {"Enter", key(Key::Enter), KeyWay(Key::Enter), "Y: leave      N, Esc or Enter: back"},
      {"Space", key(Key::Space), KeyWay(Key::Space), "Y or Enter: leave      N, Esc or Space: back"},
      {"Y", key(Key::Y), KeyWay(Key::Y), "Enter: leave      N, Esc or Y: back"},
      {"Q", key(Key::Q), KeyWay(Key::Q), "Y or Enter: leave      N, Esc or Q: back"},
      {"pad South", pad(Key::PadSouth), PadWay(PadButton::South), "Y or Enter: leave      N or Esc: back"},
      {"pad Start", pad(Key::PadStart), PadWay(PadButton::Start), "Y or Enter: leave      N or Esc: back"},
      {"pad West", pad(Key::PadWest), PadWay(PadButton::West), "Y or Enter: leave      N or Esc: back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app().Reset();
    quarrow::Bindings() = quarrow::KeyBindings{};
    c.bind(quarrow::Bindings());
    StartGame();
    ASSERT_NE(Game(), nullptr);
    const int64_t t = app().NowMs();
    script.PadAdded(t + 1, 9);
    c.press(script, t + 300, 20);  // asks
    c.press(script, t + 800, 20);  // and goes back
    bool asked = false;
    std::string keys;
    int32_t during = 0;
    At(t + 600, [&] {
      asked = app().Find("frmLeave") != nullptr;
      keys = Caption("frmLeave", "lblKeys");
      during = quarrow::Game().TimeLeft;
    });
    app().RunFor(2000);
    EXPECT_TRUE(asked);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(app().Find("frmLeave"), nullptr);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(app().Find("frmMain"), nullptr);
    EXPECT_LT(quarrow::Game().TimeLeft, during);  // the game goes on
  }
}

}  // namespace
}  // namespace frontend_test
