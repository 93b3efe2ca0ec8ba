// The message box: a small modal window with the message and one OK button.
#include <algorithm>
#include <cstdio>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Theme.h"

namespace plat {

namespace {
const FontSpec kFont{9.0, false, false};

class MessageForm : public Form {
 public:
  MessageForm(const std::string& text, const std::string& title, int w, int h, int textH)
      : Form("MsgBox", w, h) {
    SetCaption(title);
    // Above everything, "Loading..." included: a message is never hidden.
    SetTopmost(true);
    SetBackColor(theme::kGround);
    SetPicture(theme::Panel(w, h));
    // A gold "i" on a slate face: a word to read, not an alarm.
    Add<Plate>("imgIcon", -1, Rect{14, 16, 28, 28});
    auto& icon = Add<Label>("lblIcon", -1, Rect{14, 18, 28, 26}, "i");
    icon.SetFont(FontSpec{15.0, true, false});
    icon.SetForeColor(theme::kHeading);
    icon.SetAlign(Align::Center);
    auto& msg = Add<Label>("lblText", -1, Rect{54, 18, w - 70, textH}, text);
    msg.SetFont(kFont);
    msg.SetForeColor(theme::kText);
    auto& ok = Add<CommandButton>("cmdOK", -1, Rect{(w - 80) / 2, h - 40, 80, 26}, "OK");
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
  if (quitting_ || ended_) {
    // Ending: nobody is left to read it, and nothing may wait for a click.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return;
  }
  const int textW = std::clamp(TextWidth(text, kFont), 180, 460);
  Surface probe = RenderText(text, kFont, Color{}, textW, Align::Left);
  const int textH = std::max(28, probe.Height());
  auto& form = Load<MessageForm>(text, title, textW + 80, textH + 80, textH);
  form.ShowModal();
}

}  // namespace plat
