// The modal rule and who owns a key press: a window under a modal one takes
// nothing, whichever window the events are sent to; a press made meanwhile
// never counts there afterwards; a held key repeats only in the window it
// went down in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "tests/support/Headless.h"

using namespace plat;

namespace {

class InputTest : public testing_support::HeadlessTest {};

// A window with something for every kind of input: a button, a text box
// with the focus, a list that scrolls, and the keys it gets itself.
struct Below : Form {
  Below() : Form("frmBelow", 200, 100) {
    auto& button = Add<Image>("imgButton", 3, Rect{10, 10, 50, 20}, Surface(50, 20, Color{200, 0, 0}));
    button.onClick = [this](int) { ++clicks; };
    auto& box = Add<TextBox>("Text1", -1, Rect{10, 40, 60, 24}, "AAA");
    box.SetMaxLength(3);
    auto& list = Add<Grid>("Grid", -1, Rect{100, 10, 90, 60});
    for (int i = 0; i < 30; ++i) list.AddRow("row " + std::to_string(i));
    SetFocus(&box);
  }
  int clicks = 0;
  std::vector<Key> keys;

 protected:
  void OnKeyDown(Key k) override { keys.push_back(k); }
};

struct Top : Form {
  Top() : Form("frmTop", 50, 50) {}
};

// What can be seen of the window below; "gone" when it was closed.
std::string Seen(App& app) {
  auto* f = app.Find<Below>("frmBelow");
  if (!f) return "gone";
  const auto* box = dynamic_cast<TextBox*>(f->Find("Text1"));
  const auto* list = dynamic_cast<Grid*>(f->Find("Grid"));
  return "text " + box->Text() + ", clicks " + std::to_string(f->clicks) + ", keys " +
         std::to_string(f->keys.size()) + ", top row " + std::to_string(list->TopRow());
}

// Every kind of input sent to the window below: with no modal window open it
// acts there; with one open it acts nowhere (the modal window stays as it was).
TEST_F(InputTest, AWindowUnderAModalTakesNothing) {
  const struct Case {
    const char* what;
    std::function<void(Script&, int64_t)> send;
  } cases[] = {
      {"Backspace", [](Script& s, int64_t t) { s.HoldIn("frmBelow", Key::Backspace, t, t + 5); }},
      {"Esc", [](Script& s, int64_t t) { s.HoldIn("frmBelow", Key::Escape, t, t + 5); }},
      {"typed text", [](Script& s, int64_t t) { s.TypeIn(t, "frmBelow", "x"); }},
      {"a click", [](Script& s, int64_t t) { s.MouseClick(t, "frmBelow", 35, 20); }},
      {"the wheel", [](Script& s, int64_t t) { s.Wheel(t, "frmBelow", 140, 40, -3); }},
      {"the close box", [](Script& s, int64_t t) { s.Close(t, "frmBelow"); }},
      {"a pad's button", [](Script& s, int64_t t) {
         s.PadAdded(t - 1, 2);
         s.PadHold(2, PadButton::South, t, t + 5);
       }},
  };
  for (bool modal : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (modal ? " under a modal window" : " alone"));
      app().Reset();
      app().Load<Below>().Show();
      const std::string before = Seen(app());
      const int64_t t = app().NowMs();
      c.send(script, t + 10);
      if (modal) {
        auto& top = app().Load<Top>();
        script.Close(t + 100, "frmTop");
        top.ShowModal();
      } else {
        app().RunFor(100);
      }
      app().RunFor(20);
      const std::string after = Seen(app());
      EXPECT_EQ(after == before, modal) << before << " -> " << after;
    }
}

// What the window below reads of a key after a modal window that was open
// from 10 ms to 100 ms has closed, asked at 150 ms.
TEST_F(InputTest, APressUnderAModalNeverCountsAfter) {
  const struct Case {
    const char* what;
    std::function<void(Script&, int64_t)> keys;
    bool held;    // the key is down when asked
    bool counts;  // the window below reads it
    Key key = Key::Right;  // the key asked about
  } cases[] = {
      {"pressed in the window below before the modal one opened",
       [](Script& s, int64_t t) { s.Hold(Key::Right, t + 5, t + 300); }, true, true},
      {"pressed in the modal window, held after it closed",
       [](Script& s, int64_t t) { s.Hold(Key::Right, t + 20, t + 300); }, true, false},
      {"sent to the window below, held after the modal one closed",
       [](Script& s, int64_t t) { s.HoldIn("frmBelow", Key::Right, t + 20, t + 300); }, true, false},
      {"sent to the window below, tapped",
       [](Script& s, int64_t t) { s.HoldIn("frmBelow", Key::Right, t + 20, t + 30); }, false, false},
      {"tapped in the modal window", [](Script& s, int64_t t) { s.Hold(Key::Right, t + 20, t + 30); }, false,
       false},
      {"a pad's d-pad pushed under the modal window, held after",
       [](Script& s, int64_t t) {
         s.PadAdded(t + 1, 5);
         s.PadHold(5, PadButton::DpadRight, t + 20, t + 300);
       },
       true, false, Key::PadRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app().Reset();
    auto& below = app().Load<Below>();
    below.Show();
    KeyReader keys(below);
    const int64_t t = app().NowMs();
    c.keys(script, t);
    app().RunFor(10);
    auto& top = app().Load<Top>();
    script.Close(t + 100, "frmTop");
    top.ShowModal();
    app().RunFor(t + 150 - app().NowMs());
    EXPECT_EQ(app().KeyHeld(c.key), c.held);
    EXPECT_EQ(keys.Held(c.key), c.counts);
    app().RunFor(200);  // the rest of the script, before the next case
  }
}

// A window with a focus order that counts the keys reaching its text box:
// the initials prompt in small.
struct Box : Form {
  Box() : Form("frmBox", 120, 60) {
    auto& text = Add<TextBox>("Text1", -1, Rect{10, 10, 60, 24}, "AAA");
    text.SetMaxLength(3);
    text.onKeyDown = [this](Key) { ++keysSeen; };
    auto& ok = Add<Label>("Label1", 0, Rect{80, 10, 30, 20}, "OK");
    Order().Add(text);
    Order().Add(ok);
    SetFocus(&text);
  }
  int keysSeen = 0;
};

// A key held down (with the keyboard's repeats, each typing its character
// where the key types one) while a window opens over the one it went down
// in: neither its repeats nor their text act there; the window waits for a
// fresh press, whose own repeats do act.
TEST_F(InputTest, ARepeatActsOnlyInTheWindowOfItsPress) {
  const struct Case {
    const char* what;
    Key key;
    const char* types;     // what each repeat types, or null
    bool pressedInTheBox;  // else in the window below, before the box opened
    bool boxSeesKeys;
    const char* text;  // after WIN is typed
  } cases[] = {
      {"an arrow held into the box", Key::Down, nullptr, false, false, "WIN"},
      {"a letter held into the box", Key::Other, "q", false, false, "WIN"},
      {"an arrow pressed in the box", Key::Left, nullptr, true, true, "AAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app().Reset();
    app().Load<Below>().Show();
    const int64_t t = app().NowMs();
    const int64_t down = c.pressedInTheBox ? t + 60 : t + 10;
    script.KeyDown(down, c.key);
    for (int64_t r = down + 30; r < t + 400; r += 30) {
      Event repeat;
      repeat.type = Event::Type::KeyDown;
      repeat.key = c.key;
      repeat.repeat = true;
      script.At(r, repeat);
      if (c.types) script.Type(r, c.types);
    }
    script.KeyUp(t + 400, c.key);
    script.Type(t + 450, "WIN");
    int seen = -1;
    std::string text, focus;
    Box* open = nullptr;
    plat::Timer look(nullptr, 480, true, [&] {
      if (!open) return;
      seen = open->keysSeen;
      text = dynamic_cast<TextBox*>(open->Find("Text1"))->Text();
      focus = open->Focus() ? open->Focus()->Name() : "";
      open->Unload();
    });
    app().RunFor(50);
    auto& box = app().Load<Box>();
    open = &box;
    box.ShowModal();
    EXPECT_EQ(seen > 0, c.boxSeesKeys) << seen;
    EXPECT_EQ(focus, "Text1");
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
