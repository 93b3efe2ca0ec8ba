// The screens the game window opens and the menu it returns to; plain stand-ins until the front end sets them.
#include "play/Screens.h"

#include <utility>

#include "game/packs/CavePack.h"
#include "platform/ui/App.h"
#include "play/frmGame.h"

namespace quarrow {

namespace {
// Plain stand-ins for the front end's screens, used until it installs its own
// (and by tests of the game window alone): a window that closes on any click
// or key.
class StandIn : public plat::Form {
 public:
  explicit StandIn(const std::string& name) : plat::Form(name, 300, 120) {
    SetBackColor(plat::Color{224, 224, 224});
    auto& l = Add<plat::Label>("Label1", -1, plat::Rect{0, 0, 300, 120}, name);
    l.onClick = [this](int) { Unload(); };
  }

 protected:
  void OnKeyDown(plat::Key) override { Unload(); }
};

ScreenHooks Defaults() {
  ScreenHooks h;
  h.showHelp = [] { plat::App::Get().Load<StandIn>("frmHelp").ShowModal(); };
  h.showInitials = [] {
    plat::App::Get().Load<StandIn>("frmInitials").ShowModal();
    if (plat::Form* g = plat::App::Get().Find("frmGame")) g->Unload();
  };
  h.showLoading = [] { plat::App::Get().Load<StandIn>("frmLoading").Show(); };
  h.unloadLoading = [] {
    if (plat::Form* f = plat::App::Get().Find("frmLoading")) f->Unload();
  };
  h.showMainMenu = [] {};
  h.askLeave = [] {
    plat::App::Get().Load<StandIn>("frmLeave").ShowModal();
    return true;
  };
  return h;
}
}  // namespace

ScreenHooks& Screens() {
  static ScreenHooks hooks = Defaults();
  return hooks;
}

void ShowGameWindow() {
  auto& game = plat::App::Get().Load<frmGame>();
  game.Show();
  if (game.Loaded() && Screens().wantsFullscreen && Screens().wantsFullscreen()) game.SetFullscreen(true);
}

void WatchReplay(replay::Replay r, const std::string& levelFolder) {
  packs::CaveSet watched;
  if (!r.pack.empty()) {
    watched.Folder = levelFolder;
    watched.PackName = r.pack;
    watched.LastLevel = replay::LastLevelOf(r);
  }
  const packs::CaveSet chosen = std::exchange(packs::ActiveCaves(), watched);
  auto& game = plat::App::Get().Load<frmGame>(std::move(r));
  if (game.Loaded()) game.ShowModal();
  packs::ActiveCaves() = chosen;
}

}  // namespace quarrow
