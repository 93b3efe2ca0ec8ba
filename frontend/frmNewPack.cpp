// "New Pack" on the Caves screen: the name of the pack's folder, under the
// rule the box states, and its author. "Make" hands both to the Caves
// screen, which opens the cave editor on the pack's first cave.
#include <filesystem>

#include "App.h"
#include "CaveList.h"
#include "CavePack.h"
#include "Forms.h"

namespace frontend {

frmNewPack::frmNewPack(std::shared_ptr<CavesOutcome> outcome)
    : plat::Form("frmNewPack", plat::Twips(5400), plat::Twips(2700)), outcome_(std::move(outcome)) {
  SetTitleBar(false);
  SetBackColor(kLightGrey);
}

void frmNewPack::OnLoad() {
  namespace packs = quarrow::packs;
  const plat::FontSpec plain{8.25, false, false};
  AddLabel(*this, "Label2", 2, 180, 120, 5040, 285, "New Pack", plat::FontSpec{9.75, true, false}, kDarkBlue,
           plat::Align::Center);
  AddLabel(*this, "Label3", -1, 180, 600, 1200, 285, "Name", plain, kBlack, plat::Align::Left);
  auto& name = Add<plat::TextBox>("txtPack", -1, plat::TwipsRect(1380, 540, 3840, 360));
  name.SetMaxLength(packs::kMaxNewNameChars);
  AddLabel(*this, "Label5", -1, 1380, 930, 3840, 435, std::string("It names the pack's folder: ") + packs::kNewPackNameRule,
           plat::FontSpec{7.5, false, false}, kBlack, plat::Align::Left);
  AddLabel(*this, "Label4", -1, 180, 1470, 1200, 285, "Author", plain, kBlack, plat::Align::Left);
  auto& author = Add<plat::TextBox>("txtAuthor", -1, plat::TwipsRect(1380, 1410, 3840, 360));
  author.SetMaxLength(40);
  auto keys = [this](plat::Key k) {
    if (k == plat::Key::Enter) Label1_Click(0);
    else if (k == plat::Key::Escape) Label1_Click(1);
  };
  name.onKeyDown = keys;
  author.onKeyDown = keys;
  const char* captions[2] = {"Make", "Cancel"};
  const int left[2] = {3420, 1500};
  for (int i = 0; i < 2; ++i) {
    auto& b = AddLabel(*this, "Label1", i, left[i], 2130, 1455, 405, captions[i], plat::FontSpec{12, true, false},
                       kDarkBlue, plat::Align::Center);
    b.onClick = [this](int index) { Label1_Click(index); };
  }
  // The name, the author, then "Cancel" and "Make" as they stand; Enter in
  // a box makes the pack, Esc anywhere cancels.
  Order().Add(name);
  Order().Add(author);
  Order().Add(*Find("Label1", 1));
  Order().Add(*Find("Label1", 0));
  Order().onEscape = [this] { Label1_Click(1); };
  SetFocus(&name);
}

void frmNewPack::Label1_Click(int index) {
  namespace packs = quarrow::packs;
  ButtonSound();
  if (index != 0) {
    Unload();
    return;
  }
  const auto* name = dynamic_cast<plat::TextBox*>(Find("txtPack"));
  const auto* author = dynamic_cast<plat::TextBox*>(Find("txtAuthor"));
  const std::string id = name ? name->Text() : "";
  plat::App& app = plat::App::Get();
  if (!packs::NewPackName(id)) {
    app.MessageBox("\"" + id + "\" cannot be the name of a new pack: it names the pack's folder, so it may hold " +
                       packs::kNewPackNameRule + " characters.",
                   "Quarrow");
    return;  // the box stays open for another name
  }
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::path(CavesFolder()) / id, ec)) {
    app.MessageBox("There is a pack called \"" + id + "\" already. Choose it in the list and use \"Edit\", or give "
                   "the new one another name.",
                   "Quarrow");
    return;
  }
  outcome_->what = CavesOutcome::What::NewPack;
  outcome_->id = id;
  outcome_->author = author ? author->Text() : "";
  Unload();
}

}  // namespace frontend
