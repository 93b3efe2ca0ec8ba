// The message box: a small modal window with the message and one OK button.
#include <algorithm>

#include "platform/App.h"
#include "platform/Controls.h"

namespace plat {

namespace {
// The button text, the message label and the measuring in MessageBox share this font, so the
// measured size fits what is painted.
const FontSpec kFont{9.0, false, false};

class OkButton : public Control {
 public:
  OkButton(Rect r) : Control("cmdOK", -1, r) {}
  bool TakesClicks() const override { return true; }
  // A bevel from overlapping fills: black outside, white inset by k, then grey and face inset
  // further, leaving white on the top and left and grey on the bottom and right; k keeps the edges
  // whole pixels at any scale.
  void Paint(Surface& canvas, const Rect& at) override {
    const int k = Scale();
    canvas.FillRect(at, Color{0, 0, 0});
    canvas.FillRect(Rect{at.x + k, at.y + k, at.w - 2 * k, at.h - 2 * k}, Color{255, 255, 255});
    canvas.FillRect(Rect{at.x + 2 * k, at.y + 2 * k, at.w - 3 * k, at.h - 3 * k}, Color{128, 128, 128});
    canvas.FillRect(Rect{at.x + 2 * k, at.y + 2 * k, at.w - 4 * k, at.h - 4 * k}, Color{212, 208, 200});
    Surface t = RenderText("OK", ScaledFont(kFont, k), Color{0, 0, 0}, 0, Align::Left);
    if (!t.Empty()) canvas.Blit(t, at.x + (at.w - t.Width()) / 2, at.y + (at.h - t.Height()) / 2);
  }
};

class MessageForm : public Form {
 public:
  MessageForm(const std::string& text, const std::string& title, int w, int h, int textH)
      : Form("MsgBox", w, h) {
    SetCaption(title);
    SetBackColor(Color{212, 208, 200});
    auto& icon = Add<Label>("lblIcon", -1, Rect{14, 16, 28, 28}, "i");
    icon.SetFont(FontSpec{15.0, true, false});
    icon.SetForeColor(Color{255, 255, 255});
    icon.SetBackColor(Color{0, 70, 190});
    icon.SetAlign(Align::Center);
    auto& msg = Add<Label>("lblText", -1, Rect{54, 18, w - 70, textH}, text);
    msg.SetFont(kFont);
    auto& ok = Add<OkButton>(Rect{(w - 80) / 2, h - 38, 80, 26});
    // The button and Escape both unload the form, which ends ShowModal.
    ok.onClick = [this](int) { Unload(); };
    Order().Add(ok);
    Order().onEscape = [this] { Unload(); };
  }
};
}  // namespace

void App::MessageBox(const std::string& text, const std::string& title) {
  if (messageBoxHook) {
    messageBoxHook(text, title);
    return;
  }
  // The width is clamped to 180..460; rendering wrapped at it gives the height, at least 28. Text
  // 100 wide gives a window 260 wide.
  const int textW = std::clamp(TextWidth(text, kFont), 180, 460);
  Surface probe = RenderText(text, kFont, Color{}, textW, Align::Left);
  const int textH = std::max(28, probe.Height());
  auto& form = Load<MessageForm>(text, title, textW + 80, textH + 80, textH);
  form.ShowModal();
}

}  // namespace plat
