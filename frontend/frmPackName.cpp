// The pack name box: a heading, maybe a note, the name under the rule the
// box states, the author, and OK and Cancel.
#include "frontend/frmPackName.h"

#include <utility>

#include "frontend/Ui.h"
#include "game/packs/CavePack.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Theme.h"

namespace frontend {

namespace {
constexpr int kW = 360;
// The rows below the heading start lower where a note stands under it.
int Top(const PackNameQuestion& q) { return q.note.empty() ? 40 : 74; }
int Height(const PackNameQuestion& q) { return Top(q) + 124; }
}  // namespace

frmPackName::frmPackName(PackNameQuestion question)
    : plat::Form("frmPackName", kW, Height(question)), question_(std::move(question)) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
  SetCaption(question_.title);
}

void frmPackName::OnLoad() {
  namespace packs = quarrow::packs;
  const int top = Top(question_);
  StandOnPanel(*this);
  auto label = [this](const std::string& name, plat::Rect r, const std::string& text, plat::Color color,
                      plat::FontSpec font = theme::kTextFont) -> plat::Label& {
    auto& l = Add<plat::Label>(name, -1, r, text);
    l.SetFont(font);
    l.SetForeColor(color);
    return l;
  };
  label("lblTitle", plat::Rect{0, 10, kW, 22}, question_.title, theme::kHeading, theme::kHeadingFont)
      .SetAlign(plat::Align::Center);
  if (!question_.note.empty()) label("lblNote", plat::Rect{12, 36, 336, 32}, question_.note, theme::kText);
  label("Label3", plat::Rect{12, top + 4, 80, 16}, question_.nameCaption, theme::kHeading);
  auto& name = Add<plat::TextBox>("txtPack", -1, plat::Rect{96, top, 250, 22}, question_.name);
  name.SetMaxLength(packs::kMaxNewNameChars);
  // The rule a new pack's name follows, where the name is typed.
  label("Label5", plat::Rect{96, top + 24, 252, 26}, question_.ruleIntro + packs::kNewPackNameRule, theme::kQuiet,
        theme::kNoteFont);
  label("Label4", plat::Rect{12, top + 56, 80, 16}, "Author", theme::kHeading);
  auto& author = Add<plat::TextBox>("txtAuthor", -1, plat::Rect{96, top + 52, 250, 22}, question_.author);
  author.SetMaxLength(40);
  auto keys = [this](plat::Key k) {
    if (k == plat::Key::Enter) Label1_Click(0);
    else if (k == plat::Key::Escape) Label1_Click(1);
  };
  name.onKeyDown = keys;
  author.onKeyDown = keys;
  const std::string captions[2] = {question_.okCaption, "Cancel"};
  for (int i = 0; i < 2; ++i) {
    auto& b = Add<plat::CommandButton>("Label1", i, plat::Rect{i == 0 ? 246 : 140, top + 88, 100, 26}, captions[i]);
    b.onClick = [this](int index) { Label1_Click(index); };
  }
  // The name, the author, then Cancel and OK as they stand: Tab, Down and
  // Up go round them; Enter in a box accepts, Esc anywhere cancels.
  Order().Add(name);
  Order().Add(author);
  for (int i : {1, 0}) Order().Add(*Find("Label1", i));
  Order().onEscape = [this] { Label1_Click(1); };
  SetFocus(&name);
}

void frmPackName::OnKeyDown(plat::Key k) {
  if (k == plat::Key::Escape) Label1_Click(1);
}

void frmPackName::Label1_Click(int index) {
  if (question_.buttonSound) ButtonSound();
  if (index != 0) {
    Unload();
    return;
  }
  const auto* name = dynamic_cast<plat::TextBox*>(Find("txtPack"));
  const auto* author = dynamic_cast<plat::TextBox*>(Find("txtAuthor"));
  if (question_.accept && !question_.accept(name ? name->Text() : "", author ? author->Text() : "")) {
    // Refused (the box said why): the name is where the mending starts.
    if (Loaded()) SetFocus(Find("txtPack"));
    return;
  }
  Unload();
}

}  // namespace frontend
