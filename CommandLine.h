// The options around the game, after the Linux conventions: each prints what
// it asks for and ends the program, or chooses where the program starts.
// Without options the game simply starts.
#pragma once
#include <optional>
#include <ostream>
#include <string>

namespace quarrow {

// Where the program starts: the start-up picture and the menu, the cave
// editor (on a file, or a new cave when the value is empty), a game of the
// player's cave pack named by the value, the check of the replay file named
// by the value, without a window, or a file opened from the desktop (a
// replay to watch, a cave pack to add), named by the value.
struct StartUp {
  enum class Mode { Menu, Edit, Caves, CheckReplay, Open } mode = Mode::Menu;
  std::string value;
};

// Reads the program's arguments into *start. Returns the exit status when the
// program is to end here (0 for --help and --version, 2 for a command line it
// does not understand, with the usage on err), or nothing when it is to start.
std::optional<int> HandleCommandLine(int argc, const char* const* argv, StartUp& start, std::ostream& out,
                                     std::ostream& err);

// The text of --help: the options, the keys and where the files are.
std::string Usage();

// "Quarrow" and the version, as --version prints it.
std::string VersionLine();

}  // namespace quarrow
