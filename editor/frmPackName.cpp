// "Save as pack": the pack's name (its folder) and its author, then the cave
// is saved into it under its own number.
#include "editor/EditorSession.h"
#include "editor/frmEditor.h"
#include "editor/model/CaveFiles.h"
#include "files/Folders.h"
#include "platform/App.h"
#include "platform/Palette.h"
#include "platform/Theme.h"
#include "play/Version.h"

namespace quarrow::editor {

namespace {
using palette::kFrost;
using palette::kGold;
constexpr int kW = 360, kH = 170;
}  // namespace

frmPackName::frmPackName() : plat::Form("frmPackName", kW, kH) {
  SetBackColor(plat::theme::kNight);
  SetCaption("Save as pack");
}

void frmPackName::OnLoad() {
  SetPicture(plat::theme::Panel(kW, kH));
  const EditorSession& s = Session();
  auto label = [this](const std::string& name, plat::Rect r, const std::string& text, plat::Color color) -> plat::Label& {
    auto& l = Add<plat::Label>(name, -1, r, text);
    l.SetFont(plat::FontSpec{8.25, false, false});
    l.SetForeColor(color);
    return l;
  };
  label("Label2", plat::Rect{12, 8, 336, 32},
        "The cave is saved as cave " + std::to_string(s.Model.Level().LevelNumber) + " (its number) of the pack, in " +
            files::CavesFolder() + "/",
        kFrost);
  label("Label3", plat::Rect{12, 50, 80, 16}, "Pack name", kGold);
  auto& name = Add<plat::TextBox>("txtPack", -1, plat::Rect{96, 46, 250, 22}, s.PackName);
  name.SetMaxLength(packs::kMaxNewNameChars);
  // The rule a new pack's name follows, where the name is typed.
  label("Label5", plat::Rect{96, 70, 252, 26}, std::string("A new pack's name: ") + packs::kNewPackNameRule, kFrost)
      .SetFont(plat::FontSpec{7.5, false, false});
  label("Label4", plat::Rect{12, 102, 80, 16}, "Author", kGold);
  auto& author = Add<plat::TextBox>("txtAuthor", -1, plat::Rect{96, 98, 250, 22}, s.Author);
  author.SetMaxLength(40);
  auto enter = [this](plat::Key k) {
    if (k == plat::Key::Enter) Label1_Click(0);
    else if (k == plat::Key::Escape) Label1_Click(1);
  };
  name.onKeyDown = enter;
  author.onKeyDown = enter;
  const char* captions[2] = {"Save", "Cancel"};
  for (int i = 0; i < 2; ++i) {
    const plat::Rect at{i == 0 ? 246 : 140, 134, 100, 26};
    Add<plat::Plate>("imgFace", i, at);
    auto& b = Add<plat::Label>("Label1", i, plat::Rect{at.x, at.y + 4, at.w, at.h - 4}, captions[i]);
    b.SetFont(plat::FontSpec{9.75, true, false});
    b.SetForeColor(kFrost);
    b.SetAlign(plat::Align::Center);
    b.onClick = [this](int index) { Label1_Click(index); };
  }
  // By keyboard as every box: Tab, Down and Up go from the name to the
  // author and the buttons; Enter in a box saves, Esc cancels.
  Order().Add(name);
  Order().Add(author);
  Order().Add(*Find("Label1", 1));
  Order().Add(*Find("Label1", 0));
  Order().onEscape = [this] { Label1_Click(1); };
  SetFocus(&name);
}

void frmPackName::OnKeyDown(plat::Key k) {
  if (k == plat::Key::Escape) Label1_Click(1);
}

void frmPackName::Label1_Click(int index) {
  if (index != 0) {
    Unload();
    return;
  }
  EditorSession& s = Session();
  const auto* name = dynamic_cast<plat::TextBox*>(Find("txtPack"));
  const auto* author = dynamic_cast<plat::TextBox*>(Find("txtAuthor"));
  s.PackName = name ? name->Text() : "";
  s.Author = author ? author->Text() : "";
  std::string path, error;
  if (!SaveCaveToPack(files::CavesFolder(), s.PackName, s.Author, s.Model.Level(), s.Path, path, error)) {
    plat::App::Get().MessageBox(error, kTitle);
    return;  // the box stays open for another name
  }
  s.Path = path;
  s.Model.MarkSaved();
  s.Status = "Saved as cave " + std::to_string(s.Model.Level().LevelNumber) + " of \"" + s.PackName +
             "\". Play it from the menu's Caves, or: quarrow --caves " + packs::ShellWord(s.PackName);
  Unload();
}

}  // namespace quarrow::editor
