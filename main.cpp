// Quarrow: starts at the start-up picture and runs the one message loop
// until the main menu ends the program. The command line (CommandLine.cpp)
// may start the cave editor or a game of a cave pack instead.
#include <cstdio>
#include <iostream>
#include <string>

#include "App.h"
#include "Basics.h"
#include "CavePack.h"
#include "Check.h"
#include "CommandLine.h"
#include "EditorSession.h"
#include "Forms.h"
#include "MuSol.h"
#include "Screens.h"
#include "Settings.h"
#include "Version.h"

namespace {

// A game of a pack, straight away; a pack that cannot be opened is told and
// the menu follows.
void PlayPack(const std::string& name) {
  using namespace quarrow::packs;
  Pack pack;
  Problem problem;
  if (!OpenPack(quarrow::editor::CavesFolder(), name, pack, problem)) {
    plat::App::Get().MessageBox(PackMessage(name, problem) + "\n\nThe main menu follows.", quarrow::kTitle);
    plat::App::Get().Load<frontend::frmMain>().Show();
    return;
  }
  ActiveCaves() = CavesOf(pack);
  plat::App::Get().Load<frontend::frmLoading>().Show();
  plat::App::Get().DoEvents();
  quarrow::ShowGameWindow();
}

}  // namespace

int main(int argc, char** argv) {
  using quarrow::StartUp;
  StartUp start;
  if (const auto status = quarrow::HandleCommandLine(argc, argv, start, std::cout, std::cerr)) return *status;
  // No window, no sound, no pause: the shipped caves beside the executable.
  if (start.mode == StartUp::Mode::CheckReplay)
    return quarrow::replay::CheckReplayCommand(start.value, plat::BasePath() + "/data", stdout, stderr);
  std::string error;
  if (!plat::Init(&error)) {
    std::fprintf(stderr, "Quarrow cannot start: %s\n", error.c_str());
    return 1;
  }
  frontend::InstallScreens();
  plat::App::Get().keepClosedPictures = false;
  int status = 0;
  switch (start.mode) {
    case StartUp::Mode::Menu: plat::App::Get().Load<frontend::frmSplash>().Show(); break;
    case StartUp::Mode::Edit:
      frontend::LoadSettings();
      if (!quarrow::editor::OpenEditor(start.value, error)) {
        std::fprintf(stderr, "quarrow: %s\n", error.c_str());
        plat::App::Get().MessageBox(error + "\n\nThe file is left as it is.", quarrow::kTitle);
        status = 1;
      }
      break;
    case StartUp::Mode::Caves:
      frontend::LoadSettings();
      PlayPack(start.value);
      break;
    case StartUp::Mode::CheckReplay: break;  // answered above, without a window
  }
  if (status == 0) plat::App::Get().Run();
  quarrow::MuSol().StopMusic();
  quarrow::MuSol().CleanupAudio();
  plat::Quit();
  return status;
}
