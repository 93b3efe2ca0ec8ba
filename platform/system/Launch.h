// Opening a folder in the desktop's file manager, the way SDL opens a link
// (SDL_OpenURL): the path goes as one file:// address, never through a
// shell, so that no blank, quote or semicolon in it can turn into a command.
#pragma once
#include <string>

namespace plat {

// The file:// address of an absolute path, every byte but the unreserved
// ones and '/' written as %XX.
std::string FileUrl(const std::string& path);

// Asks the desktop to show the folder; false, with *error set, when it
// could not be asked.
bool OpenFolder(const std::string& path, std::string* error);

}  // namespace plat
