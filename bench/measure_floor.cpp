// Floors for the measuring program: the least a program doing the game's work
// must do, written with bare SDL calls. They run in a process of their own
// (the measuring program starts itself again), on the same pictures and
// sounds as the game, so that the game is compared with them in one run on
// one machine.
#include "bench/measure_floor.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sound/Sound.h"

namespace measure {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_XRGB8888;

SDL_Surface* LoadPicture(const std::string& path) {
  SDL_Surface* raw = SDL_LoadBMP(path.c_str());
  if (!raw) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, kFormat, 0);
  SDL_FreeSurface(raw);
  return converted;
}

SDL_Surface* Keyed(SDL_Surface* s, Uint8 v) {
  if (s) SDL_SetColorKey(s, SDL_TRUE | SDL_RLEACCEL, SDL_MapRGB(s->format, v, v, v));
  return s;
}

double NowUs() { return static_cast<double>(SDL_GetPerformanceCounter()) * 1e6 / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ServerCpuSeconds() {
  const char* display = std::getenv("DISPLAY");
  if (!display || display[0] != ':') return -1;
  // ":72" or ":72.0": the number the server was started with.
  const std::string number = std::string(display).substr(0, std::string(display).find('.'));
  static long pid = 0;
  if (pid == 0) {
    pid = -1;
    for (const auto& e : std::filesystem::directory_iterator("/proc", std::filesystem::directory_options::skip_permission_denied)) {
      const std::string name = e.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream in(e.path() / "cmdline", std::ios::binary);
      std::vector<std::string> args;
      for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
      if (args.empty()) continue;
      const std::string program = std::filesystem::path(args[0]).filename().string();
      if (program != "Xvfb" && program != "Xorg" && program != "Xwayland" && program != "X") continue;
      if (std::find(args.begin() + 1, args.end(), number) != args.end()) {
        pid = std::stol(name);
        break;
      }
    }
  }
  if (pid < 0) return -1;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // After the command in brackets: state is field 3, utime and stime 14 and 15.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::vector<std::string> LevelPictures() {
  std::vector<std::string> pics = {"cavewall1.bmp", "background1.bmp", "dwarvenale.bmp"};
  const char* dirs[4] = {"up", "dn", "lt", "rt"};
  for (int i = 1; i <= 17; ++i) {
    for (auto d : dirs) pics.push_back(std::string("dwarf_") + d + "_" + std::to_string(i) + ".bmp");
    if (i <= 16) pics.push_back("dwarf_die_" + std::to_string(i) + ".bmp");
  }
  for (const char* a : {"troll", "rogue"})
    for (int i = 1; i <= 16; ++i)
      for (auto d : dirs) pics.push_back(std::string(a) + "_" + d + "_" + std::to_string(i) + ".bmp");
  for (const char* a : {"ruby", "diamond", "emerald", "amethyst", "keygem", "portal"})
    for (int i = 1; i <= 8; ++i) pics.push_back(a + std::to_string(i) + ".bmp");
  return pics;
}

const std::vector<std::string>& LevelSounds() {
  static const std::vector<std::string> wavs = {
      "buttonroll.wav", "buttonpress.wav", "gem.wav",      "alepickup.wav", "drinkaction.wav", "noale.wav",
      "dwarfdie.wav",   "dwarfstart.wav",  "portal.wav",   "stolen.wav",    "roguedie.wav",    "trolldie.wav",
      "drink.wav",      "drink2.wav",      "gameover.wav", "life.wav"};
  return wavs;
}

// A window; absolute 20 ms deadlines on the performance counter; each tick a
// background and 400 keyed 32x32 copies composed and shown through the
// window's own picture.
int FloorPace(int seconds, const std::string& gfx, PaceResult& out) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 576, 576, SDL_WINDOW_SHOWN);
  SDL_Surface* ws = w ? SDL_GetWindowSurface(w) : nullptr;
  SDL_Surface* bg = LoadPicture(gfx + "background1.bmp");
  SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 576, 576, 32, kFormat);
  std::vector<SDL_Surface*> sprites;
  for (int i = 1; i <= 8; ++i) sprites.push_back(Keyed(LoadPicture(gfx + "ruby" + std::to_string(i) + ".bmp"), 255));
  if (!ws || !bg || !back || std::count(sprites.begin(), sprites.end(), nullptr) > 0) return 1;
  SDL_Event e;
  const double start = NowUs() + 1e6;  // a second to settle
  while (NowUs() < start) {
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(5);
  }
  const double cpu0 = ProcessCpuSeconds(), wall0 = NowUs(), end = start + seconds * 1e6;
  for (double due = start + 20000; due < end; due += 20000) {
    for (;;) {
      while (SDL_PollEvent(&e)) {
      }
      const double left = due - NowUs();
      if (left <= 0) break;
      if (left > 1500) SDL_Delay(static_cast<Uint32>(std::min(5.0, (left - 1000) / 1000)));
      else SDL_Delay(0);
    }
    SDL_BlitSurface(bg, nullptr, back, nullptr);
    for (int i = 0; i < 400; ++i) {
      SDL_Rect d{(i % 18) * 32, ((i / 18) % 18) * 32, 32, 32};
      SDL_BlitSurface(sprites[static_cast<size_t>(i % 8)], nullptr, back, &d);
    }
    SDL_BlitSurface(back, nullptr, ws, nullptr);
    SDL_UpdateWindowSurface(w);
  }
  out.cpuPercent = 100.0 * (ProcessCpuSeconds() - cpu0) / ((NowUs() - wall0) / 1e6);
  SDL_Quit();
  return 0;
}

// A 576x576 frame of a busy cave: the background, a wall, a gem and a mug on
// every cell, the key gem and the portal, 40 monsters and Tamrek, composed
// in a back buffer and copied into a picture (compose), then shown through
// the window's own picture (present).
int FloorFrame(int frames, const std::string& gfx, FrameResult& out) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 576, 576, SDL_WINDOW_SHOWN);
  SDL_Surface* ws = w ? SDL_GetWindowSurface(w) : nullptr;
  SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 576, 576, 32, kFormat);
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 576, 576, 32, kFormat);
  SDL_Surface* bg = LoadPicture(gfx + "background1.bmp");
  SDL_Surface* wall = Keyed(LoadPicture(gfx + "cavewall1.bmp"), 255);
  SDL_Surface* ale = Keyed(LoadPicture(gfx + "dwarvenale.bmp"), 255);
  std::vector<SDL_Surface*> items, actors;
  for (const char* name : {"ruby", "emerald", "amethyst", "diamond"})
    for (int i = 1; i <= 8; ++i) items.push_back(Keyed(LoadPicture(gfx + name + std::to_string(i) + ".bmp"), 255));
  for (const char* name : {"troll", "rogue"})
    for (const char* d : {"up", "dn", "lt", "rt"})
      for (int i = 1; i <= 16; ++i)
        actors.push_back(Keyed(LoadPicture(gfx + name + "_" + d + "_" + std::to_string(i) + ".bmp"), 0));
  if (!ws || !back || !pic || !bg || !wall || !ale || std::count(items.begin(), items.end(), nullptr) > 0 ||
      std::count(actors.begin(), actors.end(), nullptr) > 0)
    return 1;
  struct Copy {
    SDL_Surface* s;
    int x, y;
  };
  std::vector<Copy> list;
  for (int r = 0; r < 18; ++r)
    for (int c = 0; c < 18; ++c) {
      list.push_back({wall, c * 32, r * 32});
      list.push_back({items[static_cast<size_t>((c + r) % 32)], c * 32, r * 32});
      list.push_back({ale, c * 32, r * 32});
    }
  list.push_back({items[3], 32, 32});
  list.push_back({items[13], 512, 512});
  for (int i = 0; i < 40; ++i) list.push_back({actors[static_cast<size_t>((i * 7) % 128)], 32 + 13 * i, 64 + 10 * i});
  list.push_back({actors[5], 288, 320});
  std::vector<double> compose, present;
  SDL_Event e;
  for (int k = 0; k < frames + 50; ++k) {
    while (SDL_PollEvent(&e)) {
    }
    const double t0 = NowUs();
    SDL_BlitSurface(bg, nullptr, back, nullptr);
    for (const Copy& b : list) {
      SDL_Rect d{b.x, b.y, 32, 32};
      SDL_BlitSurface(b.s, nullptr, back, &d);
    }
    SDL_BlitSurface(back, nullptr, pic, nullptr);
    const double t1 = NowUs();
    SDL_BlitSurface(pic, nullptr, ws, nullptr);
    SDL_UpdateWindowSurface(w);
    const double t2 = NowUs();
    if (k >= 50) {
      compose.push_back(t1 - t0);
      present.push_back(t2 - t1);
    }
  }
  out.composeUs = Median(compose);
  out.presentUs = Median(present);
  SDL_Quit();
  return 0;
}

// One level's pictures and sound effects, read and made ready, nothing else.
int FloorLoad(int reps, const std::string& bin, LoadResult& out) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  const std::vector<std::string> pics = LevelPictures();
  SDL_PixelFormat* format = SDL_AllocFormat(kFormat);
  std::vector<double> total, pictures;
  // Like a level change, the set before is let go once the new one is in,
  // so that memory is used again rather than given back and asked for anew.
  std::vector<SDL_Surface*> oldSurfaces;
  using Sound = std::vector<uint8_t>;
  std::vector<Sound> oldChunks;
  auto release = [](std::vector<SDL_Surface*>& surfaces, std::vector<Sound>& chunks) {
    for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
    chunks.clear();
    surfaces.clear();
  };
  for (int r = 0; r < reps + 1; ++r) {
    std::vector<SDL_Surface*> surfaces;
    std::vector<Sound> chunks;
    const double t0 = NowUs();
    for (const std::string& p : pics) {
      SDL_Surface* raw = SDL_LoadBMP((bin + "/gfx/" + p).c_str());
      if (!raw) return 1;
      surfaces.push_back(SDL_ConvertSurface(raw, format, 0));
      SDL_FreeSurface(raw);
    }
    const double t1 = NowUs();
    for (const std::string& wav : LevelSounds()) {
      // Read and made 16-bit stereo at 44.1 kHz, the device's format.
      SDL_AudioSpec wavFormat{};
      Uint8* samples = nullptr;
      Uint32 length = 0;
      if (!SDL_LoadWAV((bin + "/SOMU/" + wav).c_str(), &wavFormat, &samples, &length)) return 1;
      SDL_AudioCVT cvt;
      if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 2, 44100) < 0) return 1;
      Sound sound(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
      std::memcpy(sound.data(), samples, length);
      SDL_FreeWAV(samples);
      cvt.buf = sound.data();
      cvt.len = static_cast<int>(length);
      if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return 1;
      sound.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length);
      chunks.push_back(std::move(sound));
    }
    if (r > 0) {  // the first one warms the file cache
      total.push_back((NowUs() - t0) / 1000.0);
      pictures.push_back((t1 - t0) / 1000.0);
    }
    release(oldSurfaces, oldChunks);
    oldSurfaces = std::move(surfaces);
    oldChunks = std::move(chunks);
  }
  release(oldSurfaces, oldChunks);
  out.ms = Median(total);
  out.picturesMs = Median(pictures);
  SDL_FreeFormat(format);
  SDL_Quit();
  return 0;
}

}  // namespace measure
