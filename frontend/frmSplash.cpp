// The start-up window: a picture for three seconds while the program settles,
// then the settings are read and the main menu takes over.
#include "audio/MuSolVar.h"
#include "frontend/CaveList.h"
#include "frontend/Forms.h"
#include "frontend/Options.h"
#include "frontend/Settings.h"
#include "platform/ui/App.h"

namespace frontend {

frmSplash::frmSplash()
    : plat::Form("frmSplash", kWindowWidth, kWindowHeight),
      Timer1(this, 3000, false, [this] { Timer1_Tick(); }) {
  SetTitleBar(false);
  SetMainScreen(true);
  SetBackColor(plat::Color{0x29, 0x42, 0x5A});
}

void frmSplash::OnLoad() {
  Pictures pictures;
  SetPicture(pictures.Load("splash.bmp"));
  SetHourglass(true);
  plat::App::Get().DoEvents();
  plat::App::Get().DoEvents();
  if (!Loaded()) return;  // closed meanwhile: the menu is already there
  pictures.Report();
  Timer1.SetEnabled(true);
}

void frmSplash::Timer1_Tick() {
  if (!Loaded()) return;
  Timer1.SetEnabled(false);
  std::string problem;
  if (!LoadSettings(&problem)) {
    plat::App::Get().MessageBox(problem + "\nThe game starts with its own settings.", "Quarrow");
    if (plat::App::Get().Ended()) return;
  }
  LoadOptions();
  // Fullscreen when the player left the game so.
  if (MuSolVar::GameFullscreen) plat::App::Get().SetFullscreen(true);
  // The caves chosen last time; a pack that has gone since leaves the
  // shipped caves, and the Caves screen shows why.
  UseCaves(CavesChoice(), nullptr);
  plat::App::Get().Load<frmMain>().Show();
  SetHourglass(false);
  Unload();
}

}  // namespace frontend
