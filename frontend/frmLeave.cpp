// "Leave this game?": Esc during play asks it. Yes leaves the game the way
// its close box does; No goes back to the game where it stood.
#include <utility>

#include "frontend/Forms.h"
#include "platform/App.h"
#include "platform/Theme.h"

namespace frontend {

namespace {
constexpr int kW = 300, kH = 120;
const plat::FontSpec kQuestionFont{13.5, true, false};
const plat::FontSpec kAnswerFont{13.5, true, false};
}  // namespace

frmLeave::frmLeave(std::shared_ptr<bool> leave)
    : plat::Form("frmLeave", kW, kH), leave_(std::move(leave)) {
  SetTitleBar(false);
  SetBackColor(plat::theme::kNight);
}

void frmLeave::OnLoad() {
  SetPicture(plat::theme::Panel(kW, kH));
  auto& q = Add<plat::Label>("lblQuestion", -1, plat::Rect{0, 22, kW, 26}, "Leave this game?");
  q.SetFont(kQuestionFont);
  q.SetForeColor(plat::theme::kGold);
  q.SetAlign(plat::Align::Center);
  auto answer = [this](int index) { Answer(index == 0); };
  // The answers stand on faces of buttons, as on every screen of ours.
  auto& yesFace = Add<plat::Plate>("imgFace", 0, plat::Rect{30, 68, 110, 30});
  auto& noFace = Add<plat::Plate>("imgFace", 1, plat::Rect{160, 68, 110, 30});
  auto& yes = Add<plat::Label>("lblAnswer", 0, plat::Rect{30, 70, 110, 26}, "Yes");
  auto& no = Add<plat::Label>("lblAnswer", 1, plat::Rect{160, 70, 110, 26}, "No");
  for (plat::Label* l : {&yes, &no}) {
    l->SetFont(kAnswerFont);
    l->SetForeColor(kWhite);
    l->SetAlign(plat::Align::Center);
    l->onClick = answer;
  }
  // Enter leaves as the question opens; Esc always goes back.
  for (auto [answerLabel, face] : {std::pair{&yes, &yesFace}, std::pair{&no, &noFace}}) {
    plat::FocusOrder::Stop stop;
    stop.controls = {answerLabel, face};
    Order().Add(std::move(stop));
  }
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
