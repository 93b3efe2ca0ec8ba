// The look of the standard controls: readable colours, captions in the
// middle of their buttons, a word in an empty list.
#include <gtest/gtest.h>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Theme.h"
#include "tests/support/Headless.h"

using namespace plat;

namespace {

class ThemeTest : public testing_support::HeadlessTest {};

// Pixels of exactly this colour inside r.
int Count(const Surface& s, const Rect& r, Color c) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (s.Pixel(x, y) == c) ++n;
  return n;
}

TEST(Contrast, FollowsTheAccessibilityFormula) {
  const struct {
    Color a, b;
    double ratio;
  } cases[] = {
      {{255, 255, 255}, {0, 0, 0}, 21.0},
      {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{119, 119, 119}, {255, 255, 255}, 4.48},  // the grey just too light for text on white
      {{34, 32, 52}, {34, 32, 52}, 1.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(theme::Contrast(c.a, c.b), c.ratio, 0.01);
}

// Every text the theme writes, on what it writes it on: at least 4.5:1.
TEST(Contrast, EveryTextOfTheThemeReadsWell) {
  const struct {
    const char* what;
    Color text, ground;
  } pairs[] = {
      {"title or heading", theme::kHeading, theme::kGround},
      {"text", theme::kText, theme::kGround},
      {"quiet text", theme::kQuiet, theme::kGround},
      {"chosen word", theme::kChosen, theme::kGround},
      {"word not chosen", theme::kNotChosen, theme::kGround},
      {"alarm", theme::kAlarm, theme::kGround},
      {"all well", theme::kAllWell, theme::kGround},
      {"chosen list row", theme::kText, theme::kSelectedRow},
      {"selected text", theme::kSelectedText, theme::kSelectedRow},
      {"button caption", theme::kText, theme::kFaceColor},
      {"focused button caption", theme::kHeading, theme::kFaceColor},
      {"button that cannot be pressed", theme::kQuiet, theme::kFaceColor},
  };
  for (const auto& p : pairs) EXPECT_GE(theme::Contrast(p.text, p.ground), 4.5) << p.what;
}

struct Buttons : Form {
  Buttons() : Form("frmButtons", 200, 60) {
    SetBackColor(Color{0, 0, 0});
    auto& go = Add<CommandButton>("cmdGo", -1, Rect{10, 10, 80, 40}, "Go");
    go.onClick = [this](int) { ++pressed; };
    auto& stop = Add<CommandButton>("cmdStop", -1, Rect{110, 10, 80, 40}, "Stop");
    stop.onClick = [this](int) { ++pressed; };
    stop.SetEnabled(false);
  }
  int pressed = 0;
};

// A button as it is, focused, and held down: the caption turns gold with the
// focus; held, the rim's light turns round (gold below, not above).
TEST_F(ThemeTest, AButtonShowsFocusAndPress) {
  auto& f = app().Load<Buttons>();
  f.Order().Add(*f.Find("cmdGo"));
  f.Show();
  auto* go = dynamic_cast<CommandButton*>(f.Find("cmdGo"));
  f.SetFocus(go);
  f.Render();
  EXPECT_EQ(go->CaptionColor(), theme::kHeading);
  EXPECT_GT(Count(f.Canvas(), Rect{14, 14, 72, 32}, theme::kHeading), 10);
  EXPECT_EQ(f.Canvas().Pixel(40, 11), theme::kGold);  // lit above
  EXPECT_EQ(f.Canvas().Pixel(40, 48), theme::kRust);
  go->MouseDown(5, 5);
  f.Render();
  EXPECT_EQ(f.Canvas().Pixel(40, 11), theme::kRust);  // pressed in
  EXPECT_EQ(f.Canvas().Pixel(40, 48), theme::kGold);
  go->MouseUp(5, 5, true);
  f.Render();
  EXPECT_EQ(f.Canvas().Pixel(40, 11), theme::kGold);
}

// The caption stands in the middle of its face, at every scale.
TEST_F(ThemeTest, ACaptionStandsInTheMiddleOfItsButton) {
  for (int k : {1, 3}) {
    app().Reset();
    app().forcedScale = k;
    auto& f = app().Load<Buttons>();
    f.Show();
    ASSERT_EQ(f.Scale(), k);
    f.Render();
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 10 * k; y < 50 * k; ++y)
      for (int x = 10 * k; x < 90 * k; ++x)
        if (f.Canvas().Pixel(x, y) == theme::kFrost) {
          if (top < 0) top = y;
          bottom = y;
          left = left < 0 ? x : std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(top, 0) << "no caption at scale " << k;
    EXPECT_NEAR((top + bottom) / 2.0, 30.0 * k, 3.0 * k) << "scale " << k;
    EXPECT_NEAR((left + right) / 2.0, 50.0 * k, 3.0 * k) << "scale " << k;
  }
}

TEST_F(ThemeTest, ADisabledButtonLooksItAndTakesNoClick) {
  auto& f = app().Load<Buttons>();
  f.Show();
  f.Render();
  EXPECT_EQ(Count(f.Canvas(), Rect{110, 10, 80, 40}, theme::kFrost), 0);
  EXPECT_GT(Count(f.Canvas(), Rect{110, 10, 80, 40}, theme::kMist), 10);
  script.Click(10, "frmButtons", "cmdStop");
  script.Click(20, "frmButtons", "cmdGo");
  app().RunFor(30);
  EXPECT_EQ(f.pressed, 1);
  auto* stop = dynamic_cast<CommandButton*>(f.Find("cmdStop"));
  stop->Press();
  EXPECT_EQ(f.pressed, 1);
  stop->SetEnabled(true);
  stop->Press();
  EXPECT_EQ(f.pressed, 2);
}

struct List : Form {
  List() : Form("frmList", 240, 120) {
    auto& g = Add<Grid>("Grid", -1, Rect{0, 0, 240, 120});
    g.SetFont(FontSpec{14, true, false});  // thick strokes: many pixels of the very colour
    g.SetEmptyText("Nothing here");
  }
  Grid& grid() { return *dynamic_cast<Grid*>(Find("Grid")); }
};

// An empty list says so in its middle; a list with rows shows only them.
TEST_F(ThemeTest, AnEmptyListSaysSoInItsMiddle) {
  auto& f = app().Load<List>();
  f.Show();
  f.Render();
  const Rect middle{40, 40, 160, 40};
  EXPECT_GT(Count(f.Canvas(), middle, theme::kMist), 20);
  EXPECT_EQ(Count(f.Canvas(), Rect{0, 0, 240, 35}, theme::kMist), 0);
  f.grid().AddRow("one row");
  f.Render();
  EXPECT_EQ(Count(f.Canvas(), Rect{0, 0, 240, 120}, theme::kMist), 0);
  EXPECT_GT(Count(f.Canvas(), Rect{0, 0, 240, 30}, theme::kFrost), 10);
}

}  // namespace
