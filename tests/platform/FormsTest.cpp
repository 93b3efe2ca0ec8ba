// Forms, controls and modal loops driven by scripted events.
#include <gtest/gtest.h>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Theme.h"
#include "tests/support/Headless.h"

using namespace plat;

namespace {

class FormTest : public testing_support::HeadlessTest {};

struct Screen : Form {
  Screen() : Form("frmScreen", 200, 100) {
    auto& button = Add<Image>("imgButton", 3, Rect{10, 10, 50, 20}, Surface(50, 20, Color{200, 0, 0}));
    button.onClick = [this](int i) { clicked = i; };
    auto& box = Add<TextBox>("Text1", -1, Rect{10, 40, 60, 24}, "AAA");
    box.SetMaxLength(3);
    box.onKeyDown = [this](Key k) {
      if (k == Key::Enter) entered = true;
    };
    SetFocus(&box);
  }
  int clicked = -1;
  bool entered = false;
  bool unloaded = false;

 protected:
  void OnUnload() override { unloaded = true; }
};

TEST_F(FormTest, ScriptedClickReachesTheControlWithItsIndex) {
  auto& f = app().Load<Screen>();
  f.Show();
  script.Click(10, "frmScreen", "imgButton", 3);
  app().RunFor(20);
  EXPECT_EQ(f.clicked, 3);
}

TEST_F(FormTest, TextBoxReplacesSelectionKeepsMaxLength) {
  auto& f = app().Load<Screen>();
  f.Show();
  script.Type(10, "x");
  script.Type(20, "yzw");
  script.KeyDown(30, Key::Enter);
  app().RunFor(40);
  auto* box = dynamic_cast<TextBox*>(f.Find("Text1"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Text(), "xyz");
  EXPECT_TRUE(f.entered);
}

TEST_F(FormTest, ModalLoopReturnsWhenTheFormUnloads) {
  auto& f = app().Load<Screen>();
  script.Close(500, "frmScreen");
  f.ShowModal();
  EXPECT_EQ(app().NowMs(), 500);
  EXPECT_TRUE(f.unloaded);  // still safe to read: destroyed only back at the top of the loop
  EXPECT_EQ(app().Find("frmScreen"), nullptr);
}

TEST_F(FormTest, ClicksOnAWindowBelowAModalFormGoNowhere) {
  auto& below = app().Load<Screen>();
  below.Show();
  struct Top : Form {
    Top() : Form("frmTop", 50, 50) {}
  };
  auto& top = app().Load<Top>();
  script.Click(10, "frmScreen", "imgButton", 3);
  script.Close(20, "frmTop");
  top.ShowModal();
  EXPECT_EQ(below.clicked, -1);
}

// A click is a press and a release on the same control of the same window.
TEST_F(FormTest, AClickIsAPressAndAReleaseOnOneControl) {
  struct Other : Form {
    Other() : Form("frmOther", 200, 100) {
      Add<Image>("imgButton", 1, Rect{10, 10, 50, 20}).onClick = [this](int i) { clicked = i; };
    }
    int clicked = -1;
  };
  const struct Case {
    const char* what;
    const char* downIn;
    int downX;
    const char* upIn;
    int upX;
    int screenClicks, otherClicks;
  } cases[] = {
      {"press and release on the button", "frmScreen", 20, "frmScreen", 40, 3, -1},
      {"dragged off the button", "frmScreen", 20, "frmScreen", 150, -1, -1},
      {"pressed beside it, released on it", "frmScreen", 150, "frmScreen", 20, -1, -1},
      {"pressed in one window, released on the same place of another", "frmScreen", 20, "frmOther", 20, -1, -1},
      {"pressed in the other window, released in this one", "frmOther", 20, "frmScreen", 20, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app().Reset();
    auto& screen = app().Load<Screen>();
    screen.Show();
    auto& other = app().Load<Other>();
    other.Show();
    const int64_t t = app().NowMs();
    script.MouseDown(t + 10, c.downIn, c.downX, 15);
    EXPECT_EQ(screen.clicked, -1);  // nothing happens on the press
    script.MouseUp(t + 20, c.upIn, c.upX, 15);
    app().RunFor(15);
    EXPECT_EQ(screen.clicked, -1);
    EXPECT_EQ(other.clicked, -1);
    app().RunFor(20);
    EXPECT_EQ(screen.clicked, c.screenClicks);
    EXPECT_EQ(other.clicked, c.otherClicks);
  }
}

// A press that opens a window leaves nothing to its release there.
TEST_F(FormTest, AWindowThatOpensUnderAReleaseIsNotClicked) {
  struct Opener : Form {
    Opener() : Form("frmOpener", 200, 100) {
      Add<Image>("imgButton", 0, Rect{0, 0, 200, 100}).onClick = [](int) {
        App::Get().Load<Screen>().Show();
      };
    }
  };
  auto& opener = app().Load<Opener>();
  opener.Show();
  script.MouseDown(10, "frmOpener", 20, 15);
  script.MouseUp(20, "frmOpener", 20, 15);
  script.MouseUp(30, "frmScreen", 20, 15);  // a second release, as a stale event would be
  app().RunFor(40);
  auto* screen = app().Find<Screen>("frmScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->clicked, -1);
}

// When a modal window closes, the keys go to the window it was opened over,
// not to whichever window was loaded last.
TEST_F(FormTest, WindowBelowAModalGetsKeysBack) {
  struct Keyed : Form {
    explicit Keyed(const std::string& name) : Form(name, 100, 100) {}
    std::vector<Key> keys;

   protected:
    void OnKeyDown(Key k) override { keys.push_back(k); }
  };
  auto& game = app().Load<Keyed>("frmGame");
  game.Show();
  auto& side = app().Load<Keyed>("frmSide");  // modeless, shown later
  side.Show();
  game.Show();  // the game is brought to the front again
  app().RunFor(20);
  auto& help = app().Load<Keyed>("frmHelp");
  script.KeyDown(30, Key::Up);
  script.Close(40, "frmHelp");
  script.KeyDown(50, Key::Down);
  help.ShowModal();
  EXPECT_EQ(help.keys, std::vector<Key>{Key::Up});  // readable until the loop comes round
  app().RunFor(20);
  EXPECT_EQ(game.keys, std::vector<Key>{Key::Down});
  EXPECT_TRUE(side.keys.empty());
}

// An event for a window that has gone reaches no other window.
TEST_F(FormTest, AnEventOfAWindowThatHasGoneGoesNowhere) {
  auto& f = app().Load<Screen>();
  f.Show();
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = Key::Backspace;
  e.window = f.WindowId() + 1000;  // no window of ours has that id
  script.At(10, e);
  app().RunFor(20);
  EXPECT_EQ(dynamic_cast<TextBox*>(f.Find("Text1"))->Text(), "AAA");
}

TEST_F(FormTest, HeldKeysFollowTheScript) {
  auto& f = app().Load<Screen>();
  f.Show();
  script.Hold(Key::Left, 10, 50);
  app().RunFor(30);
  EXPECT_TRUE(app().KeyHeld(Key::Left));
  app().RunFor(30);
  EXPECT_FALSE(app().KeyHeld(Key::Left));
}

TEST_F(FormTest, AQuickTapCountsForTheReadersNextMomentOnly) {
  auto& f = app().Load<Screen>();
  f.Show();
  KeyReader keys(f);
  script.Hold(Key::F1, 10, 12);
  app().RunFor(30);
  EXPECT_FALSE(app().KeyHeld(Key::F1));  // up again
  EXPECT_TRUE(keys.Held(Key::F1));
  keys.Restart();
  EXPECT_FALSE(keys.Held(Key::F1));
  // A press seen while held is not counted again after its release.
  script.Hold(Key::Up, 40, 60);
  app().RunFor(15);
  EXPECT_TRUE(keys.Held(Key::Up));
  keys.Restart();
  app().RunFor(30);
  EXPECT_FALSE(keys.Held(Key::Up));
}

// A key pressed and released between two moments of a reader, in one window
// or another, before or after the moment began.
TEST_F(FormTest, ATapCountsOnlyInItsOwnWindowAndMoment) {
  struct Top : Form {
    Top() : Form("frmTop", 50, 50) {}
  };
  const struct Case {
    const char* what;
    int64_t down, up;    // of Space
    int64_t restartAt;   // the reader's new moment
    bool modalTop;       // a modal window is open from 100 to 200
    bool counts;         // asked at 250
  } cases[] = {
      {"tapped in the reader's window", 220, 230, 210, false, true},
      {"tapped in the modal window above it", 120, 130, 50, true, false},
      {"tapped before the moment began", 60, 70, 80, false, false},
      {"pressed before the moment, let go in it", 60, 220, 80, false, false},
      {"pressed in the modal window, let go after it closed", 150, 220, 50, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app().Reset();
    clock.Set(0);
    auto& f = app().Load<Screen>();
    f.Show();
    KeyReader keys(f);
    const int64_t t0 = app().NowMs();
    script.Hold(Key::Space, t0 + c.down, t0 + c.up);
    if (c.modalTop) {
      app().RunFor(100);
      auto& top = app().Load<Top>();
      script.Close(t0 + 200, "frmTop");
      top.ShowModal();
    }
    app().RunUntil([&] { return app().NowMs() >= t0 + c.restartAt; }, c.restartAt);
    keys.Restart();
    app().RunFor(t0 + 250 - app().NowMs());
    EXPECT_EQ(keys.Held(Key::Space), c.counts);
  }
}

TEST_F(FormTest, MessageBoxGoesToTheHookInTests) {
  app().MessageBox("Could not read data/m3.lvl", "Quarrow");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Quarrow");
}

TEST_F(FormTest, ARealMessageBoxClosesOnEnter) {
  app().messageBoxHook = nullptr;
  script.KeyDown(100, Key::Enter);
  app().MessageBox("Something is wrong.", "Quarrow");
  EXPECT_EQ(app().NowMs(), 100);
  EXPECT_EQ(app().Find("MsgBox"), nullptr);
}

TEST_F(FormTest, LabelsPaintTheirTextInsideTheirRectangle) {
  struct Panel : Form {
    Panel() : Form("frmPanel", 100, 40) {
      SetBackColor(Color{0, 0, 0});
      auto& l = Add<Label>("lblInfo", 1, Rect{0, 0, 100, 40}, "8888");
      l.SetFont(FontSpec{18, true, false});
      l.SetForeColor(Color{255, 255, 0});
      l.SetAlign(Align::Center);
    }
  };
  auto& f = app().Load<Panel>();
  f.Show();
  f.Render();
  int yellow = 0, leftEdge = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      Color c = f.Canvas().Pixel(x, y);
      if (c.r > 200 && c.g > 200 && c.b < 60) {
        ++yellow;
        if (x < 20) ++leftEdge;
      }
    }
  EXPECT_GT(yellow, 30);
  EXPECT_EQ(leftEdge, 0);  // centred, not left-aligned
}

TEST_F(FormTest, GridScrollsWhenItsRowsDoNotFit) {
  struct Table : Form {
    Table() : Form("frmTable", 200, 100) { Add<Grid>("Grid", -1, Rect{0, 0, 200, 100}); }
  };
  auto& f = app().Load<Table>();
  auto* grid = dynamic_cast<Grid*>(f.Find("Grid"));
  for (int i = 0; i < 30; ++i) grid->AddRow("row " + std::to_string(i));
  ASSERT_LT(grid->VisibleRows(), 30);
  grid->Wheel(-1);
  EXPECT_EQ(grid->TopRow(), 3);
  grid->ScrollTo(1000);
  EXPECT_EQ(grid->TopRow(), 30 - grid->VisibleRows());
}

// A form whose own colour and picture lie partly under an opaque box and a
// transparent label: what is painted where no opaque control covers it.
struct Layered : Form {
  Layered() : Form("frmLayered", 120, 90) {
    SetBackColor(Color{0, 0, 200});
    box = &Add<PictureBox>("Picture1", -1, Rect{20, 10, 40, 30}, Color{0, 150, 0});
    Add<Label>("Label1", -1, Rect{70, 50, 40, 30});  // transparent, no caption
    inner = &Add<PictureBox>("Picture2", -1, Rect{5, 5, 10, 10}, Color{200, 200, 0});
    inner->SetParent(box);  // inside the box: at (25, 15) on the form
  }
  PictureBox* box;
  PictureBox* inner;
};

TEST_F(FormTest, OwnColourShowsWhereNoOpaqueControlLies) {
  auto& f = app().Load<Layered>();
  f.Show();
  f.Render();
  const Color back{0, 0, 200}, green{0, 150, 0}, yellow{200, 200, 0};
  const struct {
    int x, y;
    Color c;
  } at[] = {{0, 0, back},    {19, 10, back},  {20, 10, green}, {59, 39, green}, {60, 39, back},
            {59, 40, back},  {25, 15, yellow}, {34, 24, yellow}, {35, 25, green}, {80, 60, back}, {119, 89, back}};
  for (const auto& p : at) EXPECT_EQ(f.Canvas().Pixel(p.x, p.y), p.c) << p.x << "," << p.y;
  // The form's picture, striped, shows through in the same places only.
  Surface stripes(120, 90, Color{250, 0, 0});
  for (int y = 0; y < 90; y += 2) stripes.FillRect(Rect{0, y, 120, 1}, Color{0, 250, 0});
  f.SetPicture(std::move(stripes));
  f.Render();
  EXPECT_EQ(f.Canvas().Pixel(0, 0), (Color{0, 250, 0}));
  EXPECT_EQ(f.Canvas().Pixel(80, 61), (Color{250, 0, 0}));
  EXPECT_EQ(f.Canvas().Pixel(30, 30), green);
  // A part repainted alone gets the same.
  f.box->Changed(Rect{0, 0, 40, 30});
  f.Invalidate(Rect{15, 5, 60, 50});
  f.Render();
  EXPECT_EQ(f.Canvas().Pixel(15, 6), (Color{0, 250, 0}));
  EXPECT_EQ(f.Canvas().Pixel(25, 15), yellow);
  EXPECT_EQ(f.Canvas().Pixel(59, 39), green);
}

}  // namespace

namespace {

// Two text boxes: only the one with the focus shows a caret, also after the
// focus moved from one to the other and only the changed parts were painted.
TEST_F(FormTest, OnlyTheFocusedTextBoxShowsACaret) {
  struct Boxes : Form {
    Boxes() : Form("frmBoxes", 200, 80) {
      first = &Add<TextBox>("Text1", 0, Rect{10, 10, 120, 22});
      second = &Add<TextBox>("Text1", 1, Rect{10, 44, 120, 22});
    }
    TextBox* first;
    TextBox* second;
  };
  auto& f = app().Load<Boxes>();
  f.Show();
  // Caret-coloured pixels inside the empty boxes, inside their sunken edges.
  auto caret = [&f](const TextBox& box) {
    const Rect r = box.FormBounds();
    int n = 0;
    for (int y = r.y + 3; y < r.y + r.h - 3; ++y)
      for (int x = r.x + 3; x < r.x + 40; ++x)
        if (f.Canvas().Pixel(x, y) == theme::kGold) ++n;
    return n;
  };
  script.Click(10, "frmBoxes", "Text1", 0);
  app().RunFor(20);
  EXPECT_GT(caret(*f.first), 0);
  EXPECT_EQ(caret(*f.second), 0);
  script.Click(30, "frmBoxes", "Text1", 1);
  app().RunFor(40);
  EXPECT_EQ(caret(*f.first), 0);
  EXPECT_GT(caret(*f.second), 0);
}

}  // namespace
