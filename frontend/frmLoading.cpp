// "Loading..." while a level is prepared. It stays above the other windows,
// where it was first placed, until the game window unloads it.
#include "frontend/Forms.h"
#include "platform/ui/App.h"

namespace frontend {

frmLoading::frmLoading() : plat::Form("frmLoading", plat::Twips(2985), plat::Twips(1800)) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
}

void frmLoading::OnLoad() {
  StandOnPanel(*this);
  SetHourglass(true);
  AddLabel(*this, "Label1", -1, 120, 720, 2745, 345, "Loading...", plat::FontSpec{12, false, false}, theme::kText,
           plat::Align::Center);
  // MakeTopmost: above every other window, without moving.
  SetTopmost(true);
}

}  // namespace frontend
