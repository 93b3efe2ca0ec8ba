// What every screen of the front end shares: labels and buttons in twips, the panel, pictures and their one message.
#include "frontend/Ui.h"

#include <set>

#include "audio/MuSol.h"
#include "files/Folders.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"

namespace frontend {

namespace {
std::set<std::string>& Reported() {
  static std::set<std::string> files;
  return files;
}
}  // namespace

plat::Label& AddLabel(plat::Form& form, const std::string& name, int index, int left, int top, int width,
                      int height, const std::string& caption, plat::FontSpec font, plat::Color color,
                      plat::Align align) {
  auto& l = form.Add<plat::Label>(name, index, plat::TwipsRect(left, top, width, height), caption);
  l.SetFont(font);
  l.SetForeColor(color);
  l.SetBackColor(std::nullopt);
  l.SetAlign(align);
  return l;
}

plat::Surface Pictures::Load(const std::string& file) {
  const std::string path = files::BasePath() + "/gfx/" + file;
  std::string error;
  // Kept in the 8 bits a pixel most screen pictures are drawn in: the
  // window's copy widens them, and the start does not wait for it.
  plat::Surface s = plat::Surface::LoadBmpAsRead(path, &error);
  if (s.Empty() && Reported().insert(path).second) missing_.push_back(path + (error.empty() ? "" : " (" + error + ")"));
  return s;
}

void Pictures::Report() {
  if (missing_.empty()) return;
  std::string text = missing_.size() == 1 ? "This picture could not be loaded:\n" : "These pictures could not be loaded:\n";
  for (const auto& m : missing_) text += m + "\n";
  text += "The screen is shown without ";
  text += missing_.size() == 1 ? "it." : "them.";
  missing_.clear();
  plat::App::Get().MessageBox(text, "Quarrow");
}

void Pictures::ForgetReported() { Reported().clear(); }

plat::CommandButton& AddButton(plat::Form& form, int index, int left, int top, const std::string& caption) {
  return form.Add<plat::CommandButton>("imgButton", index, plat::TwipsRect(left, top, 2400, 450), caption);
}

void StandOnPanel(plat::Form& form) {
  form.SetBackColor(theme::kGround);
  form.SetPicture(theme::Panel(form.ClientWidth(), form.ClientHeight()));
}

void ButtonSound() { quarrow::MuSol().Hear(quarrow::Sound::ButtonPress); }

}  // namespace frontend
