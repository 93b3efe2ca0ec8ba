// "Leave this game?": Esc during play asks it. Yes leaves the game the way
// its close box does; No goes back to the game where it stood.
#include <string>
#include <utility>
#include <vector>

#include "frontend/Forms.h"
#include "platform/ui/App.h"
#include "platform/ui/Theme.h"
#include "play/KeyBindings.h"

namespace frontend {

namespace {
constexpr int kW = 300, kH = 120;
}  // namespace

frmLeave::frmLeave(std::shared_ptr<bool> leave)
    : plat::Form("frmLeave", kW, kH), leave_(std::move(leave)) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
}

void frmLeave::OnLoad() {
  StandOnPanel(*this);
  auto& q = Add<plat::Label>("lblQuestion", -1, plat::Rect{0, 22, kW, 26}, "Leave this game?");
  q.SetFont(theme::kTitleFont);
  q.SetForeColor(theme::kHeading);
  q.SetAlign(plat::Align::Center);
  auto answer = [this](int index) { Answer(index == 0); };
  auto& yes = Add<plat::CommandButton>("lblAnswer", 0, plat::Rect{30, 68, 110, 30}, "Yes");
  auto& no = Add<plat::CommandButton>("lblAnswer", 1, plat::Rect{160, 68, 110, 30}, "No");
  // Enter leaves as the question opens; Esc always goes back.
  for (plat::CommandButton* b : {&yes, &no}) {
    b->onClick = answer;
    Order().Add(*b);
  }
  Order().onEscape = [this] { Answer(false); };
  SetFocus(&yes);
  // The keys of the answers. The player's own leave key pressed again goes
  // back, whatever key it is; the others keep their answers.
  using plat::Key;
  const Key mine = quarrow::Bindings().Key(quarrow::PlayAction::Leave).key;
  std::vector<std::string> leaveKeys, backKeys = {"N", "Esc"};
  for (Key k : {Key::Y, Key::Enter})
    if (k != mine) leaveKeys.push_back(quarrow::KeyName(k));
  if (mine != Key::Escape && mine != Key::N) backKeys.push_back(quarrow::KeyName(mine));
  auto either = [](const std::vector<std::string>& keys) {
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i)
      text += (i == 0 ? "" : i + 1 == keys.size() ? " or " : ", ") + keys[i];
    return text;
  };
  auto& keys = Add<plat::Label>("lblKeys", -1, plat::Rect{0, 101, kW, 14},
                                either(leaveKeys) + ": leave      " + either(backKeys) + ": back");
  keys.SetFont(theme::kNoteFont);
  keys.SetForeColor(theme::kQuiet);
  keys.SetAlign(plat::Align::Center);
}

bool frmLeave::OnAnyKey(plat::Key k, bool /*alt*/, bool repeat) {
  if (repeat || k != quarrow::Bindings().Key(quarrow::PlayAction::Leave).key) return false;
  Answer(false);
  return true;
}

void frmLeave::OnKeyDown(plat::Key k) {
  if (k == plat::Key::Y) Answer(true);
  else if (k == plat::Key::N) Answer(false);
}

bool frmLeave::OnPadButton(plat::Key pad) {
  // The player's leave button goes back, whichever it is; otherwise East is
  // Esc here, and South and Start answer the focused choice.
  if (pad == plat::Key::None || pad != quarrow::Bindings().Pad(quarrow::PlayAction::Leave)) return false;
  Answer(false);
  return true;
}

void frmLeave::Answer(bool leave) {
  if (leave_) *leave_ = leave;
  Unload();
}

}  // namespace frontend
