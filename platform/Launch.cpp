// Opening a folder in the desktop's file manager through SDL.
#include "platform/Launch.h"

#include <SDL.h>

namespace plat {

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
  // SDL_OpenURL gives 0 on success; on failure SDL's error text is passed on only when error is
  // not null.
  if (SDL_OpenURL(FileUrl(path).c_str()) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

}  // namespace plat
