// The one window: screens as layers in it, its close box, a quit from the
// desktop, the trace of screens, and the address a folder is opened by.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Timer.h"
#include "platform/system/Launch.h"
#include "platform/ui/Theme.h"
#include "tests/support/Headless.h"

using namespace plat;

namespace {

// Adds nothing of its own: every test below runs on the headless base, through its app() and its
// script of timed events.
class ScreenTest : public testing_support::HeadlessTest {};

// Each screen paints its own colour, so a pixel read from the window's picture tells which screen
// drew it.
const Color kMainBlue{0, 0, 200}, kBoxGreen{0, 160, 0};

// A main screen whose close request is counted and then unloads it, so a test can tell that a
// close reached it and that it ended.
struct Main : Form {
  explicit Main(const std::string& name = "frmMain", int w = 400, int h = 300) : Form(name, w, h) {
    SetMainScreen(true);
    SetCaption("Main caption");
    SetBackColor(kMainBlue);
  }
  int closeRequests = 0;
  bool unloaded = false;

 protected:
  void OnCloseRequest() override {
    ++closeRequests;
    Unload();
  }
  void OnUnload() override { unloaded = true; }
};

// A 100x60 screen with a yellow 40x20 image at 10,10 whose clicks are counted; the image is in the
// key order, and Escape unloads the screen.
struct Box : Form {
  explicit Box(const std::string& name = "frmBox", bool title = true) : Form(name, 100, 60) {
    SetTitleBar(title);
    SetCaption("Box caption");
    SetBackColor(kBoxGreen);
    auto& ok = Add<Image>("imgOK", -1, Rect{10, 10, 40, 20}, Surface(40, 20, Color{250, 250, 0}));
    ok.onClick = [this](int) { ++clicked; };
    Order().Add(ok);
    Order().onEscape = [this] { Unload(); };
  }
  int clicked = 0;
  bool unloaded = false;

 protected:
  void OnUnload() override { unloaded = true; }
};

// The box is loaded twice: first modal, which the scripted close at 10 ends, then shown plainly so
// its picture can be read while the main screen stays under it.
TEST_F(ScreenTest, OverlayCentredInFrameMainStaysDrawn) {
  auto& main = app().Load<Main>();
  main.Show();
  auto& box = app().Load<Box>();
  script.Close(10, "frmBox");
  box.ShowModal();  // shown and painted, then closed at 10
  // Shown again to look at it: the window holds both.
  auto& again = app().Load<Box>();
  again.Show();
  const Surface shown = main.WindowPicture();
  ASSERT_EQ(shown.Width(), 400);
  ASSERT_EQ(shown.Height(), 300);
  const Rect v = again.View();
  // The frame (4 pixels) and the title strip (20) round the box, centred together.
  EXPECT_EQ(v, (Rect{(400 - 108) / 2 + 4, (300 - 88) / 2 + 4 + 20, 100, 60}));
  EXPECT_EQ(shown.Pixel(v.x + 2, v.y + 40), kBoxGreen);
  EXPECT_EQ(shown.Pixel(v.x + 12, v.y + 12), (Color{250, 250, 0}));
  EXPECT_EQ(shown.Pixel(v.x - 3, v.y + 30), theme::kGold);  // the frame's gold rim
  EXPECT_EQ(shown.Pixel(v.x + 95, v.y - 10), theme::kNight);  // its title strip
  EXPECT_EQ(shown.Pixel(10, 10), kMainBlue);  // the main screen round it, still drawn
  again.Unload();
  // The main screen is drawn over the box's place only after the app has run on.
  app().RunFor(20);
  EXPECT_EQ(main.WindowPicture().Pixel(v.x + 2, v.y + 40), kMainBlue);  // drawn again where the box was
}

// Events are scripted before ShowModal because ShowModal returns only once the box is unloaded,
// here by the Escape at 30.
TEST_F(ScreenTest, OnlyTheTopmostModalScreenTakesClicksAndKeys) {
  auto& main = app().Load<Main>();
  main.Show();
  struct Clickable : Main {
    Clickable() : Main("frmClickable") {
      // The image covers the whole lower screen, so any click that reached it would be counted.
      auto& b = Add<Image>("imgAll", -1, Rect{0, 0, 400, 300}, Surface(400, 300, kMainBlue));
      b.onClick = [this](int) { ++clicks; };
    }
    int clicks = 0;
  };
  auto& under = app().Load<Clickable>();
  under.Show();
  auto& box = app().Load<Box>();
  script.MouseClick(10, "frmClickable", 5, 5);  // outside the box: nobody's
  // 15,15 lies inside imgOK, which spans 10..50 across and 10..30 down.
  script.MouseClick(20, "frmBox", 12 + 3, 12 + 3);  // the box's own button
  script.KeyDown(30, Key::Escape);
  box.ShowModal();
  EXPECT_EQ(under.clicks, 0);
  EXPECT_EQ(box.clicked, 1);
  EXPECT_TRUE(box.unloaded);
}

// Only the screen that takes the keys shows its focus frame.
TEST_F(ScreenTest, NoFocusFrameUnderAModalScreen) {
  struct Focused : Main {
    Focused() : Main("frmFocused") {
      auto& b = Add<Image>("imgStop", -1, Rect{20, 20, 60, 30}, Surface(60, 30, kMainBlue));
      Order().Add(b);
    }
  };
  auto& main = app().Load<Focused>();
  main.Show();
  // The focus frame's rect, relative to the screen; framed() offsets it by View() to read the
  // window's picture.
  const Rect frame = main.Order().Highlight(main, main.Focus());
  ASSERT_GT(frame.w, 0);
  // The image and the back are both main blue, so every pixel in the rect that is not blue comes
  // from the focus frame.
  auto framed = [&] {
    const Surface shown = main.WindowPicture();
    int gold = 0;
    for (int x = frame.x; x < frame.x + frame.w; ++x)
      for (int y = frame.y; y < frame.y + frame.h; ++y)
        if (!(shown.Pixel(main.View().x + x, main.View().y + y) == kMainBlue)) ++gold;
    return gold;
  };
  EXPECT_GT(framed(), 0);
  auto& box = app().Load<Box>();
  int under = -1;
  script.At(10, Event{});
  app().RunFor(0);
  // The callback runs while the box is modal; `under < 0` keeps only its first reading.
  plat::Timer look(nullptr, 5, true, [&] {
    if (under < 0) under = framed();
  });
  // Escape unloads the box, ending ShowModal; the frame should come back once the app runs on.
  script.KeyDown(20, Key::Escape);
  box.ShowModal();
  EXPECT_EQ(under, 0);
  app().RunFor(40);
  EXPECT_GT(framed(), 0);  // back when the box is gone
}

TEST_F(ScreenTest, MainHidesBelowTopmostStaysAbove) {
  auto& loading = app().Load<Box>("frmLoading", false);
  loading.SetTopmost(true);
  loading.Show();
  auto& first = app().Load<Main>("frmFirst");
  first.Show();
  auto& box = app().Load<Box>();
  box.Show();
  auto& second = app().Load<Main>("frmSecond");
  second.Show();
  std::vector<std::string> names;
  for (Form* f : app().Layers()) names.push_back(f->Name());
  // Showing the second main screen hid the first one and the box above it. The topmost loading
  // screen is still listed.
  EXPECT_EQ(names, (std::vector<std::string>{"frmSecond", "frmLoading"}));
  EXPECT_TRUE(first.Canvas().Empty());  // a hidden screen keeps no picture
}

TEST_F(ScreenTest, CloseBoxClosesTheTopmostScreen) {
  auto& main = app().Load<Main>();
  main.Show();
  auto& box = app().Load<Box>();
  // The first close, while the box is modal, unloads only the box; the main screen's count stays 0
  // until the second close at 30.
  script.CloseWindow(10);
  box.ShowModal();
  EXPECT_TRUE(box.unloaded);
  EXPECT_EQ(main.closeRequests, 0);
  script.CloseWindow(30);
  app().RunFor(40);
  EXPECT_EQ(main.closeRequests, 1);
  EXPECT_TRUE(main.unloaded);
}

TEST_F(ScreenTest, DesktopQuitUnloadsTopmostFirstAndEnds) {
  std::vector<std::string> order;
  struct Noted : Main {
    Noted(std::vector<std::string>& order, const std::string& name) : Main(name), order_(order) {}
    std::vector<std::string>& order_;
    void OnUnload() override {
      order_.push_back(Name());
      // What an unload event opens (the menu after a game) is not opened now.
      EXPECT_FALSE(App::Get().Load<Main>("frmMenuAfter").Loaded());
    }
  };
  app().Load<Noted>(order, "frmMenu").Show();
  app().Load<Noted>(order, "frmGame").Show();
  auto& box = app().Load<Box>();
  script.Quit(10);
  box.ShowModal();
  EXPECT_TRUE(box.unloaded);
  // Unloads run topmost first: the game, then the menu under it.
  EXPECT_EQ(order, (std::vector<std::string>{"frmGame", "frmMenu"}));
  EXPECT_TRUE(app().Ended());
  // Nothing waits for a click while the program ends.
  app().MessageBox("a word nobody reads", "Quarrow");
}

TEST_F(ScreenTest, TheTraceNamesEachScreenAndWhereItLies) {
  app().traceScreens = true;
  // stderr is pointed at a temporary file with dup/dup2 so that the trace can be read back. The
  // flush before each swap keeps buffered text out of the wrong file.
  std::FILE* kept = std::tmpfile();
  ASSERT_NE(kept, nullptr);
  std::fflush(stderr);
  const int saved = dup(fileno(stderr));
  dup2(fileno(kept), fileno(stderr));
  auto& main = app().Load<Main>();
  main.Show();
  auto& box = app().Load<Box>();
  box.Show();
  box.Unload();
  app().RunFor(10);
  std::fflush(stderr);
  // stderr is restored and the saved descriptor closed before any assertion, so later output goes
  // to the console again.
  dup2(saved, fileno(stderr));
  close(saved);
  app().traceScreens = false;
  std::rewind(kept);
  std::string text;
  for (int c; (c = std::fgetc(kept)) != EOF;) text += static_cast<char>(c);
  std::fclose(kept);
  // Each line gives the screen's type name, its place and its size; the box's 150,130 is the
  // centred place worked out above.
  EXPECT_EQ(text, "shown Main 0,0 400x300\nshown Box 150,130 100x60\nclosed Box\n");
}

TEST_F(ScreenTest, TheWindowsTitleIsTheTopmostScreensCaption) {
  auto& main = app().Load<Main>();
  main.Show();
  EXPECT_STREQ(app().GetScreen().Title().c_str(), "Main caption");
  auto& box = app().Load<Box>();
  box.Show();
  EXPECT_STREQ(app().GetScreen().Title().c_str(), "Box caption");
  box.Unload();
  app().RunFor(10);
  // After the box is unloaded, the title goes back to the main screen's caption only once the app
  // has run on.
  EXPECT_STREQ(app().GetScreen().Title().c_str(), "Main caption");
}

// Letters, '/', '-' and '~' stay as they are. Every other byte, each byte of a multi-byte
// character included, becomes '%' and two upper-case hex digits.
TEST(FileUrl, EveryByteButThePlainOnesIsEscaped) {
  const struct {
    const char* path;
    const char* url;
  } cases[] = {
      {"/home/ann/caves", "file:///home/ann/caves"},
      {"/home/ann/my caves", "file:///home/ann/my%20caves"},
      {"/tmp/a;rm -rf ~", "file:///tmp/a%3Brm%20-rf%20~"},
      {"/tmp/%'\"#?", "file:///tmp/%25%27%22%23%3F"},
      {"/tmp/H\xc3\xb6hle", "file:///tmp/H%C3%B6hle"},
  };
  // Streaming the path names the failing case in the message.
  for (const auto& c : cases) EXPECT_EQ(FileUrl(c.path), c.url) << c.path;
}

}  // namespace
