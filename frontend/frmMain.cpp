// The main menu: the title music and six picture buttons. Unloading it ends
// the program, except while it hands over to the game window.
#include <exception>

#include "audio/MuSol.h"
#include "frontend/Forms.h"
#include "platform/App.h"
#include "play/Screens.h"
#include "play/Version.h"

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
  quarrow::MuSol().Hear(quarrow::Sound::Music);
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
    case 1: Step([&] { app.Load<frmOptions>().ShowModal(); }); break;
    case 2: Step([&] { app.Load<frmHighScores>().ShowModal(); }); break;
    case 3: Step([&] { app.Load<frmHelp>().ShowModal(); }); break;
    case 4: Step([&] { app.Load<frmCredits>().ShowModal(); }); break;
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
