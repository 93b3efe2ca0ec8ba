// Quarrow: starts at the start-up picture and runs the one message loop
// until the main menu ends the program. The command line (CommandLine.cpp)
// may start the cave editor or a game of a cave pack instead.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "audio/MuSol.h"
#include "editor/EditorSession.h"
#include "files/Folders.h"
#include "frontend/CaveList.h"
#include "frontend/DesktopFiles.h"
#include "frontend/EditorDoor.h"
#include "frontend/Forms.h"
#include "frontend/Leftovers.h"
#include "frontend/Options.h"
#include "frontend/Settings.h"
#include "game/packs/CavePack.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "platform/system/Web.h"
#include "play/Screens.h"
#include "play/Version.h"
#include "replay/Check.h"

namespace {

// A game of a pack, straight away; a pack that cannot be opened is told and
// the menu follows.
void PlayPack(const std::string& name) {
  using namespace quarrow::packs;
  Pack pack;
  Problem problem;
  if (!OpenPack(files::CavesFolder(), name, pack, problem)) {
    plat::App::Get().MessageBox(PackMessage(name, problem) + "\n\nThe main menu follows.", quarrow::kTitle);
    plat::App::Get().Load<frontend::frmMain>().Show();
    return;
  }
  ActiveCaves() = CavesOf(pack);
  plat::App::Get().Load<frontend::frmLoading>().Show();
  plat::App::Get().DoEvents();
  quarrow::ShowGameWindow();
}

// A file opened from the desktop. A replay is played and the program ends;
// a pack that is added leads to the menu with the Caves screen open on it.
// Returns the exit status, or nothing when the menu is loaded and the loop
// is to run.
std::optional<int> OpenFromDesktop(const std::string& path) {
  frontend::LoadSettings();
  frontend::LoadOptions();
  switch (frontend::KindOfOpened(path)) {
    case frontend::OpenedKind::Replay: return frontend::WatchReplayFile(path);
    case frontend::OpenedKind::Pack: {
      std::string id;
      const frontend::Offered offered = frontend::OfferPack(path, &id);
      if (offered != frontend::Offered::Added) return offered == frontend::Offered::Failed ? 1 : 0;
      frontend::UseCaves(frontend::CavesChoice(), nullptr);
      frontend::ReturnToCaves(id);
      return std::nullopt;
    }
    case frontend::OpenedKind::Unknown: break;
  }
  const std::string text =
      path + " is neither a replay (a .replay file) nor a cave pack (a folder of caves, or its pack.txt).";
  std::fprintf(stderr, "quarrow: %s\n", text.c_str());
  plat::App::Get().MessageBox(text, quarrow::kTitle);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using quarrow::StartUp;
  StartUp start;
  if (const auto status = quarrow::HandleCommandLine(argc, argv, start, std::cout, std::cerr)) return *status;
  // No window, no sound, no pause: the shipped caves beside the executable.
  if (start.mode == StartUp::Mode::CheckReplay) {
    // A pack's replay is checked on that pack of the player's caves folder.
    return quarrow::replay::CheckReplayCommand(start.value, files::BasePath() + "/data", files::CavesFolderPath(),
                                               stdout, stderr);
  }
  plat::web::KeepSaves();
  // What copies of the game that were killed left half-made goes first.
  frontend::RemoveLeftovers();
  std::string error;
  if (!plat::Init(&error)) {
    std::fprintf(stderr, "Quarrow cannot start: %s\n", error.c_str());
    return 1;
  }
  frontend::InstallScreens();
  plat::App::Get().SetScreenSize(frontend::kWindowWidth, frontend::kWindowHeight);
  plat::App::Get().keepClosedPictures = false;
  quarrow::editor::InstallEditorDoor();
  int status = 0;
  bool ran = false;  // the program has done what it was started for
  switch (start.mode) {
    case StartUp::Mode::Menu: plat::App::Get().Load<frontend::frmSplash>().Show(); break;
    case StartUp::Mode::Edit:
      frontend::LoadSettings();
      frontend::LoadOptions();
      if (!quarrow::editor::OpenEditor(start.value, error)) {
        std::fprintf(stderr, "quarrow: %s\n", error.c_str());
        plat::App::Get().MessageBox(error + "\n\nThe file is left as it is.", quarrow::kTitle);
        status = 1;
      }
      break;
    case StartUp::Mode::Caves:
      frontend::LoadSettings();
      frontend::LoadOptions();
      PlayPack(start.value);
      break;
    case StartUp::Mode::Open:
      if (const std::optional<int> done = OpenFromDesktop(start.value)) status = *done, ran = true;
      break;
    case StartUp::Mode::CheckReplay: break;  // answered above, without a window
  }
  if (status == 0 && !ran) plat::App::Get().Run();
  quarrow::MuSol().StopMusic();
  quarrow::MuSol().CleanupAudio();
  plat::Quit();
  return status;
}
