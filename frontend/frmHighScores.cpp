// The high-score table: every line of the high-score file, in file order.
// A row whose game was kept as a replay is marked; Enter or a double click
// on it plays the game again.
#include <algorithm>

#include "audio/MuSol.h"
#include "files/Folders.h"
#include "frontend/CaveList.h"
#include "frontend/Forms.h"
#include "frontend/HighScores.h"
#include "frontend/Replays.h"
#include "platform/system/Web.h"
#include "platform/ui/App.h"
#include "play/Screens.h"
#include "replay/Check.h"

namespace frontend {

frmHighScores::frmHighScores() : plat::Form("frmHighScores", plat::Twips(6225), plat::Twips(3600)) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
}

void frmHighScores::OnLoad() {
  StandOnPanel(*this);
  // A pack's own table says whose it is.
  const std::string pack = CavesInUse();
  AddLabel(*this, "Label2", 2, 180, 150, 5865, 285, pack.empty() ? "High Scores" : "High Scores: " + CavesInUseName(),
           theme::kHeadingFont, theme::kHeading, plat::Align::Center);
  auto& grid = Add<plat::Grid>("Grid", -1, plat::TwipsRect(60, 450, 6075, 2535));
  grid.SetFont(theme::kTextFont);
  grid.SetEmptyText("No scores yet");
  auto& button = AddButton(*this, 5, 1920, 3090, "Close");
  button.onClick = [this](int) {
    ButtonSound();
    Unload();
  };
  // The close button is the one place for the focus; the arrows and the page
  // keys scroll the table.
  Order().Add(button);
  Order().scroller = &grid;
  Order().onEscape = [&button] { button.Press(); };
  LoadHighScores();
}

void frmHighScores::LoadHighScores() {
  auto* grid = dynamic_cast<plat::Grid*>(Find("Grid"));
  if (!grid) return;
  std::string problem;
  const auto records = ReadHighScores(&problem);
  replays_ = LinkedReplays(records);
  for (size_t i = 0; i < records.size(); ++i) {
    grid->AddRow(HighScoreRow(records[i]));
    if (!replays_[i].empty()) grid->SetMark(i, true);
  }
  // With a replay to watch, the rows are a second place for the focus,
  // after the close button (which keeps the focus the table opens with):
  // Tab goes to the rows, the arrows choose one, the newest to begin with,
  // and Enter plays it.
  if (std::any_of(replays_.begin(), replays_.end(), [](const std::string& f) { return !f.empty(); })) {
    grid->onActivate = [this](int row) { Watch(row); };
    // In a browser the page's download button offers the chosen row's replay.
    grid->onSelect = [this](int row) {
      const bool kept = row >= 0 && static_cast<size_t>(row) < replays_.size() && !replays_[static_cast<size_t>(row)].empty();
      plat::web::OfferReplay(kept ? ReplayFolder() + "/" + replays_[static_cast<size_t>(row)] : std::string());
    };
    grid->Select(static_cast<int>(records.size()) - 1);
    Order().Add(*grid).press = [this, grid] { Watch(grid->Selected()); };
  }
  plat::App::Get().DoEvents();
  if (!problem.empty() && !plat::App::Get().Ended())
    plat::App::Get().MessageBox(problem + "\nThe table is shown empty; the file is left as it is.", "Quarrow");
}

void frmHighScores::Watch(int row) {
  if (row < 0 || static_cast<size_t>(row) >= replays_.size() || replays_[static_cast<size_t>(row)].empty()) return;
  plat::App& app = plat::App::Get();
  const std::string path = ReplayFolder() + "/" + replays_[static_cast<size_t>(row)];
  quarrow::replay::Replay r;
  std::string error;
  if (!quarrow::replay::ReadReplayFile(path, r, error)) {
    app.MessageBox("This replay cannot be played: the file is damaged.\n\n" + error, "Quarrow");
    return;
  }
  const std::string levels = quarrow::replay::LevelFolderOf(r, files::BasePath() + "/data", files::CavesFolder());
  if (!quarrow::replay::CanPlay(r, levels, error)) {
    app.MessageBox("This replay cannot be played. " + error, "Quarrow");
    return;
  }
  quarrow::WatchReplay(std::move(r), levels);
  if (app.Ended()) return;
  // The game took the sound over; the menu below gets its own back.
  if (app.Find("frmMain")) {
    quarrow::LoadMenuSounds();
    quarrow::MuSol().Hear(quarrow::Sound::Music);
  }
}

void frmHighScores::OnUnload() { plat::web::OfferReplay({}); }

void frmHighScores::OnActivate() {
  if (activated_) return;
  activated_ = true;
  MoveBy(0, -plat::Twips(500));
}

}  // namespace frontend
