// "Leave this game?": Esc during play asks it. Yes leaves the game the way
// its close box does; No goes back to the game where it stood.
#include "frontend/Forms.h"
#include "platform/App.h"
#include "platform/Palette.h"

namespace frontend {

namespace {
constexpr int kW = 300, kH = 120;
const plat::FontSpec kQuestionFont{13.5, true, false};
const plat::FontSpec kAnswerFont{13.5, true, false};
using palette::kEdge;
using palette::kGold;
using palette::kStone;

// The dark panel with the wooden edge of the options screen and the side panel.
plat::Surface Panel() {
  plat::Surface s(kW, kH, kStone);
  s.FillRect(plat::Rect{0, 0, kW, 3}, kEdge);
  s.FillRect(plat::Rect{0, kH - 3, kW, 3}, kEdge);
  s.FillRect(plat::Rect{0, 0, 3, kH}, kEdge);
  s.FillRect(plat::Rect{kW - 3, 0, 3, kH}, kEdge);
  return s;
}
}  // namespace

frmLeave::frmLeave(std::shared_ptr<bool> leave)
    : plat::Form("frmLeave", kW, kH), leave_(std::move(leave)) {
  SetTitleBar(false);
  SetBackColor(kStone);
}

void frmLeave::OnLoad() {
  SetPicture(Panel());
  auto& q = Add<plat::Label>("lblQuestion", -1, plat::Rect{0, 22, kW, 26}, "Leave this game?");
  q.SetFont(kQuestionFont);
  q.SetForeColor(kGold);
  q.SetAlign(plat::Align::Center);
  auto answer = [this](int index) { Answer(index == 0); };
  auto& yes = Add<plat::Label>("lblAnswer", 0, plat::Rect{30, 70, 110, 26}, "Yes");
  auto& no = Add<plat::Label>("lblAnswer", 1, plat::Rect{160, 70, 110, 26}, "No");
  for (plat::Label* l : {&yes, &no}) {
    l->SetFont(kAnswerFont);
    l->SetForeColor(kWhite);
    l->SetAlign(plat::Align::Center);
    l->onClick = answer;
  }
  // Enter leaves as the question opens; Esc always goes back.
  Order().Add(yes);
  Order().Add(no);
  Order().onEscape = [this] { Answer(false); };
  SetFocus(&yes);
}

void frmLeave::OnKeyDown(plat::Key k) {
  if (k == plat::Key::Y) Answer(true);
  if (k == plat::Key::N) Answer(false);
}

void frmLeave::Answer(bool leave) {
  if (leave_) *leave_ = leave;
  Unload();
}

}  // namespace frontend
