// "Leave this game?": Esc during play asks it. Yes leaves the game the way
// its close box does; No goes back to the game where it stood.
#include <utility>

#include "frontend/Forms.h"
#include "platform/ui/App.h"
#include "platform/ui/Theme.h"
#include "platform/ui/App.h"
#include "frontend/Forms.h"
#include "play/KeyBindings.h"
#include "platform/ui/Theme.h"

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
  // The keys of the answers, with the player's own leave key among the
  // ways back when it is not Esc.
  std::string back = "N or Esc";
  if (BackKey()) back = "N, Esc or " + quarrow::KeyName(*BackKey());
  auto& keys = Add<plat::Label>("lblKeys", -1, plat::Rect{0, 101, kW, 14}, "Y or Enter: leave      " + back + ": back");
  keys.SetFont(plat::FontSpec{7.5, false, false});
  keys.SetForeColor(plat::theme::kMist);
  keys.SetAlign(plat::Align::Center);
}

std::optional<plat::Key> frmLeave::BackKey() {
  using plat::Key;
  const Key k = quarrow::Bindings().Key(quarrow::PlayAction::Leave).key;
  // Keys the question has answers for already keep them.
  if (k == Key::Escape || k == Key::Y || k == Key::N || k == Key::Enter || k == Key::Space) return std::nullopt;
  return k;
}

void frmLeave::OnKeyDown(plat::Key k) {
  if (k == plat::Key::Y) Answer(true);
  else if (k == plat::Key::N || (BackKey() && k == *BackKey())) Answer(false);
}

bool frmLeave::OnPadButton(plat::Key pad) {
  using plat::Key;
  // East is Esc here, South and Start answer the focused choice.
  if (pad == Key::PadEast || pad == Key::PadSouth || pad == Key::PadStart) return false;
  if (pad == Key::None || pad != quarrow::Bindings().Pad(quarrow::PlayAction::Leave)) return false;
  Answer(false);
  return true;
}

void frmLeave::Answer(bool leave) {
  if (leave_) *leave_ = leave;
  Unload();
}

}  // namespace frontend
