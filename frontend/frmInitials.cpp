// The end of every game: "OK" keeps the game in the high-score file, either
// choice closes the game window and brings back the menu.
#include <algorithm>
#include <utility>

#include "frontend/Forms.h"
#include "frontend/HighScores.h"
#include "frontend/Replays.h"
#include "game/GameState.h"
#include "platform/ui/App.h"

namespace frontend {

frmInitials::frmInitials() : plat::Form("frmInitials", plat::Twips(4980), plat::Twips(3000)) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
}

void frmInitials::OnLoad() {
  StandOnPanel(*this);
  auto click = [this](int index) { Label1_Click(index); };
  // The end of a game is said larger than any title.
  auto& heading = AddLabel(*this, "Label1", 2, 60, 300, 4845, 525, "GAME OVER", plat::FontSpec{24, false, false},
                           theme::kHeading, plat::Align::Center);
  heading.onClick = click;
  AddLabel(*this, "Label2", 2, 60, 1320, 4845, 315, "Enter your intitials for the high score list:",
           theme::kHeadingFont, theme::kText, plat::Align::Center);
  auto& text = Add<plat::TextBox>("Text1", -1, plat::TwipsRect(2040, 1770, 945, 495), "AAA");
  text.SetMaxLength(3);
  text.SetFont(plat::FontSpec{18, false, false});
  text.onKeyDown = [this](plat::Key k) {
    if (k == plat::Key::Enter) Label1_Click(0);
  };
  // "Cancel" and "OK" share the heading's control array; their faces sit
  // three pixels above the line the words were laid out on, so that the
  // words stand in their middle.
  auto button = [this, &click](int index, int left, const char* caption) -> plat::CommandButton& {
    plat::Rect r = plat::TwipsRect(left, 2460, 1455, 405);
    r.y -= 3;
    auto& b = Add<plat::CommandButton>("Label1", index, r, caption);
    b.onClick = click;
    return b;
  };
  auto& cancel = button(1, 60, "Cancel");
  auto& ok = button(0, 3450, "OK");
  // The text box, then the buttons left to right; Enter in the box is "OK"
  // and Esc anywhere is "Cancel".
  Order().Add(text);
  Order().Add(cancel);
  Order().Add(ok);
  Order().onEscape = [this] { Label1_Click(1); };
  SetFocus(&text);
  if (quarrow::Game().GameWon == -1) heading.SetCaption("Congratulations!");
  shown_ = std::make_unique<plat::Timer>(this, 0, true, [this] {
    shown_->SetEnabled(false);
    onScreen_ = true;
  });
}

bool frmInitials::OnAnyKey(plat::Key k, bool /*alt*/, bool repeat) {
  const auto early = std::find(early_.begin(), early_.end(), k);
  if (!onScreen_) {
    if (early == early_.end()) early_.push_back(k);
    return true;
  }
  if (early == early_.end()) return false;
  if (repeat) return true;  // still the press made before the prompt
  early_.erase(early);      // pressed again, at the prompt
  return false;
}

bool frmInitials::OnPadButton(plat::Key /*pad*/) {
  // A pad's button does not repeat: only the press itself is early.
  return !onScreen_;
}

bool frmInitials::SaveHighScore() {
  const auto& g = quarrow::Game();
  std::string initials;
  if (auto* t = dynamic_cast<plat::TextBox*>(Find("Text1"))) initials = t->Text();
  HighScoreRecord r{g.Score, LevelText(g.LevelNumber, g.LevelName), StoredInitials(initials)};
  std::string error;
  if (AppendHighScore(r, &error)) {
    // The game's replay goes with the new record, in a file of its own.
    std::string& replay = LastReplay();
    if (!replay.empty()) {
      std::string linkError;
      LinkReplay(ReadHighScores().size(), r.score, replay, &linkError);
      replay.clear();
    }
    return true;
  }
  plat::App::Get().MessageBox("Your score could not be saved to " + HighScorePath() + ": " + error +
                                  ".\nThe high-score list was left as it was.",
                              "Quarrow");
  return false;
}

void frmInitials::Label1_Click(int index) {
  // The message pump below could deliver a second click or Enter.
  if (busy_) return;
  busy_ = true;
  plat::App& app = plat::App::Get();
  ButtonSound();
  SetHourglass(true);
  app.DoEvents();
  if (index == 0) SaveHighScore();
  SetHourglass(false);
  Unload();
  if (auto* g = app.Find("frmGame")) g->Unload();
  if (app.Ended()) return;
  app.Load<frmMain>().Show();
  if (index == 0) app.Load<frmHighScores>().ShowModal();
}

}  // namespace frontend
