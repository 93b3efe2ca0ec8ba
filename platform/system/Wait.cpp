// The message loop's sleep. It sleeps in one piece until the next due timer,
// on the X connection, the game pads' device files and the stop signal's
// pipe, so that a screen nobody touches costs next to nothing: no steps of a
// few milliseconds, no pumping of events that are not there.
//
// SDL's own wait (SDL_WaitEventTimeout, SDL 2.26) is not used on X11: while
// a game pad is open it does not sleep at all but looks every millisecond.
// This sleep never sends anything; it only waits for something to read.
#include "platform/system/Wait.h"
#include "platform/system/Web.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#ifndef __EMSCRIPTEN__
#include <sys/prctl.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/x11/X11.h"

namespace plat {

namespace {

WaitCounts counts;

// How often the loop looks when a pad's file cannot be watched: its buttons
// would otherwise wait for the next timer or the hot-plug look.
constexpr int64_t kBlindLookUs = 20000;

// The device files of the game pads SDL has open, opened a second time here
// only to sleep on. Every open file of an input device gets its own copy of
// the device's events, so reading ours away takes nothing from SDL's.
class PadFiles {
 public:
  PadFiles() = default;
  PadFiles(const PadFiles&) = delete;
  PadFiles& operator=(const PadFiles&) = delete;
  ~PadFiles() {
    for (const File& f : files_)
      if (f.fd >= 0) ::close(f.fd);
  }

  // In line with the pads open now.
  void Refresh() {
    std::vector<File> now;
    blind_ = false;
    const int n = SDL_WasInit(SDL_INIT_JOYSTICK) ? SDL_NumJoysticks() : 0;
    for (int i = 0; i < n; ++i) {
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
      SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
      if (!stick) continue;  // not open: nothing of it is read
      auto known = std::find_if(files_.begin(), files_.end(), [id](const File& f) { return f.id == id; });
      if (known != files_.end()) {
        now.push_back(*known);
        files_.erase(known);
        continue;
      }
      // A pad made in software has no file: its events come from this thread.
      const char* path = SDL_JoystickPath(stick);
      if (!path || !*path) continue;
      const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        blind_ = true;  // tried again at the next sleep
        continue;
      }
      now.push_back(File{id, fd});
    }
    for (const File& f : files_)
      if (f.fd >= 0) ::close(f.fd);
    files_ = std::move(now);
  }

  bool Blind() const { return blind_; }

  void AddTo(std::vector<pollfd>& fds) const {
    for (const File& f : files_)
      if (f.fd >= 0) fds.push_back(pollfd{f.fd, POLLIN, 0});
  }

  // Reads away what woke us. A pad pulled out says so on its file until SDL
  // has noticed: it is no longer watched, so that it cannot keep waking us.
  void Drain(const std::vector<pollfd>& fds) {
    for (const pollfd& p : fds) {
      if (p.revents == 0) continue;
      auto f = std::find_if(files_.begin(), files_.end(), [&p](const File& x) { return x.fd == p.fd; });
      if (f == files_.end()) continue;
      if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
        ::close(f->fd);
        f->fd = -1;
        continue;
      }
      char buffer[4096];
      while (::read(f->fd, buffer, sizeof buffer) > 0) {
      }
    }
  }

 private:
  struct File {
    SDL_JoystickID id;
    int fd;
  };
  std::vector<File> files_;
  bool blind_ = false;
};

}  // namespace

WaitCounts CountedWaits() { return counts; }

bool SleepUntilInput(int64_t us) {
#ifdef __EMSCRIPTEN__
  // The page goes back to the browser until then, or until a key, a click
  // or the like reaches it (web::SleepUntilInput). A game pad is read only
  // when the program looks, so with one plugged in it looks every frame.
  ++counts.sleeps;
  if (SDL_NumJoysticks() > 0) us = std::min<int64_t>(us, 16000);
  return web::SleepUntilInput(static_cast<int>((std::max<int64_t>(us, 0) + 999) / 1000));
#else
  static PadFiles pads;
  static std::vector<pollfd> fds;
  static const bool precise = [] {
    // A sleep ends within a microsecond of its time rather than within the
    // default fifty: the ticks are due to the microsecond.
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    return true;
  }();
  (void)precise;
  ++counts.sleeps;
  if (x11::EventsQueued()) {
    ++counts.woken;
    return true;
  }
  pads.Refresh();
  if (pads.Blind()) us = std::min(us, kBlindLookUs);
  fds.clear();
  if (StopSignalFd() >= 0) fds.push_back(pollfd{StopSignalFd(), POLLIN, 0});
  if (x11::ConnectionFd() >= 0) fds.push_back(pollfd{x11::ConnectionFd(), POLLIN, 0});
  pads.AddTo(fds);
  us = std::max<int64_t>(us, 0);
  const timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
  const int ready = ::ppoll(fds.data(), fds.size(), &ts, nullptr);
  if (ready <= 0) return false;  // time, or a signal that wrote to its pipe too
  pads.Drain(fds);
  ++counts.woken;
  return true;
#endif
}

}  // namespace plat
