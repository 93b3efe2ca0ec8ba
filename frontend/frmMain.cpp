// The main menu: the title music and six picture buttons. Unloading it ends
// the program, except while it hands over to the game window.
#include <exception>
#include <functional>

#include "App.h"
#include "Forms.h"
#include "MuSol.h"
#include "Screens.h"
#include "Version.h"

namespace frontend {

namespace {
// The menu goes on with its next step whatever went wrong in one.
template <class F>
void Step(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

const char* const kButtonFiles[6] = {"btn_start.bmp", "btn_options.bmp", "btn_highscores.bmp",
                                     "btn_help.bmp",  "btn_credits.bmp", "btn_exit.bmp"};

// The options, the table and the credits are smaller than the menu and sit
// over its column of buttons: while one is open the buttons step back, so
// that no edge of one shows under the screen in front. The menu may be gone
// when the screen closes (a replay watched from the table), so it is looked
// up again then.
void ShowOverMenu(plat::Form& screen) {
  plat::App& app = plat::App::Get();
  auto buttons = [&app](bool on) {
    plat::Form* menu = app.Find("frmMain");
    for (int i = 0; menu && i < 6; ++i)
      if (plat::Control* b = menu->Find("imgButton", i)) b->SetVisible(on);
  };
  buttons(false);
  struct Back {
    std::function<void(bool)> show;
    ~Back() { show(true); }
  } back{buttons};
  screen.ShowModal();
}
}  // namespace

frmMain::frmMain() : plat::Form("frmMain", plat::Twips(11910), plat::Twips(8625)) {
  SetTitleBar(true);
  SetBackColor(kBlack);
}

void frmMain::OnLoad() {
  SetCaption(quarrow::ProgramCaption());
  Pictures pictures;
  SetIcon(pictures.Load("icon.bmp"));
  SetPicture(pictures.Load("menu.bmp"));
  for (int i = 0; i < 6; ++i) {
    auto& b = AddButton(*this, pictures, i, 4710, 4440 + 570 * i, kButtonFiles[i]);
    b.onClick = [this](int index) { imgButton_Click(index); };
    Order().Add(b);
  }
  // The menu opens on "Start Game"; Esc goes to "Exit", so that Esc and then
  // Enter leave the game.
  Order().onEscape = [this] { SetFocus(Find("imgButton", 5)); };
  AddLabel(*this, "Label1", -1, 8670, 8310, 3195, 285, "Made by the Quarrow team", plat::FontSpec{9.75, true, false},
           kWhite, plat::Align::Right);
  pictures.Report();
  quarrow::LoadMenuSounds();
  quarrow::MuSol().Hear(0);
}

void frmMain::imgButton_Click(int index) {
  // A click that reaches the menu while it hands over to the game (in the
  // message pump below) belongs to a menu that is going away.
  if (StartingGame != 0) return;
  plat::App& app = plat::App::Get();
  Step([] { ButtonSound(); });
  switch (index) {
    case 0:
      Step([&] { StartingGame = -1; });
      Step([&] { SetHourglass(true); });
      Step([&] { app.Load<frmLoading>().Show(); });
      Step([&] { app.DoEvents(); });
      Step([&] { Unload(); });
      Step([] { quarrow::ShowGameWindow(); });
      StartingGame = 0;
      break;
    case 1: Step([&] { ShowOverMenu(app.Load<frmOptions>()); }); break;
    case 2: Step([&] { ShowOverMenu(app.Load<frmHighScores>()); }); break;
    case 3: Step([&] { ShowOverMenu(app.Load<frmHelp>()); }); break;
    case 4: Step([&] { ShowOverMenu(app.Load<frmCredits>()); }); break;
    case 5: Step([&] { Unload(); }); break;
    default: break;
  }
}

void frmMain::OnUnload() {
  if (StartingGame != 0) return;
  quarrow::MuSol().StopMusic();
  quarrow::MuSol().CleanupAudio();
  plat::App::Get().End();
}

}  // namespace frontend
