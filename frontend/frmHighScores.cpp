// The high-score table: every line of the high-score file, in file order.
#include "App.h"
#include "Forms.h"
#include "HighScores.h"

namespace frontend {

frmHighScores::frmHighScores() : plat::Form("frmHighScores", plat::Twips(6225), plat::Twips(3600)) {
  SetTitleBar(false);
  SetBackColor(kLightGrey);
}

void frmHighScores::OnLoad() {
  Pictures pictures;
  AddLabel(*this, "Label2", 2, 180, 150, 5865, 285, "High Scores", plat::FontSpec{9.75, true, false}, kDarkBlue,
           plat::Align::Center);
  auto& grid = Add<plat::Grid>("Grid", -1, plat::TwipsRect(60, 450, 6075, 2535));
  grid.SetFont(plat::FontSpec{8.25, false, false});
  auto& button = AddButton(*this, pictures, 5, 1920, 3090, "btn_close.bmp");
  button.onClick = [this](int) {
    ButtonSound();
    Unload();
  };
  // The close button is the one place for the focus; the arrows and the page
  // keys scroll the table.
  Order().Add(button);
  Order().scroller = &grid;
  Order().onEscape = [&button] { button.Press(); };
  pictures.Report();
  LoadHighScores();
}

void frmHighScores::LoadHighScores() {
  auto* grid = dynamic_cast<plat::Grid*>(Find("Grid"));
  if (!grid) return;
  std::string problem;
  for (const auto& r : ReadHighScores(&problem)) grid->AddRow(HighScoreRow(r));
  plat::App::Get().DoEvents();
  if (!problem.empty() && !plat::App::Get().Ended())
    plat::App::Get().MessageBox(problem + "\nThe table is shown empty; the file is left as it is.", "Quarrow");
}

void frmHighScores::OnActivate() {
  if (activated_) return;
  activated_ = true;
  MoveBy(0, -plat::Twips(500));
}

}  // namespace frontend
