// Starting another program of the desktop (the file manager, through
// xdg-open) without waiting for it: never through a shell, every argument
// one element of its argument list, so that no blank, quote or semicolon in
// a path can turn into a command.
#pragma once
#include <string>
#include <vector>

namespace plat {

// The full path of an executable program of that name on PATH; empty when
// there is none.
std::string FindProgram(const std::string& name);

// Starts the program (a full path) with these arguments and returns at once;
// the program is not the game's child for long and leaves nothing behind.
// False, with *error set, when it could not be started.
bool LaunchDetached(const std::string& program, const std::vector<std::string>& args, std::string* error);

}  // namespace plat
