// "Add this cave pack to your caves?": a pack opened from the desktop (its
// folder, or its pack.txt) is copied into the caves folder only when the
// player says so.
#include "files/Folders.h"
#include "frontend/CaveList.h"
#include "frontend/Forms.h"
#include "platform/ui/App.h"

namespace frontend {

frmAddPack::frmAddPack(PackToAdd add, std::shared_ptr<bool> yes)
    : plat::Form("frmAddPack", plat::Twips(6900), plat::Twips(2700)), add_(std::move(add)), yes_(std::move(yes)) {
  SetTitleBar(true);
  SetCaption("Quarrow");
  SetBackColor(theme::kGround);
}

void frmAddPack::OnLoad() {
  StandOnPanel(*this);
  const auto& p = add_.source;
  std::string what = "\"" + p.Name + "\"";
  if (!p.Author.empty()) what += " by " + p.Author;
  what += " (" + std::to_string(p.Caves) + (p.Caves == 1 ? " cave)" : " caves)");
  AddLabel(*this, "Label2", 2, 180, 150, 6540, 600, "Add the cave pack " + what + " to your caves?",
           theme::kHeadingFont, theme::kHeading, plat::Align::Center);
  AddLabel(*this, "Label3", -1, 180, 840, 6540, 780,
           "It is copied to " + files::CavesFolder() + "/" + add_.id + "/ and can then be played from Caves on the menu.",
           theme::kTextFont, theme::kText, plat::Align::Center);
  const char* captions[2] = {"Add", "Cancel"};
  const int left[2] = {4200, 1200};
  for (int i = 0; i < 2; ++i) {
    auto& b = Add<plat::CommandButton>("Label1", i, plat::TwipsRect(left[i], 1920, 1500, 405), captions[i]);
    b.onClick = [this](int index) { Label1_Click(index); };
  }
  // "Add" has the focus as the question opens; Esc cancels.
  Order().Add(*Find("Label1", 1));
  Order().Add(*Find("Label1", 0));
  Order().onEscape = [this] { Label1_Click(1); };
  SetFocus(Find("Label1", 0));
}

void frmAddPack::Label1_Click(int index) {
  *yes_ = index == 0;
  Unload();
}

}  // namespace frontend
