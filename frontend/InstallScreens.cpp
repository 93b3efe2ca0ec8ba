// The front end's side of the meeting with the game window: the screens the
// game opens and the menu it returns to.
#include <cstdio>
#include <ctime>
#include <memory>

#include "audio/MuSolVar.h"
#include "frontend/Forms.h"
#include "frontend/Options.h"
#include "frontend/Replays.h"
#include "platform/ui/App.h"
#include "play/Screens.h"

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
  // Alt+Enter on any screen makes the whole program fullscreen: kept the same way.
  plat::App::Get().fullscreenChanged = s.fullscreenChanged;
  // A replay that cannot be saved is told like a score that cannot be, but
  // once: the next game would meet the same full or read-only disk, and
  // every game is recorded without being asked.
  s.keepReplay = [told = std::make_shared<bool>(false)](const quarrow::replay::Replay& r) {
    std::string error;
    LastReplay() = SaveReplay(r, std::time(nullptr), &error);
    if (!LastReplay().empty()) return;
    std::fprintf(stderr, "Quarrow: the replay of this game was not kept: %s\n", error.c_str());
    if (*told) return;
    *told = true;
    plat::App::Get().MessageBox("The replay of this game could not be saved: " + error +
                                    ".\nThe game itself is not affected; replays that cannot be saved are not "
                                    "mentioned again until the game is closed.",
                                "Quarrow");
  };
  s.replayEnded = [](const quarrow::replay::Replay& watched, const quarrow::replay::Result& now) {
    if (now == watched.result) return;
    plat::App::Get().MessageBox(
        "This replay ended differently from the game that was recorded (score " + std::to_string(watched.result.score) +
            " on level " + std::to_string(watched.result.level) + " then, score " + std::to_string(now.score) +
            " on level " + std::to_string(now.level) + " now): the rules of the game have changed since.",
        "Quarrow");
  };
}

}  // namespace frontend
