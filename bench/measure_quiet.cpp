// The measuring program's figures of a game at rest and around it: what the
// process costs while nobody touches it (the menu, the help pause), how its
// memory stands after many games, how long it takes to show its first
// window, and how much it puts on the disk. Each figure has its floor or
// peer measured by the same functions (see measure_report.cpp).
#include "bench/measure_quiet.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/Sound.h"

namespace measure {

namespace {

struct ThreadSample {
  double cpuSeconds = 0;
  long wakeups = 0;  // voluntary context switches: the thread went to sleep
};

// Every thread of this process but one (the sampler's own).
std::map<long, ThreadSample> SampleThreads(long skip) {
  std::map<long, ThreadSample> out;
  DIR* d = ::opendir("/proc/self/task");
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    const long tid = std::atol(e->d_name);
    if (tid <= 0 || tid == skip) continue;
    ThreadSample s;
    const std::string base = std::string("/proc/self/task/") + e->d_name;
    // Nanoseconds on a processor: the scheduler's own count, finer than the
    // ticks of /proc's stat file, which would round a quiet second to 0.
    std::ifstream sched(base + "/schedstat");
    double ns = 0;
    if (sched >> ns) s.cpuSeconds = ns / 1e9;
    std::ifstream status(base + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) s.wakeups = std::atol(line.c_str() + 24);
    out[tid] = s;
  }
  ::closedir(d);
  return out;
}

// Samples the process from a thread of its own, after `settle` seconds, over
// `seconds`; then asks the loop to end with SDL's quit event.
class Sampler {
 public:
  Sampler(double settle, double seconds, bool quit) {
    thread_ = std::thread([this, settle, seconds, quit] {
      std::this_thread::sleep_for(std::chrono::duration<double>(settle));
      const long self = static_cast<long>(::gettid());
      const auto t0 = std::chrono::steady_clock::now();
      const auto a = SampleThreads(self);
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      const auto b = SampleThreads(self);
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const long main = static_cast<long>(::getpid());
      for (const auto& [tid, s] : b) {
        const auto before = a.find(tid);
        const double cpu = s.cpuSeconds - (before == a.end() ? 0 : before->second.cpuSeconds);
        const long wakeups = s.wakeups - (before == a.end() ? 0 : before->second.wakeups);
        result_.cpuPercent += 100.0 * cpu / wall;
        result_.wakeups += static_cast<double>(wakeups) / wall;
        if (tid == main) {
          result_.mainCpuPercent = 100.0 * cpu / wall;
          result_.mainWakeups = static_cast<double>(wakeups) / wall;
        }
      }
      result_.threads = static_cast<int>(b.size());
      done_ = true;
      if (quit) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
      }
    });
  }
  ~Sampler() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  bool Done() const { return done_; }
  const Quiet& Result() const { return result_; }

 private:
  std::thread thread_;
  std::atomic<bool> done_{false};
  Quiet result_;
};

double StatusMb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
  return 0;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

void PrintQuiet(const char* what, const char* key, const Quiet& q) {
  std::printf("%s: CPU %.3f %% of a core (the loop's thread %.3f %%); %.1f wake-ups a second (the loop's thread %.1f), %d threads\n",
              what, q.cpuPercent, q.mainCpuPercent, q.wakeups, q.mainWakeups, q.threads);
  std::printf("RESULT %s_cpu=%.4f %s_main_cpu=%.4f %s_wake=%.2f %s_main_wake=%.2f\n", key, q.cpuPercent, key,
              q.mainCpuPercent, key, q.wakeups, key, q.mainWakeups);
}

Quiet MeasureWhileRunning(double settle, double seconds, const std::function<void()>& run) {
  Sampler sampler(settle, seconds, true);
  run();
  sampler.Join();
  return sampler.Result();
}

int FloorIdle(int seconds) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_SHOWN);
  SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
  if (s) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 60, 90));
    SDL_UpdateWindowSurface(w);
  }
  Sampler sampler(1.0, seconds, false);
  // The least a program with a window on the screen can do: sleep until the
  // window system says something.
  while (!sampler.Done()) {
    SDL_Event e;
    SDL_WaitEventTimeout(&e, 1000);
  }
  sampler.Join();
  PrintQuiet("floor: a window and a loop that only sleeps", "floor_idle", sampler.Result());
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

int FloorMusic(int seconds, const std::string& tune) {
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  // The game's device and mixer, playing the menu's tune and nothing else.
  std::string error;
  if (!plat::SoundDevice::Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  plat::Music music = plat::Music::Load(tune, &error);
  if (music.Empty() || !music.PlayLooped()) {
    std::fprintf(stderr, "%s\n", error.empty() ? (tune + ": it does not play").c_str() : error.c_str());
    return 1;
  }
  Sampler sampler(1.0, seconds, false);
  sampler.Join();
  PrintQuiet("floor: the menu's tune played alone", "floor_music", sampler.Result());
  plat::Music::Stop();
  music = plat::Music();
  plat::SoundDevice::Close();
  SDL_Quit();
  return 0;
}

int FloorAudio(int seconds) {
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  // The game's device: 44.1 kHz stereo in blocks of the game's size, every
  // block filled with silence.
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = plat::SoundDevice::kBufferFrames;
  want.callback = [](void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<size_t>(len)); };
  if (SDL_OpenAudio(&want, nullptr) != 0) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_PauseAudio(0);
  Sampler sampler(1.0, seconds, false);
  sampler.Join();
  PrintQuiet("floor: an open sound device playing silence", "floor_audio", sampler.Result());
  SDL_CloseAudio();
  SDL_Quit();
  return 0;
}

namespace {
// The first window another program maps on the X screen, in ms from its start.
double FirstWindowMs(const std::vector<std::string>& argv, const std::string& folder) {
  // A server that has just seen clients killed refuses a connection now
  // and then: asked again, as the game itself does.
  Display* d = nullptr;
  for (int i = 0; i < 20 && !(d = XOpenDisplay(nullptr)); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!d) return -1;
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) _exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  double ms = -1;
  const auto limit = t0 + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < limit) {
    if (XPending(d) == 0) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      ::poll(&p, 1, 50);
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) break;  // ended without a window
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify) {
      ms = Ms(std::chrono::steady_clock::now() - t0);
      break;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  XCloseDisplay(d);
  return ms;
}
}  // namespace

double ColdStartMs(const std::vector<std::string>& argv, const std::string& folder) { return FirstWindowMs(argv, folder); }

double PeerMemoryMb(const std::vector<std::string>& argv, double seconds) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double hwm = StatusMb(pid, "VmHWM:");
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return hwm;
}

}  // namespace measure
