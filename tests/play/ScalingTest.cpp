// The game window beyond its first screen size: painted at scale 2, played
// with a game pad, and taken fullscreen with Alt+Enter and back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "game/GameState.h"
#include "platform/ui/App.h"
#include "play/Screens.h"
#include "play/frmGame.h"
#include "tests/game/TestLevels.h"
#include "tests/play/GameWindowFixture.h"
#include "tests/support/Headless.h"

using namespace quarrow;
using quarrow::test::LevelSpec;

namespace {

namespace fs = std::filesystem;

class ScaledGameTest : public test::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    Level("m1", LevelSpec{});
  }
};

TEST_F(ScaledGameTest, AtScaleTwoEachPixelIsTwoByTwo) {
  app().forcedScale = 2;
  ShowGameWindow();
  frmGame* g = Window();
  ASSERT_NE(g, nullptr);
  app().RunFor(250);  // the gems glint, the frame has been drawn a few times
  g->Render();
  const plat::Surface& frame = g->Arena().Picture();
  const plat::Surface& canvas = g->Canvas();
  ASSERT_EQ(canvas.Width(), 2 * 794);
  ASSERT_EQ(canvas.Height(), 2 * 582);
  const plat::Rect at = g->Arena().FormBounds();
  int wrong = 0, lit = 0;
  for (int y = 0; y < 576; ++y)
    for (int x = 0; x < 576; ++x) {
      const plat::Color c = frame.Pixel(x, y);
      if (c.r + c.g + c.b > 0) ++lit;
      for (int d = 0; d < 4; ++d)
        if (!(canvas.Pixel(2 * (at.x + x) + d % 2, 2 * (at.y + y) + d / 2) == c)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(lit, 576 * 576 / 2);  // a real cave, not an empty field
  // The window shows exactly that.
  const plat::Surface shown = g->WindowPicture();
  ASSERT_EQ(shown.Width(), 2 * 794);
  EXPECT_EQ(shown.Pixel(2 * 300 + 1, 2 * 300 + 1), frame.Pixel(300, 298));
}

// How each way of pressing "right" holds it from one moment to another.
using Press = std::function<void(plat::Script&, int64_t from, int64_t to)>;

const struct {
  const char* how;
  Press press;
} kRight[] = {
    {"arrow key", [](plat::Script& s, int64_t from, int64_t to) { s.Hold(plat::Key::Right, from, to); }},
    {"d-pad", [](plat::Script& s, int64_t from, int64_t to) { s.PadHold(0, plat::PadButton::DpadRight, from, to); }},
    {"left stick",
     [](plat::Script& s, int64_t from, int64_t to) {
       s.PadAxisMotion(from, 0, plat::PadAxis::LeftX, 32767);
       s.PadAxisMotion(to, 0, plat::PadAxis::LeftX, 0);
     }},
    {"d-pad with the key", [](plat::Script& s, int64_t from, int64_t to) {
       s.Hold(plat::Key::Right, from, (from + to) / 2);
       s.PadHold(0, plat::PadButton::DpadRight, from + 5, to);
     }},
};

TEST_F(ScaledGameTest, ThePadWalksTamrekLikeTheArrowKey) {
  // A tap walks one cell; a hold of 600 ms walks on for as long as it lasts.
  for (int64_t holdMs : {20, 600}) {
    int keyX = -1;
    for (const auto& way : kRight) {
      SCOPED_TRACE(std::string(way.how) + ", held " + std::to_string(holdMs) + " ms");
      app().Reset();
      SeedRandom(7);
      ShowGameWindow();
      ASSERT_NE(Window(), nullptr);
      const int64_t t0 = app().NowMs();
      script.PadAdded(t0 + 1, 0);
      way.press(script, t0 + 10, t0 + 10 + holdMs);
      app().RunFor(holdMs + 400);
      EXPECT_EQ(Game().PlayerY, 320);
      if (holdMs == 20) EXPECT_EQ(Game().PlayerX, 288 + 32);
      else EXPECT_GE(Game().PlayerX, 288 + 64);
      if (keyX < 0) keyX = Game().PlayerX;
      EXPECT_EQ(Game().PlayerX, keyX);
      EXPECT_FALSE(app().KeyHeld(plat::Key::Right));
    }
  }
}

TEST_F(ScaledGameTest, PadOutMidWalkStopsTamrekStartIsHelp) {
  bool helped = false;
  Screens().showHelp = [&] { helped = true; };
  ShowGameWindow();
  ASSERT_NE(Window(), nullptr);
  const int64_t t0 = app().NowMs();
  script.PadAdded(t0 + 1, 3);
  script.PadButtonDown(t0 + 10, 3, plat::PadButton::DpadRight);
  script.PadRemoved(t0 + 30, 3);  // its button never comes up
  app().RunFor(600);
  EXPECT_EQ(Game().PlayerX, 288 + 32);
  EXPECT_FALSE(helped);
  script.PadAdded(app().NowMs() + 10, 4);
  script.PadHold(4, plat::PadButton::Start, app().NowMs() + 20, app().NowMs() + 30);
  app().RunFor(100);
  EXPECT_TRUE(helped);
}

TEST_F(ScaledGameTest, AltEnterFullscreenKeepsPlayFieldShape) {
  app().forcedScale = 2;
  ShowGameWindow();
  frmGame* g = Window();
  ASSERT_NE(g, nullptr);
  const int64_t t0 = app().NowMs();
  script.KeyDown(t0 + 100, plat::Key::Enter, true);
  script.KeyUp(t0 + 110, plat::Key::Enter);
  app().RunFor(200);
  ASSERT_TRUE(g->Fullscreen());
  g->Render();
  const plat::Surface shown = g->WindowPicture();
  const plat::Rect v = g->View();
  // The offscreen screen (1024 by 768) holds the window at scale 1 only.
  EXPECT_GT(shown.Width(), 2 * 794 / 2);
  EXPECT_EQ(v.w * 582, v.h * 794);  // never stretched unevenly
  EXPECT_EQ(v.w, 794 * g->Scale());
  EXPECT_EQ(v.x, (shown.Width() - v.w) / 2);
  EXPECT_EQ(v.y, (shown.Height() - v.h) / 2);
  const plat::Surface& frame = g->Arena().Picture();
  const plat::Rect at = g->Arena().FormBounds();
  const int k = g->Scale();
  int wrong = 0;
  for (int y = 0; y < 576; y += 7)
    for (int x = 0; x < 576; x += 5)
      if (!(shown.Pixel(v.x + (at.x + x) * k, v.y + (at.y + y) * k) == frame.Pixel(x, y))) ++wrong;
  EXPECT_EQ(wrong, 0);
  for (int x = 0; x < v.x; x += 9) EXPECT_EQ(shown.Pixel(x, v.y + 100), (plat::Color{0, 0, 0}));
  for (int y = 0; y < v.y; y += 9) EXPECT_EQ(shown.Pixel(v.x + 100, y), (plat::Color{0, 0, 0}));

  // The game went on meanwhile, and Alt+Enter brings the window back.
  script.KeyDown(app().NowMs() + 50, plat::Key::Enter, true);
  app().RunFor(100);
  EXPECT_FALSE(g->Fullscreen());
  EXPECT_EQ(g->Scale(), 2);
  EXPECT_EQ(g->View(), (plat::Rect{0, 0, 2 * 794, 2 * 582}));
  EXPECT_EQ(g->WindowPicture().Width(), 2 * 794);
  EXPECT_EQ(g->WindowPicture().Height(), 2 * 582);
  EXPECT_TRUE(g->HiResTimer(3).Enabled());
}

}  // namespace
