// Opening a folder in the desktop's file manager through SDL.
#include "platform/system/Launch.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {

namespace {
// SDL starts xdg-open without waiting for it, and says the folder was opened
// whether or not xdg-open is there at all: that much is looked at first.
bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    // An empty entry is the current folder, which no program is taken from.
    if (!dir.empty() && dir[0] == '/') {
      const std::string full = dir + "/" + name;
      struct stat st {};
      if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return true;
    }
    if (colon == std::string::npos) return false;
    rest.erase(0, colon + 1);
  }
}
}  // namespace

std::string FileUrl(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

bool OpenFolder(const std::string& path, std::string* error) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (!OnPath("xdg-open")) {
    if (error) *error = "xdg-open, which opens folders in the file manager, is not installed";
    return false;
  }
#endif
  if (SDL_OpenURL(FileUrl(path).c_str()) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

}  // namespace plat
