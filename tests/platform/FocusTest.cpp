// A form worked without a mouse: the focus order, its frame, presses, the way
// out, a game pad standing in for the keys, and keys that a window used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "tests/support/Headless.h"

using namespace plat;

namespace {

class FocusTest : public testing_support::HeadlessTest {};

// Three buttons in a row and a pair of captions switched as one place.
struct Panel : Form {
  Panel() : Form("frmPanel", 300, 120) {
    SetBackColor(Color{0, 0, 0});
    for (int i = 0; i < 3; ++i) {
      auto& b = Add<Image>("imgButton", i, Rect{20 + 90 * i, 20, 70, 24}, Surface(70, 24, Color{0, 90, 0}));
      b.onClick = [this](int index) { pressed.push_back(index); };
      Order().Add(b);
    }
    auto& on = Add<Label>("lblOn", -1, Rect{40, 70, 100, 20}, "On");
    auto& off = Add<Label>("lblOff", -1, Rect{160, 70, 100, 20}, "Off");
    FocusOrder::Stop pair;
    pair.controls = {&on, &off};
    pair.press = [this] { switched = !switched; };
    pair.side = [this](int dir) { sides.push_back(dir); };
    Order().Add(std::move(pair));
    Order().onEscape = [this] { ++escapes; };
  }
  std::string Focused() const {
    return Focus() ? Focus()->Name() + (Focus()->Index() >= 0 ? std::to_string(Focus()->Index()) : "") : "-";
  }
  std::vector<int> pressed, sides;
  bool switched = false;
  int escapes = 0;
};

TEST_F(FocusTest, KeysMoveTheFocusInScreenOrderRoundAndRound) {
  auto& f = app().Load<Panel>();
  f.Show();
  EXPECT_EQ(f.Focused(), "imgButton0");  // the first place, as the screen opens
  struct Case {
    Key key;
    const char* then;
  } cases[] = {
      {Key::Tab, "imgButton1"},   {Key::Down, "imgButton2"}, {Key::Right, "lblOn"},
      {Key::Tab, "imgButton0"},   // past the last comes the first
      {Key::BackTab, "lblOn"},    {Key::Up, "imgButton2"},   {Key::Left, "imgButton1"},
      {Key::Escape, "imgButton1"},  // the way out is the screen's; the focus stays
      {Key::Other, "imgButton1"},
  };
  int64_t t = 10;
  for (const Case& c : cases) {
    script.KeyDown(t, c.key);
    script.KeyUp(t + 5, c.key);
    app().RunFor(t + 10 - app().NowMs());
    EXPECT_EQ(f.Focused(), c.then) << "after key " << static_cast<int>(c.key) << " at " << t;
    t += 20;
  }
  EXPECT_EQ(f.escapes, 1);
}

TEST_F(FocusTest, EnterSpacePressLeftRightSwitchAPair) {
  auto& f = app().Load<Panel>();
  f.Show();
  script.KeyDown(10, Key::Tab);
  script.KeyDown(20, Key::Enter);
  script.KeyDown(30, Key::Tab);
  script.KeyDown(40, Key::Space);
  script.KeyDown(50, Key::Tab);  // the pair
  script.KeyDown(60, Key::Left);
  script.KeyDown(70, Key::Right);
  script.KeyDown(80, Key::Enter);
  app().RunFor(100);
  EXPECT_EQ(f.pressed, (std::vector<int>{1, 2}));
  EXPECT_EQ(f.sides, (std::vector<int>{-1, 1}));
  EXPECT_TRUE(f.switched);
  EXPECT_EQ(f.Focused(), "lblOn");
}

TEST_F(FocusTest, HeldEnterPressesOnceHeldArrowRepeats) {
  auto& f = app().Load<Panel>();
  f.Show();
  Event repeat;
  repeat.type = Event::Type::KeyDown;
  repeat.repeat = true;
  script.KeyDown(10, Key::Enter);
  repeat.key = Key::Enter;
  script.At(40, repeat);
  script.At(70, repeat);
  script.KeyDown(100, Key::Down);
  repeat.key = Key::Down;
  script.At(130, repeat);
  script.KeyDown(200, Key::Escape);
  repeat.key = Key::Escape;
  script.At(230, repeat);
  app().RunFor(250);
  EXPECT_EQ(f.pressed, (std::vector<int>{0}));
  EXPECT_EQ(f.Focused(), "imgButton2");
  EXPECT_EQ(f.escapes, 1);
}

TEST_F(FocusTest, AClickMovesTheFocusToWhatWasClicked) {
  auto& f = app().Load<Panel>();
  f.Show();
  script.Click(10, "frmPanel", "imgButton", 2);
  script.Click(20, "frmPanel", "lblOff");  // not clickable: no handler
  app().RunFor(30);
  EXPECT_EQ(f.pressed, (std::vector<int>{2}));
  EXPECT_EQ(f.Focused(), "imgButton2");
}

TEST_F(FocusTest, ThePadsButtonsWorkTheFocusLikeTheirKeys) {
  auto& f = app().Load<Panel>();
  f.Show();
  script.PadAdded(5, 1);
  script.PadHold(1, PadButton::DpadDown, 10, 20);
  script.PadAxisMotion(30, 1, PadAxis::LeftX, 30000);  // the stick: right
  script.PadAxisMotion(40, 1, PadAxis::LeftX, 0);
  script.PadHold(1, PadButton::South, 50, 60);   // presses imgButton2
  script.PadHold(1, PadButton::DpadUp, 70, 80);
  script.PadHold(1, PadButton::Start, 90, 100);  // Start is Enter here: imgButton1
  script.PadHold(1, PadButton::East, 110, 120);  // East is Esc
  app().RunFor(130);
  EXPECT_EQ(f.pressed, (std::vector<int>{2, 1}));
  EXPECT_EQ(f.escapes, 1);
  EXPECT_EQ(f.Focused(), "imgButton1");
}

TEST_F(FocusTest, AUsedKeyIsHeldForNoOneUntilLetGo) {
  // The help, opened from play, closes on Space; the game asking for Space
  // right after must not take a swig with the same press.
  auto& f = app().Load<Panel>();
  f.Show();
  script.Hold(Key::Space, 10, 100);
  app().RunFor(50);
  EXPECT_EQ(f.pressed, (std::vector<int>{0}));
  EXPECT_FALSE(app().KeyHeld(Key::Space));
  app().RunFor(60);
  EXPECT_FALSE(app().KeyHeld(Key::Space));  // let go: no tap is left over either
  script.Hold(Key::Space, 120, 160);
  script.PadAdded(115, 2);
  script.PadHold(2, PadButton::South, 200, 260);
  app().RunFor(30);  // 140: a second press is the window's too
  EXPECT_FALSE(app().KeyHeld(Key::Space));
  EXPECT_EQ(f.pressed, (std::vector<int>{0, 0}));
  app().RunFor(80);  // 220: the pad's south button, used the same way
  EXPECT_FALSE(app().KeyHeld(Key::Space));
  EXPECT_EQ(f.pressed, (std::vector<int>{0, 0, 0}));

  // A window without a focus order keeps nothing: the keys are the poller's.
  struct Plain : Form {
    Plain() : Form("frmPlain", 100, 100) {}
  };
  f.Unload();
  app().Load<Plain>().Show();
  script.Hold(Key::Space, 300, 340);
  script.Hold(Key::Escape, 300, 340);
  app().RunFor(320 - app().NowMs());
  EXPECT_TRUE(app().KeyHeld(Key::Space));
  EXPECT_TRUE(app().KeyHeld(Key::Escape));
}

int GoldIn(const Surface& s, const Rect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const Color c = s.Pixel(x, y);
      if (c.r > 240 && c.g > 230 && c.b < 80) ++n;
    }
  return n;
}

TEST_F(FocusTest, FrameFollowsTheFocusAtTheFormsScale) {
  for (int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    app().Reset();
    app().forcedScale = scale;
    auto& f = app().Load<Panel>();
    f.Show();
    f.Render();
    const int k = scale;
    // Button 0 lies at (20, 20), 70 by 24: gold just outside it, none inside.
    const Rect button{20 * k, 20 * k, 70 * k, 24 * k};
    const Rect above{20 * k, 20 * k - 4 * k, 70 * k, 2 * k};
    EXPECT_EQ(GoldIn(f.Canvas(), above), 70 * k * 2 * k);
    EXPECT_EQ(GoldIn(f.Canvas(), button), 0);
    EXPECT_GT(GoldIn(f.Canvas(), Rect{0, 0, 20 * k, 60 * k}), 0);  // the arrow on its left
    const Rect button1Above{110 * k, 16 * k, 70 * k, 2 * k};
    EXPECT_EQ(GoldIn(f.Canvas(), button1Above), 0);
    f.SetFocus(f.Find("imgButton", 1));
    f.Render();
    EXPECT_EQ(GoldIn(f.Canvas(), above), 0);  // painted over where it was
    EXPECT_EQ(GoldIn(f.Canvas(), button1Above), 70 * k * 2 * k);
  }
}

TEST_F(FocusTest, APairIsFramedAsOnePlaceRoundBothCaptions) {
  auto& f = app().Load<Panel>();
  f.Show();
  f.SetFocus(f.Find("lblOff"));
  const Rect r = f.Order().Highlight(f, f.Focus());
  const Rect on = f.Find("lblOn")->FocusRect(), off = f.Find("lblOff")->FocusRect();
  EXPECT_LT(r.x, on.x);
  EXPECT_GT(r.x + r.w, off.x + off.w);
  EXPECT_EQ(f.Order().Highlight(f, f.Find("lblOn")), r);
  // A place that cannot be seen is passed over.
  f.Find("imgButton", 0)->SetVisible(false);
  script.KeyDown(10, Key::Tab);
  app().RunFor(20);
  EXPECT_EQ(f.Focused(), "imgButton1");
}

}  // namespace
