// The command line: --help, --version, --edit, --caves, --check-replay, and mistakes told the Linux way.
#include "CommandLine.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "files/Folders.h"

namespace quarrow {

namespace {

// An option's one argument: none, one that must follow, or one that may.
enum class Arg { None, Required, Optional };

// What running an option leaves to the program: nothing (go on with the next
// option, then the game) or the status to end with.
using Outcome = std::optional<int>;

struct Option {
  const char* name;       // "--version"
  const char* shortName;  // "-h", or nullptr
  Arg arg;
  const char* argName;  // shown in the usage: "FILE"
  const char* help;     // one line of the usage
  Outcome (*run)(const std::optional<std::string>& value, StartUp& start, std::ostream& out, std::ostream& err);
};

int Refuse(std::ostream& err, const std::string& why) {
  err << "quarrow: " << why << "\n\n" << Usage();
  return 2;
}

Outcome ShowHelp(const std::optional<std::string>&, StartUp&, std::ostream& out, std::ostream&) {
  out << Usage();
  return 0;
}

Outcome ShowVersion(const std::optional<std::string>&, StartUp&, std::ostream& out, std::ostream&) {
  out << VersionLine() << "\n";
  return 0;
}

// The program starts in one place: the editor, a pack or a replay's check.
Outcome StartIn(StartUp::Mode mode, const std::optional<std::string>& value, StartUp& start, std::ostream& err) {
  if (start.mode != StartUp::Mode::Menu)
    return Refuse(err, "only one of --edit, --caves, --check-replay and a FILE can be given");
  start.mode = mode;
  start.value = value.value_or("");
  return std::nullopt;
}

Outcome Edit(const std::optional<std::string>& value, StartUp& start, std::ostream&, std::ostream& err) {
  return StartIn(StartUp::Mode::Edit, value, start, err);
}

Outcome Caves(const std::optional<std::string>& value, StartUp& start, std::ostream&, std::ostream& err) {
  return StartIn(StartUp::Mode::Caves, value, start, err);
}

Outcome CheckReplay(const std::optional<std::string>& value, StartUp& start, std::ostream&, std::ostream& err) {
  return StartIn(StartUp::Mode::CheckReplay, value, start, err);
}

// Every option the program knows, in the order the usage lists them. A new
// option is a row here and the function it runs.
const Option kOptions[] = {
    {"--help", "-h", Arg::None, nullptr, "show this help and end", ShowHelp},
    {"--version", nullptr, Arg::None, nullptr, "show the name and version and end", ShowVersion},
    {"--edit", nullptr, Arg::Optional, "FILE.lvl", "open the cave editor on a cave file, or a new cave", Edit},
    {"--caves", nullptr, Arg::Required, "NAME", "play your cave pack NAME", Caves},
    {"--check-replay", nullptr, Arg::Required, "FILE",
     "play a replay without a window, print where it ended", CheckReplay},
};

struct KeyLine {
  const char* keys;
  const char* what;
};

const KeyLine kKeys[] = {
    {"Arrow keys", "walk up, down, left, right"},
    {"Space", "take a swig of ale"},
    {"F1, P, Pause", "help, and pause until you close it"},
    {"Esc", "leave this game (asks first)"},
    {"Alt+Enter", "fullscreen and back"},
};

std::string Spelled(const Option& o) {
  std::string s = o.shortName ? std::string(o.shortName) + ", " : std::string("    ");
  s += o.name;
  if (o.arg == Arg::Required) s += std::string(" ") + o.argName;
  if (o.arg == Arg::Optional) s += std::string(" [") + o.argName + "]";
  return s;
}

std::string Padded(std::string s, size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

const Option* Find(std::string_view name) {
  for (const Option& o : kOptions)
    if (name == o.name || (o.shortName && name == o.shortName)) return &o;
  return nullptr;
}

struct Chosen {
  const Option* option;
  std::optional<std::string> value;
};

}  // namespace

std::string VersionLine() {
  return std::string("Quarrow ") + std::to_string(QUARROW_VERSION_MAJOR) + "." + std::to_string(QUARROW_VERSION_MINOR) +
         "." + std::to_string(QUARROW_VERSION_PATCH);
}

std::string Usage() {
  std::ostringstream s;
  s << "Usage: quarrow [OPTION]... [FILE]\n"
       "Quarrow, an arcade game: steer Tamrek the dwarf through fifty caves.\n"
       "Without options it opens the game; the table of high scores opens after\n"
       "the initials at the end of a game. A FILE.replay is played in the game\n"
       "window (Esc stops it); a cave pack's folder, or its pack.txt, is offered\n"
       "for your caves.\n\nOptions:\n";
  size_t width = 0;
  for (const Option& o : kOptions) width = std::max(width, Spelled(o).size());
  for (const Option& o : kOptions) s << "  " << Padded(Spelled(o), width + 2) << o.help << "\n";
  s << "\nKeys in play (the game's own; Options > Controls changes them):\n";
  width = 0;
  for (const KeyLine& k : kKeys) width = std::max(width, std::string_view(k.keys).size());
  for (const KeyLine& k : kKeys) s << "  " << Padded(k.keys, width + 2) << k.what << "\n";
  s << "Esc or the game window's close box leaves a game. The screens around the\n"
       "game work with the mouse, the keyboard or a game pad; their keys and the\n"
       "cave editor's are in quarrow(6).\n\n";
  const std::string mine = files::PlayerFilesFolder() + "/";
  s << "Files:\n"
    << "  settings                  " << mine << "settings.txt\n"
    << "  volumes, fullscreen, keys " << mine << "options.txt\n"
    << "  high scores               " << mine << "1.sco\n"
    << "  replays of your games     " << mine << "replays/\n"
    << "  cave packs                " << files::PlayerFolderPath() << "/caves/\n"
    << "  caves, pictures, sounds   " << files::BasePath() << "/ (data/, gfx/, SOMU/)\n";
  return s.str();
}

std::optional<int> HandleCommandLine(int argc, const char* const* argv, StartUp& start, std::ostream& out,
                                     std::ostream& err) {
  // Everything is read first, so that a mistake anywhere ends the program
  // before any option has done something.
  std::vector<Chosen> chosen;
  std::optional<std::string> file;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // One file from the desktop; "--" before it lets its name begin with '-'.
    if (word == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || word.empty() || word[0] != '-') {
      if (file) return Refuse(err, "unexpected argument '" + word + "': only one FILE can be given");
      if (word.empty()) return Refuse(err, "unexpected argument '': a FILE has a name");
      file = word;
      continue;
    }
    std::string name = word;
    std::optional<std::string> value;
    if (const size_t eq = word.find('='); word.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = word.substr(0, eq);
      value = word.substr(eq + 1);
    }
    const Option* o = Find(name);
    if (!o) return Refuse(err, "unknown option '" + name + "'");
    if (o->arg == Arg::None && value) return Refuse(err, "option '" + name + "' takes no argument");
    if (o->arg != Arg::None && !value && i + 1 < argc) {
      const bool next_is_option = argv[i + 1][0] == '-' && argv[i + 1][1] != '\0';
      if (o->arg == Arg::Required || !next_is_option) value = argv[++i];
    }
    if (o->arg == Arg::Required && !value) return Refuse(err, "option '" + name + "' needs " + o->argName);
    chosen.push_back({o, value});
  }
  for (const Chosen& c : chosen)
    if (const Outcome end = c.option->run(c.value, start, out, err)) return end;
  if (file) return StartIn(StartUp::Mode::Open, file, start, err);
  return std::nullopt;
}

}  // namespace quarrow
