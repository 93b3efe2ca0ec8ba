// Quarrow: starts at the start-up picture and runs the one message loop
// until the main menu ends the program.
#include <cstdio>
#include <string>

#include "App.h"
#include "Basics.h"
#include "Forms.h"
#include "MuSol.h"

int main() {
  std::string error;
  if (!plat::Init(&error)) {
    std::fprintf(stderr, "Quarrow cannot start: %s\n", error.c_str());
    return 1;
  }
  frontend::InstallScreens();
  plat::App::Get().Load<frontend::frmSplash>().Show();
  plat::App::Get().Run();
  quarrow::MuSol().StopMusic();
  quarrow::MuSol().CleanupAudio();
  plat::Quit();
  return 0;
}
