// What the probes of the platform layer against a real X server share
// (waitprobe): a line for each check, the verdict
// at the end, and the start on X11, with what the program says on stderr
// kept in a file to be read back.
#pragma once
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Basics.h"

namespace probe {

inline int failures = 0;

inline void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++failures;
}

// The last line and the exit status of a probe.
inline int Verdict() {
  std::printf("%s\n", failures ? "FAILED" : "all checks held");
  return failures ? 1 : 0;
}

// Starts the platform, which must run on X11. With stderrFile, what the
// program writes on stderr goes to a new file of that name first.
inline bool Start(std::string* stderrFile = nullptr) {
  if (stderrFile) {
    char path[] = "/tmp/quarrow-probe.XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || dup2(fd, 2) < 0) {
      std::printf("FAILED: no file for stderr\n");
      return false;
    }
    *stderrFile = path;
  }
  std::string error;
  if (!plat::Init(&error)) {
    std::printf("FAILED: %s\n", error.c_str());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) {
    std::printf("FAILED: not on X11\n");
    return false;
  }
  return true;
}

inline std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace probe
