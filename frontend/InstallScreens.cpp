// The front end's side of the meeting with the game window: the screens the
// game opens and the menu it returns to.
#include "App.h"
#include "Forms.h"
#include "MuSolVar.h"
#include "Options.h"
#include "Screens.h"

namespace frontend {

void InstallScreens() {
  auto& s = quarrow::Screens();
  s.showHelp = [] { plat::App::Get().Load<frmHelp>().ShowModal(); };
  s.showInitials = [] { plat::App::Get().Load<frmInitials>().ShowModal(); };
  s.showLoading = [] { plat::App::Get().Load<frmLoading>().Show(); };
  s.unloadLoading = [] {
    if (auto* f = plat::App::Get().Find("frmLoading")) f->Unload();
  };
  s.showMainMenu = [] { plat::App::Get().Load<frmMain>().Show(); };
  s.askLeave = [] {
    auto leave = std::make_shared<bool>(false);
    plat::App::Get().Load<frmLeave>(leave).ShowModal();
    return *leave;
  };
  s.wantsFullscreen = [] { return MuSolVar::GameFullscreen; };
  s.fullscreenChanged = [](bool on) {
    if (MuSolVar::GameFullscreen == on) return;
    MuSolVar::GameFullscreen = on;
    // Remembered at once; a file that cannot be written costs only that.
    SaveOptions();
  };
}

}  // namespace frontend
