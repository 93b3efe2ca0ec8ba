// The game's side of the figures at rest (the menu, the help pause) and of
// memory over many games. Each runs the real windows on the real clock; the
// player's hand is SDL events pushed into the queue, the way a window
// system delivers them.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "audio/MuSolVar.h"
#include "bench/measure_quiet.h"
#include "frontend/Forms.h"
#include "game/GameState.h"
#include "platform/ui/App.h"
#include "platform/ui/Timer.h"
#include "play/Screens.h"
#include "play/frmGame.h"

namespace measure {

namespace {

void Push(Uint32 type, Uint32 window, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_WINDOWEVENT) {
    e.window.windowID = window;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
  } else {
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
  }
  SDL_PushEvent(&e);
}

bool Shown(const char* name) {
  plat::Form* f = plat::App::Get().Find(name);
  return f && f->Visible();
}

double StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
  return 0;
}

void UseScaleAsked() {
  if (const char* k = std::getenv("MEASURE_SCALE")) plat::App::Get().forcedScale = std::atoi(k);
}

const char* Music() { return MuSolVar::MusicOn ? "music on" : "music off"; }

}  // namespace

int IdleMenu(int seconds) {
  frontend::InstallScreens();
  UseScaleAsked();
  plat::App& app = plat::App::Get();
  app.Load<frontend::frmMain>().Show();
  bool shown = false;
  const Quiet q = MeasureWhileRunning(2.0, seconds, [&] {
    app.RunUntil([&] { return shown = Shown("frmMain"); }, 5000);
    app.Run();
  });
  if (!shown) {
    std::fprintf(stderr, "the menu did not open\n");
    return 1;
  }
  const std::string what = std::string("the main menu at rest, ") + Music();
  PrintQuiet(what.c_str(), MuSolVar::MusicOn ? "menu_music" : "menu_quiet", q);
  return 0;
}

int IdlePause(int seconds) {
  frontend::InstallScreens();
  UseScaleAsked();
  plat::App& app = plat::App::Get();
  quarrow::Screens().showMainMenu = [] { plat::App::Get().End(); };
  quarrow::Screens().showInitials = [] { plat::App::Get().End(); };
  quarrow::ShowGameWindow();
  auto* game = app.Find<quarrow::frmGame>("frmGame");
  if (!game) {
    std::fprintf(stderr, "the game window did not open\n");
    return 1;
  }
  quarrow::Game().Lives = 1000;
  // F1 a second into the game, let go a little later: the input tick opens
  // the help and the game stands still until it closes.
  int step = 0;
  bool helpOpen = false;
  plat::Timer hand(nullptr, 500, true, [&] {
    plat::Form* g = app.Find("frmGame");
    if (!g) return;
    if (step == 1) Push(SDL_KEYDOWN, g->WindowId(), SDLK_F1);
    if (step == 2) Push(SDL_KEYUP, g->WindowId(), SDLK_F1);
    if (step == 3) {
      helpOpen = Shown("frmHelp");
      hand.SetEnabled(false);
    }
    ++step;
  });
  const Quiet q = MeasureWhileRunning(4.0, seconds, [&] { app.Run(); });
  if (!helpOpen) {
    std::fprintf(stderr, "F1 did not open the help\n");
    return 1;
  }
  const std::string what = std::string("a game paused by F1 (the help open), ") + Music();
  PrintQuiet(what.c_str(), MuSolVar::MusicOn ? "pause_music" : "pause_quiet", q);
  return 0;
}

int Games(int games) {
  frontend::InstallScreens();
  UseScaleAsked();
  plat::App& app = plat::App::Get();
  app.Load<frontend::frmMain>().Show();
  // The hand: Enter on the menu (its focus starts on "Start Game"), two
  // seconds of play, the game window's close box; again and again.
  int played = 0;
  int64_t gameSince = -1, menuSince = -1;
  std::vector<double> hwm, rss;
  plat::Timer hand(nullptr, 100, true, [&] {
    const int64_t now = app.NowMs();
    if (std::getenv("MEASURE_TRACE"))
      std::printf("%lld ms: VmRSS %.1f MB, VmHWM %.1f MB, game %d menu %d\n", static_cast<long long>(now),
                  StatusMb("VmRSS:"), StatusMb("VmHWM:"), app.Find("frmGame") != nullptr, app.Find("frmMain") != nullptr);
    plat::Form* game = app.Find("frmGame");
    plat::Form* menu = app.Find("frmMain");
    if (game && game->Visible()) {
      menuSince = -1;
      if (gameSince < 0) gameSince = now;
      if (now - gameSince >= 2000) {
        Push(SDL_WINDOWEVENT, game->WindowId(), 0);
        gameSince = -1;
      }
      return;
    }
    if (!menu || !menu->Visible()) return;
    if (menuSince < 0) {
      menuSince = now;
      return;
    }
    if (now - menuSince < 1000) return;  // settled, its music playing
    if (played > 0 && static_cast<int>(hwm.size()) < played) {
      hwm.push_back(StatusMb("VmHWM:"));
      rss.push_back(StatusMb("VmRSS:"));
      std::printf("after game %d: peak memory (VmHWM) %.1f MB, now (VmRSS) %.1f MB\n", played, hwm.back(), rss.back());
    }
    if (played == games) {
      app.End();
      return;
    }
    Push(SDL_KEYDOWN, menu->WindowId(), SDLK_RETURN);
    Push(SDL_KEYUP, menu->WindowId(), SDLK_RETURN);
    ++played;
    menuSince = -1;
  });
  app.Run();
  if (static_cast<int>(hwm.size()) < games) {
    std::fprintf(stderr, "only %zu of %d games were played\n", hwm.size(), games);
    return 1;
  }
  const int k = app.forcedScale > 0 ? app.forcedScale : 1;
  std::printf("RESULT games%d_hwm1=%.2f games%d_hwm_last=%.2f games%d_rss1=%.2f games%d_rss_last=%.2f\n", k, hwm.front(),
              k, hwm.back(), k, rss.front(), k, rss.back());
  return 0;
}

}  // namespace measure
