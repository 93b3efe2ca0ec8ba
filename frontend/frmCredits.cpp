// The credits: who made the game and which tunes play, named from the table
// the asset program writes them from.
#include <set>
#include <string_view>
#include <vector>

#include "audio/Tunes.h"
#include "frontend/Forms.h"
#include "platform/ui/App.h"
#include "platform/ui/Text.h"
#include "play/Version.h"

namespace frontend {

namespace {

const plat::FontSpec kLineFont{9.75, false, false};

std::string Joined(const std::vector<std::string>& parts, const char* last) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += i + 1 == parts.size() ? last : ", ";
    out += parts[i];
  }
  return out;
}

bool IsTitleTune(const quarrow_tunes::Tune& t) { return std::string_view(t.file) == "theme.mid"; }

}  // namespace

std::string TitleTuneLine() {
  for (const auto& t : quarrow_tunes::kTunes)
    if (IsTitleTune(t)) {
      std::string line = std::string("Title music: ") + t.title + " (" + t.composer + ")";
      if (plat::TextWidth(line, kLineFont) > plat::Twips(4965)) line = std::string("Title music: ") + t.title;
      return line;
    }
  return "Title music by the Quarrow team";
}

std::string LevelTunesLine(int maxWidthPx) {
  // Every tune is written out by the build: ours, or our arrangement of an
  // old one. The credit names whose tunes we arranged, never "various".
  std::vector<std::string> withComposer, arranged;
  std::set<std::string> seen;
  bool ours = false, traditional = false;
  for (const auto& t : quarrow_tunes::kTunes) {
    if (IsTitleTune(t)) continue;
    const std::string composer = t.composer;
    withComposer.push_back(std::string(t.title) + " (" + composer + ")");
    if (composer == "Quarrow team") ours = true;
    else if (composer == "Traditional") traditional = true;
    else if (seen.insert(composer).second) arranged.push_back(composer.substr(composer.rfind(' ') + 1));
  }
  if (withComposer.empty()) return "In the caves: the title music";
  if (traditional) arranged.push_back("folk tunes");
  std::string byUs = "In the caves: ";
  if (ours) byUs += arranged.empty() ? "our own tunes" : "our own tunes and arrangements of ";
  else byUs += "our arrangements of ";
  if (!arranged.empty()) byUs += Joined(arranged, " and ");
  // From the fullest wording to the shortest; the label has room for two
  // lines, and wrapping at word ends wastes part of the first.
  const std::vector<std::string> choices = {
      "In the caves: " + Joined(withComposer, ", "),
      byUs,
      ours ? "In the caves: our own tunes and arrangements" : "In the caves: our own arrangements",
  };
  for (const auto& c : choices)
    if (plat::TextWidth(c, kLineFont) * 10 <= maxWidthPx * 17) return c;
  return choices.back();
}

frmCredits::frmCredits() : plat::Form("frmCredits", plat::Twips(5220), plat::Twips(5085)) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
}

void frmCredits::OnLoad() {
  plat::Surface ground = theme::Panel(ClientWidth(), ClientHeight());
  // A bronze rule under the title.
  ground.FillRect(plat::Rect{60, 50, ClientWidth() - 120, 1}, theme::kBronze);
  SetPicture(std::move(ground));
  using plat::Align;
  using plat::FontSpec;
  auto& heading = AddLabel(*this, "lblBla", -1, 150, 150, 4965, 420, "", theme::kTitleFont, theme::kHeading,
                           Align::Center);
  AddLabel(*this, "Label2", -1, 90, 1170, 4965, 270, "The Quarrow team", kLineFont, theme::kText, Align::Center);
  AddLabel(*this, "Label1", -1, 150, 1950, 4965, 300, "Caves, pictures and sounds", kLineFont, theme::kText,
           Align::Center);
  AddLabel(*this, "Label4", -1, 60, 2220, 5115, 300, "made by the Quarrow team", kLineFont, theme::kText,
           Align::Center);
  AddLabel(*this, "Label5", -1, 150, 2700, 4965, 270, "Music arranged by the Quarrow team", FontSpec{12, false, false},
           theme::kText, Align::Center);
  AddLabel(*this, "Label6", -1, 120, 3450, 4965, 270, TitleTuneLine(), kLineFont, theme::kText, Align::Center);
  // Two lines that would fill the whole width: kept off the panel's edge.
  AddLabel(*this, "Label7", -1, 300, 3750, 4620, 480, LevelTunesLine(plat::Twips(4620)), kLineFont, theme::kText,
           Align::Center);
  auto& button = AddButton(*this, 5, 1410, 4440, "Close");
  button.onClick = [this](int) {
    ButtonSound();
    Unload();
  };
  Order().Add(button);
  Order().onEscape = [&button] { button.Press(); };
  heading.SetCaption(std::string(quarrow::kTitle) + " created by: ");
}

}  // namespace frontend
