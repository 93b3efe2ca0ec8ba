// Windows on large screens: the scale a window opens at, where its picture
// lands in a fullscreen window, clicks mapped back through both, painting at
// a whole-number scale, and game pads standing in for the keys.
#include <gtest/gtest.h>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Scaling.h"
#include "platform/system/VirtualPad.h"
#include "tests/support/Headless.h"

using namespace plat;

namespace {

class ScalingTest : public testing_support::HeadlessTest {};

// ---- the arithmetic -------------------------------------------------------

struct FitCase {
  int w, h, targetW, targetH;
  int scale;
  Rect view;
};

TEST(FitCanvas, WholeScaleIfItFitsElseSameShape) {
  const FitCase cases[] = {
      {794, 582, 794, 582, 1, {0, 0, 794, 582}},            // a window of its own size
      {794, 582, 1588, 1164, 2, {0, 0, 1588, 1164}},        // a window at scale 2
      {794, 582, 1920, 1080, 1, {563, 249, 794, 582}},      // fullscreen at 1080p
      {794, 582, 2560, 1440, 2, {486, 138, 1588, 1164}},    // fullscreen at 1440p
      {794, 582, 3840, 2160, 3, {729, 207, 2382, 1746}},    // fullscreen at 4K
      {794, 582, 640, 480, 1, {0, 5, 640, 469}},            // too small: shrunk evenly
      {300, 200, 1024, 768, 3, {62, 84, 900, 600}},
      {200, 400, 1000, 500, 1, {400, 50, 200, 400}},        // tall form, wide screen
  };
  for (const FitCase& c : cases) {
    const Fit f = FitCanvas(c.w, c.h, c.targetW, c.targetH);
    EXPECT_EQ(f.scale, c.scale) << c.targetW << "x" << c.targetH;
    EXPECT_EQ(f.view, c.view) << c.targetW << "x" << c.targetH << ": " << f.view.x << "," << f.view.y << " "
                              << f.view.w << "x" << f.view.h;
  }
}

TEST(WindowScale, LargestWholeScaleInNinetyPercent) {
  struct Case {
    int w, h, screenW, screenH, scale;
  } cases[] = {
      {794, 582, 1920, 1080, 1},  // as the game always was at 1080p
      {798, 598, 1920, 1080, 1},
      {798, 598, 1920, 1040, 1},  // less the desktop's panel
      {798, 598, 2560, 1440, 2},
      {794, 582, 3840, 2160, 3},
      {798, 598, 3840, 2100, 3},
      {798, 598, 7680, 4320, 6},
      {794, 582, 1366, 768, 1},   // does not even fit: never below 1
      {199, 120, 1920, 1080, 1},  // small windows keep their size beside the large
      {199, 120, 3840, 2160, 3},
      {794, 582, 0, 0, 1},        // screen unknown
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowScale(c.w, c.h, c.screenW, c.screenH), c.scale) << c.w << "x" << c.h << " on " << c.screenW << "x"
                                                                    << c.screenH;
  // 90 percent exactly: 600 * 2 lines fit in 1334 lines (1200.6), not in 1333.
  EXPECT_EQ(WindowScale(800, 600, 4000, 1334), 2);
  EXPECT_EQ(WindowScale(800, 600, 4000, 1333), 1);
}

TEST(WindowToClient, MapsThroughScaleAndBarsAndRefusesTheBars) {
  int x = -1, y = -1;
  const Rect view{62, 84, 900, 600};  // 300 by 200 at scale 3
  EXPECT_TRUE(WindowToClient(view, 300, 200, 62, 84, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(WindowToClient(view, 300, 200, 62 + 3 * 150 + 2, 84 + 3 * 100 + 2, &x, &y));
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 100);
  EXPECT_TRUE(WindowToClient(view, 300, 200, 961, 683, &x, &y));
  EXPECT_EQ(x, 299);
  EXPECT_EQ(y, 199);
  EXPECT_FALSE(WindowToClient(view, 300, 200, 61, 100, &x, &y));
  EXPECT_FALSE(WindowToClient(view, 300, 200, 100, 684, &x, &y));
}

// ---- forms at a scale -----------------------------------------------------

// The main menu's shape: a column of six buttons on a 794 by 575 form.
struct Menu : Form {
  Menu() : Form("frmMenu", Twips(11910), Twips(8625)) {
    SetBackColor(Color{0, 0, 0});
    for (int i = 0; i < 6; ++i) {
      auto& b = Add<Image>("imgButton", i, TwipsRect(4710, 4440 + 570 * i, 2400, 450),
                           Surface(160, 30, Color{static_cast<uint8_t>(40 * i), 100, 0}));
      b.onClick = [this](int index) { pressed.push_back(index); };
    }
  }
  std::vector<int> pressed;
};

TEST_F(ScalingTest, ClickOnScaledButtonPressesIt) {
  for (int k : {1, 2, 3}) {
    app().Reset();
    app().forcedScale = k;
    auto& menu = app().Load<Menu>();
    menu.Show();
    ASSERT_EQ(menu.Scale(), k);
    EXPECT_EQ(menu.WindowPicture().Width(), 794 * k);
    EXPECT_EQ(menu.WindowPicture().Height(), 575 * k);
    const int64_t t = app().NowMs();
    for (int i = 0; i < 6; ++i) {
      const Rect r = menu.Find("imgButton", i)->FormBounds();
      script.MouseClick(t + 10 + 10 * i, "frmMenu", (r.x + 3) * k, (r.y + r.h - 1) * k + k - 1);
    }
    // Just past the last button's right edge, and where button 5 lies at scale 1.
    const Rect last = menu.Find("imgButton", 5)->FormBounds();
    script.MouseClick(t + 80, "frmMenu", (last.x + last.w) * k, (last.y + 5) * k);
    if (k > 1) script.MouseClick(t + 90, "frmMenu", last.x + 5, last.y + 5);
    app().RunFor(100);
    EXPECT_EQ(menu.pressed, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "scale " << k;
  }
}

TEST_F(ScalingTest, PixelsBecomeSquaresTextDrawnLarger) {
  struct Panel : Form {
    Panel() : Form("frmPanel", 120, 60) {
      SetBackColor(Color{0, 0, 0});
      auto& box = Add<PictureBox>("Arena", -1, Rect{0, 0, 40, 30}, Color{0, 0, 0});
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
          box.Picture().SetPixel(x, y, Color{static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8),
                                             static_cast<uint8_t>((x + y) % 2 ? 255 : 0)});
      auto& l = Add<Label>("lblInfo", 1, Rect{40, 0, 80, 60}, "Ag8");
      l.SetFont(FontSpec{18, true, false});
      l.SetForeColor(Color{255, 255, 0});
    }
  };
  auto inkRows = [](const Surface& s, const Rect& r) {
    int rows = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (s.Pixel(x, y).r > 100) {
          ++rows;
          break;
        }
    return rows;
  };
  int inkAtOne = 0;
  for (int k : {1, 2}) {
    app().Reset();
    app().forcedScale = k;
    auto& f = app().Load<Panel>();
    f.Show();
    f.Render();
    const Surface& canvas = f.Canvas();
    ASSERT_EQ(canvas.Width(), 120 * k);
    auto* box = dynamic_cast<PictureBox*>(f.Find("Arena"));
    int wrong = 0;
    for (int y = 0; y < 30 * k; ++y)
      for (int x = 0; x < 40 * k; ++x)
        if (!(canvas.Pixel(x, y) == box->Picture().Pixel(x / k, y / k))) ++wrong;
    EXPECT_EQ(wrong, 0) << "scale " << k;
    const int ink = inkRows(canvas, Rect{40 * k, 0, 80 * k, 60 * k});
    if (k == 1) {
      inkAtOne = ink;
      EXPECT_GT(ink, 10);
      continue;
    }
    EXPECT_NEAR(ink, 2 * inkAtOne, 3);
    // Enlarged as a picture, every 2 by 2 square would be of one colour;
    // drawn at the larger size, the letters' smooth edges are not.
    int mixed = 0;
    for (int y = 0; y < 60 * k; y += 2)
      for (int x = 40 * k; x < 120 * k; x += 2) {
        const Color c = canvas.Pixel(x, y);
        if (!(canvas.Pixel(x + 1, y) == c) || !(canvas.Pixel(x, y + 1) == c) || !(canvas.Pixel(x + 1, y + 1) == c)) ++mixed;
      }
    EXPECT_GT(mixed, 20);
  }
}

TEST_F(ScalingTest, TheTextBoxAndTheGridWorkAtEveryScale) {
  struct Table : Form {
    Table() : Form("frmTable", 220, 160) {
      SetBackColor(Color{192, 192, 192});
      auto& box = Add<TextBox>("Text1", -1, Rect{10, 10, 63, 33}, "AAA");
      box.SetMaxLength(3);
      box.SetFont(FontSpec{18, false, false});
      auto& grid = Add<Grid>("Grid", -1, Rect{10, 50, 200, 100});
      for (int i = 0; i < 30; ++i) grid.AddRow("row " + std::to_string(i));
    }
  };
  for (int k : {1, 2, 3}) {
    app().Reset();
    app().forcedScale = k;
    auto& f = app().Load<Table>();
    f.Show();
    auto* grid = dynamic_cast<Grid*>(f.Find("Grid"));
    auto* box = dynamic_cast<TextBox*>(f.Find("Text1"));
    const int64_t t = app().NowMs();
    // The grid's lower arrow (the bottom 18 pixels of its right-hand edge), then its upper one.
    script.MouseDown(t + 10, "frmTable", (10 + 195) * k, (50 + 95) * k);
    script.MouseDown(t + 20, "frmTable", (10 + 195) * k, (50 + 95) * k);
    app().RunFor(30);
    EXPECT_EQ(grid->TopRow(), 2) << "scale " << k;
    script.MouseDown(t + 40, "frmTable", (10 + 195) * k, (50 + 3) * k);
    // Into the text box: the click puts the caret behind the text, Backspace and a letter.
    script.MouseDown(t + 50, "frmTable", 40 * k, 25 * k);
    script.KeyDown(t + 60, Key::Backspace);
    script.Type(t + 70, "Zq");
    app().RunFor(80);
    EXPECT_EQ(grid->TopRow(), 1) << "scale " << k;
    EXPECT_EQ(box->Text(), "AAZ") << "scale " << k;
    f.Render();
    // The text is painted inside the box's scaled rectangle, filling its height sensibly.
    int dark = 0, top = 1 << 30, bottom = -1;
    for (int y = 10 * k; y < 43 * k; ++y)
      for (int x = 12 * k; x < 71 * k; ++x)
        if (f.Canvas().Pixel(x, y).r < 60) {
          ++dark;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    EXPECT_GT(dark, 40 * k * k) << "scale " << k;
    EXPECT_GT(bottom - top, 14 * k) << "scale " << k;
  }
}

// ---- fullscreen -----------------------------------------------------------

struct Board : Form {
  Board() : Form("frmBoard", 300, 200) {
    SetBackColor(Color{0, 0, 200});
    AllowFullscreen(true);
    auto& b = Add<Image>("imgButton", 0, Rect{100, 50, 100, 40}, Surface(100, 40, Color{250, 250, 0}));
    b.onClick = [this](int) { ++pressed; };
  }
  int pressed = 0;
};

TEST_F(ScalingTest, AltEnterGoesFullscreenWithBarsAndComesBack) {
  app().forcedScale = 2;
  auto& f = app().Load<Board>();
  f.Show();
  script.KeyDown(10, Key::Enter, true);
  script.KeyUp(20, Key::Enter);
  app().RunFor(30);
  ASSERT_TRUE(f.Fullscreen());
  const Surface shown = f.WindowPicture();
  const Rect v = f.View();
  // The offscreen screen is 1024 by 768: scale 3 fits, centred, in shape.
  EXPECT_EQ(f.Scale(), 3);
  EXPECT_EQ(v, (Rect{(shown.Width() - 900) / 2, (shown.Height() - 600) / 2, 900, 600}));
  EXPECT_EQ(v.w * 200, v.h * 300);
  EXPECT_EQ(shown.Pixel(v.x - 1, v.y + 10), (Color{0, 0, 0}));  // bars
  EXPECT_EQ(shown.Pixel(v.x + 10, v.y - 1), (Color{0, 0, 0}));
  EXPECT_EQ(shown.Pixel(v.x, v.y), (Color{0, 0, 200}));
  EXPECT_EQ(shown.Pixel(v.x + 3 * 100, v.y + 3 * 50), (Color{250, 250, 0}));
  EXPECT_EQ(shown.Pixel(v.x + 3 * 100 - 1, v.y + 3 * 50), (Color{0, 0, 200}));
  // Clicks go through the bars' offset and the scale (a script's are
  // counted from the screen's corner); a click on a bar goes nowhere.
  script.MouseClick(40, "frmBoard", 3 * 150, 3 * 70);
  script.MouseClick(50, "frmBoard", 3 * 150, -2);
  script.MouseClick(60, "frmBoard", 150 * 2, 70 * 2);  // where it was in the window
  script.KeyDown(70, Key::Enter, true);
  app().RunFor(80);
  EXPECT_EQ(f.pressed, 1);
  EXPECT_FALSE(f.Fullscreen());
  EXPECT_EQ(f.Scale(), 2);
  EXPECT_EQ(f.View(), (Rect{0, 0, 600, 400}));
  EXPECT_EQ(f.WindowPicture().Width(), 600);
  EXPECT_EQ(f.WindowPicture().Height(), 400);
  script.MouseClick(90, "frmBoard", 150 * 2, 70 * 2);
  app().RunFor(100);
  EXPECT_EQ(f.pressed, 2);
}

TEST_F(ScalingTest, PlainEnterOrFixedFormStaysWindowed) {
  auto& f = app().Load<Board>();
  f.AllowFullscreen(false);
  f.Show();
  script.KeyDown(10, Key::Enter, true);
  app().RunFor(20);
  EXPECT_FALSE(f.Fullscreen());
  f.AllowFullscreen(true);
  script.KeyDown(30, Key::Enter);
  app().RunFor(40);
  EXPECT_FALSE(f.Fullscreen());
}

TEST_F(ScalingTest, ModalOverFullscreenIsOnTopAndWorks) {
  auto& board = app().Load<Board>();
  board.Show();
  board.SetFullscreen(true);
  ASSERT_TRUE(app().Fullscreen());
  struct Question : Form {
    Question() : Form("frmQuestion", 200, 80) {
      auto& ok = Add<Image>("imgOK", -1, Rect{50, 20, 100, 40}, Surface(100, 40, Color{0, 200, 0}));
      ok.onClick = [this](int) { Unload(); };
    }
  };
  auto& q = app().Load<Question>();
  app().RunFor(10);  // placed anew on the whole screen
  ASSERT_EQ(board.Scale(), 3);
  script.MouseClick(50, "frmQuestion", 100 * 3, 40 * 3);
  q.ShowModal();
  EXPECT_EQ(app().NowMs(), 50);
  EXPECT_EQ(app().Find("frmQuestion"), nullptr);
  board.SetFullscreen(false);
  EXPECT_FALSE(app().Fullscreen());
}

// ---- game pads ------------------------------------------------------------

struct Field : Form {
  Field() : Form("frmField", 100, 100) {}
};

// A window that counts the keys it is sent.
struct SentField : Form {
  SentField() : Form("frmField", 100, 100) {}
  std::vector<Key> sent;
  void OnKeyDown(Key k) override { sent.push_back(k); }
};

TEST_F(ScalingTest, PadButtonsAreHeldAsKeysOfTheirOwn) {
  // Held as the pad's own key, never as the keyboard's it stands for (play
  // tells them apart); the window is sent the key it stands for.
  auto& f = app().Load<SentField>();
  f.Show();
  const struct {
    PadButton button;
    Key pad, standsFor;
  } cases[] = {{PadButton::DpadUp, Key::PadUp, Key::Up},          {PadButton::DpadDown, Key::PadDown, Key::Down},
               {PadButton::DpadLeft, Key::PadLeft, Key::Left},    {PadButton::DpadRight, Key::PadRight, Key::Right},
               {PadButton::South, Key::PadSouth, Key::Space},     {PadButton::Start, Key::PadStart, Key::F1},
               {PadButton::East, Key::PadEast, Key::Escape},      {PadButton::West, Key::PadWest, Key::None},
               {PadButton::North, Key::PadNorth, Key::None},      {PadButton::Back, Key::PadBack, Key::None},
               {PadButton::LeftShoulder, Key::PadLeftShoulder, Key::None},
               {PadButton::RightStick, Key::PadRightStick, Key::None}};
  script.PadAdded(5, 7);
  int64_t t = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    f.sent.clear();
    script.PadHold(7, c.button, t, t + 40);
    app().RunFor(t + 20 - app().NowMs());
    EXPECT_TRUE(app().KeyHeld(c.pad));
    EXPECT_FALSE(app().KeyHeld(c.standsFor));  // (None is never held)
    app().RunFor(t + 60 - app().NowMs());
    EXPECT_FALSE(app().KeyHeld(c.pad));
    EXPECT_EQ(f.sent, c.standsFor == Key::None ? std::vector<Key>{} : std::vector<Key>{c.standsFor});
    t += 100;
  }
  // Buttons we do not know hold nothing.
  script.PadButtonDown(t, 7, PadButton::Other);
  app().RunFor(t + 10 - app().NowMs());
  for (const auto& c : cases) EXPECT_FALSE(app().KeyHeld(c.pad));
  EXPECT_EQ(app().PadCount(), 1u);
}

TEST_F(ScalingTest, APadKeyIsHeldWhileAnyPadHoldsIt) {
  app().Load<Field>().Show();
  script.Hold(Key::Right, 10, 50);
  script.PadHold(1, PadButton::DpadRight, 30, 80);
  script.PadHold(2, PadButton::DpadRight, 70, 90);  // a second pad
  app().RunFor(20);
  EXPECT_TRUE(app().KeyHeld(Key::Right));
  EXPECT_FALSE(app().KeyHeld(Key::PadRight));
  app().RunFor(40);  // 60: the key is up, the first pad holds its own
  EXPECT_FALSE(app().KeyHeld(Key::Right));
  EXPECT_TRUE(app().KeyHeld(Key::PadRight));
  app().RunFor(25);  // 85: only the second pad
  EXPECT_TRUE(app().KeyHeld(Key::PadRight));
  app().RunFor(10);  // 95: nobody
  EXPECT_FALSE(app().KeyHeld(Key::PadRight));
}

TEST_F(ScalingTest, QuickPadTapBetweenMomentsCounts) {
  auto& f = app().Load<Field>();
  f.Show();
  KeyReader keys(f);
  script.PadHold(0, PadButton::South, 10, 12);
  app().RunFor(30);
  EXPECT_TRUE(keys.Held(Key::PadSouth));
  keys.Restart();
  EXPECT_FALSE(keys.Held(Key::PadSouth));
  script.PadHold(0, PadButton::South, 40, 42);
  app().RunFor(20);
  keys.Restart();  // the poller let the tap go by
  EXPECT_FALSE(keys.Held(Key::PadSouth));
}

TEST_F(ScalingTest, LeftStickHoldsArrowsPastHalfWay) {
  app().Load<Field>().Show();
  const struct {
    PadAxis axis;
    int value;
    bool left, right, up, down;
  } steps[] = {
      {PadAxis::LeftX, 9000, false, false, false, false},    // resting off-centre
      {PadAxis::LeftX, 30000, false, true, false, false},    // pushed right
      {PadAxis::LeftX, 13000, false, true, false, false},    // easing back: still held
      {PadAxis::LeftX, 8000, false, false, false, false},    // let go
      {PadAxis::LeftX, 13000, false, false, false, false},   // not far enough to press
      {PadAxis::LeftY, -32768, false, false, true, false},   // up: a diagonal with nothing
      {PadAxis::LeftX, -20000, true, false, true, false},    // up and left
      {PadAxis::LeftY, 32767, true, false, false, true},     // straight across to down
      {PadAxis::Other, 32767, true, false, false, true},     // the other stick moves nothing
      {PadAxis::LeftY, 0, true, false, false, false},
  };
  int64_t t = 10;
  for (const auto& s : steps) {
    script.PadAxisMotion(t, 3, s.axis, s.value);
    app().RunFor(t + 5 - app().NowMs());
    EXPECT_EQ(app().KeyHeld(Key::StickLeft), s.left) << s.value;
    EXPECT_EQ(app().KeyHeld(Key::StickRight), s.right) << s.value;
    EXPECT_EQ(app().KeyHeld(Key::StickUp), s.up) << s.value;
    EXPECT_EQ(app().KeyHeld(Key::StickDown), s.down) << s.value;
    t += 10;
  }
}

TEST_F(ScalingTest, PadOutLetsGoAndANewOneIsPickedUp) {
  app().Load<Field>().Show();
  script.PadAdded(5, 4);
  script.PadButtonDown(10, 4, PadButton::DpadLeft);
  script.PadAxisMotion(10, 4, PadAxis::LeftY, 32767);
  script.PadRemoved(30, 4);
  script.PadAdded(40, 9);
  script.PadButtonDown(50, 9, PadButton::Start);
  app().RunFor(20);
  EXPECT_TRUE(app().KeyHeld(Key::PadLeft));
  EXPECT_TRUE(app().KeyHeld(Key::StickDown));
  EXPECT_EQ(app().PadCount(), 1u);
  app().RunFor(25);  // 45
  EXPECT_FALSE(app().KeyHeld(Key::PadLeft));
  EXPECT_FALSE(app().KeyHeld(Key::StickDown));
  EXPECT_EQ(app().PadCount(), 1u);
  app().RunFor(10);
  EXPECT_TRUE(app().KeyHeld(Key::PadStart));
  // Its button coming up after it was pulled out changes nothing for the others.
  script.PadButtonUp(60, 4, PadButton::DpadLeft);
  script.PadRemoved(70, 9);
  app().RunFor(20);
  EXPECT_FALSE(app().KeyHeld(Key::F1));
  EXPECT_EQ(app().PadCount(), 0u);
}

TEST_F(ScalingTest, APadPressReachesTheFormLikeAKey) {
  app().messageBoxHook = nullptr;
  script.PadButtonDown(100, 0, PadButton::South);  // Space closes a message box
  app().MessageBox("Something is wrong.", "Quarrow");
  EXPECT_EQ(app().NowMs(), 100);
  EXPECT_EQ(app().Find("MsgBox"), nullptr);
}

// From a pad SDL sees as plugged in to our own events: what the program's
// message loop gets from SDL's queue.
TEST_F(ScalingTest, SdlsControllerEventsArriveAsOurPadEvents) {
  SdlEventSource sdl(clock);
  auto padEvents = [&] {
    std::vector<Event> got;
    for (Event e; sdl.Poll(e);)
      if (e.type >= Event::Type::PadAdded && e.type <= Event::Type::PadAxisMotion) got.push_back(e);
    return got;
  };
  padEvents();  // whatever earlier windows left in the queue
  int32_t id = -1;
  {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok());
    auto got = padEvents();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, Event::Type::PadAdded);
    id = got[0].pad;
    const PadButton buttons[] = {PadButton::DpadUp,   PadButton::DpadDown,     PadButton::DpadLeft,
                                 PadButton::DpadRight, PadButton::South,        PadButton::Start,
                                 PadButton::West,      PadButton::North,        PadButton::Back,
                                 PadButton::LeftShoulder, PadButton::RightStick, PadButton::Other};
    for (PadButton b : buttons) {
      SCOPED_TRACE(static_cast<int>(b));
      pad.Button(b, true);
      got = padEvents();
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].type, Event::Type::PadButtonDown);
      EXPECT_EQ(got[0].button, b);
      EXPECT_EQ(got[0].pad, id);
      pad.Button(b, false);
      got = padEvents();
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].type, Event::Type::PadButtonUp);
      EXPECT_EQ(got[0].button, b);
    }
    pad.Stick(PadAxis::LeftX, 30000);
    pad.Stick(PadAxis::LeftY, -20000);
    got = padEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, Event::Type::PadAxisMotion);
    EXPECT_EQ(got[0].axis, PadAxis::LeftX);
    EXPECT_EQ(got[0].value, 30000);
    EXPECT_EQ(got[1].axis, PadAxis::LeftY);
    EXPECT_EQ(got[1].value, -20000);
  }
  auto got = padEvents();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().type, Event::Type::PadRemoved);
  EXPECT_EQ(got.back().pad, id);
}

}  // namespace
