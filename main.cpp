// Quarrow: starts at the start-up picture and runs the one message loop
// until the main menu ends the program. Two options start elsewhere:
//   --edit [FILE.lvl]   the cave editor, on a cave file or a new cave
//   --caves NAME        a game of the player's own cave pack NAME
#include <cstdio>
#include <string>

#include "App.h"
#include "Basics.h"
#include "CavePack.h"
#include "Check.h"
#include "EditorSession.h"
#include "Forms.h"
#include "MuSol.h"
#include "Screens.h"
#include "Settings.h"
#include "Version.h"

namespace {

struct StartUp {
  enum class Mode { Menu, Edit, Caves, CheckReplay } mode = Mode::Menu;
  std::string value;
};

int Usage() {
  std::fprintf(stderr,
               "usage: quarrow                  play the fifty caves\n"
               "       quarrow --edit [FILE.lvl] open the cave editor\n"
               "       quarrow --caves NAME     play the cave pack NAME\n"
               "       quarrow --check-replay FILE\n"
               "                                play a replay without a window; print where it ended\n");
  return 2;
}

// Reads the command line; false when it is not one of the forms above.
bool ReadCommandLine(int argc, char** argv, StartUp& start) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasValue = false;
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    if (start.mode != StartUp::Mode::Menu) return false;  // one of them at a time
    if (arg == "--edit") {
      start.mode = StartUp::Mode::Edit;
      if (!hasValue && i + 1 < argc && argv[i + 1][0] != '-') value = argv[++i];
    } else if (arg == "--caves") {
      start.mode = StartUp::Mode::Caves;
      if (!hasValue && i + 1 < argc) value = argv[++i];
      else if (!hasValue) return false;
    } else if (arg == "--check-replay") {
      start.mode = StartUp::Mode::CheckReplay;
      if (!hasValue && i + 1 < argc) value = argv[++i];
      else if (!hasValue) return false;
    } else {
      return false;
    }
    start.value = value;
  }
  return true;
}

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
  StartUp start;
  if (!ReadCommandLine(argc, argv, start)) return Usage();
  // No window, no sound, no pause: the shipped caves beside the executable.
  if (start.mode == StartUp::Mode::CheckReplay)
    return quarrow::replay::CheckReplayCommand(start.value, plat::BasePath() + "/data", stdout, stderr);
  std::string error;
  if (!plat::Init(&error)) {
    std::fprintf(stderr, "Quarrow cannot start: %s\n", error.c_str());
    return 1;
  }
  frontend::InstallScreens();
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
