#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>

#include "Basics.h"
#include "Clock.h"

namespace plat {

namespace {
std::string& BasePathOverride() {
  static std::string path;
  return path;
}
}  // namespace

void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool Init(std::string* error) {
  // The program decides itself what closing a window means.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    if (error) *error = TTF_GetError();
    return false;
  }
  return true;
}

void Quit() {
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

std::string BasePath() {
  if (!BasePathOverride().empty()) return BasePathOverride();
  static const std::string path = [] {
    std::string p;
    if (char* base = SDL_GetBasePath()) {
      p = base;
      SDL_free(base);
    }
    while (!p.empty() && p.back() == '/') p.pop_back();
    if (p.empty()) p = ".";
    return p;
  }();
  return path;
}

void SetBasePath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  BasePathOverride() = std::move(path);
}

SystemClock::SystemClock() : start_(SDL_GetPerformanceCounter()), freq_(SDL_GetPerformanceFrequency()) {}

int64_t SystemClock::NowUs() {
  const uint64_t ticks = SDL_GetPerformanceCounter() - start_;
  return static_cast<int64_t>((ticks / freq_) * 1000000 + (ticks % freq_) * 1000000 / freq_);
}

}  // namespace plat
