// The options around the game: what each prints, where, and the status the
// program ends with; nothing here opens a window.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "files/Folders.h"
#include "platform/Basics.h"

namespace {

// What one run of the option handling left behind: status stays empty when the program is to go on
// to the game as start says, and otherwise holds the status it ends with; out and err hold what it
// printed to each stream.
struct Outcome {
  std::optional<int> status;
  std::string out, err;
  quarrow::StartUp start;
};

// Puts the program's name in front as the first argument, so a case lists only its options:
// Call({"--version"}) passes a count of 2. The streams are string streams, so the tests read what
// was printed without touching the terminal.
Outcome Call(std::vector<const char*> args) {
  args.insert(args.begin(), "quarrow");
  std::ostringstream out, err;
  Outcome r;
  r.status = quarrow::HandleCommandLine(static_cast<int>(args.size()), args.data(), r.start, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// With no options the program starts at the menu, prints nothing and sets no status.
TEST(CommandLine, NoOptionsStartTheGameSilently) {
  const Outcome r = Call({});
  EXPECT_FALSE(r.status.has_value());
  EXPECT_EQ(r.start.mode, quarrow::StartUp::Mode::Menu);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

// One way of starting: the arguments, the mode they must choose and the file or pack name expected
// in start.value, empty for --edit alone; name becomes the test's name.
struct Start {
  const char* name;
  std::vector<const char*> args;
  quarrow::StartUp::Mode mode;
  const char* value;
};

class Starts : public ::testing::TestWithParam<Start> {};

// A start-up choice must let the program go on, so any status is a failure, shown with what was
// printed to err; nothing may be printed to either stream.
TEST_P(Starts, ChooseWhereTheProgramStarts) {
  const Outcome r = Call(GetParam().args);
  EXPECT_FALSE(r.status.has_value()) << r.err;
  EXPECT_EQ(r.start.mode, GetParam().mode);
  EXPECT_EQ(r.start.value, GetParam().value);
  EXPECT_EQ(r.out + r.err, "");
}

using Mode = quarrow::StartUp::Mode;
// The last argument names each instance after its name field, so a failing case shows as, for
// example, Cli/Starts.EditFileJoined.
INSTANTIATE_TEST_SUITE_P(
    Cli, Starts,
    ::testing::Values(Start{"EditNewCave", {"--edit"}, Mode::Edit, ""},
                      Start{"EditFile", {"--edit", "my.lvl"}, Mode::Edit, "my.lvl"},
                      Start{"EditFileJoined", {"--edit=my.lvl"}, Mode::Edit, "my.lvl"},
                      Start{"CavesPack", {"--caves", "deep"}, Mode::Caves, "deep"},
                      Start{"CavesJoined", {"--caves=deep"}, Mode::Caves, "deep"},
                      // What follows --caves is the pack's name, even when it starts with a dash.
                      Start{"CavesDashName", {"--caves", "-odd"}, Mode::Caves, "-odd"},
                      Start{"CheckReplay", {"--check-replay", "a.replay"}, Mode::CheckReplay, "a.replay"},
                      // A file opened from the desktop: a replay, a pack's folder or its pack.txt.
                      Start{"OpenFile", {"m1.replay"}, Mode::Open, "m1.replay"},
                      Start{"OpenFolder", {"/tmp/my caves"}, Mode::Open, "/tmp/my caves"},
                      Start{"OpenAfterDashes", {"--", "-odd.replay"}, Mode::Open, "-odd.replay"}),
    [](const ::testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

// --version ends the program with status 0 and prints one line on standard output.
TEST(CommandLine, VersionPrintsTheNameAndVersionAndEnds) {
  const Outcome r = Call({"--version"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, quarrow::VersionLine() + "\n");
  // rfind with a start of 0 can only match at the very beginning, so this holds only when the line
  // begins with "Quarrow ".
  EXPECT_EQ(r.out.rfind("Quarrow ", 0), 0u) << r.out;
  // The line carries the build's version as major and minor numbers joined by a dot.
  EXPECT_NE(r.out.find(std::to_string(QUARROW_VERSION_MAJOR) + "." + std::to_string(QUARROW_VERSION_MINOR)),
            std::string::npos);
  EXPECT_EQ(r.err, "");
}

// Both spellings end with status 0 and print exactly Usage() on standard output; each listed part
// must be somewhere in it.
TEST(CommandLine, HelpNamesOptionsKeysAndFiles) {
  for (const char* spelling : {"--help", "-h"}) {
    const Outcome r = Call({spelling});
    ASSERT_EQ(r.status, 0) << spelling;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, quarrow::Usage());
    for (const char* part : {"Usage: quarrow [OPTION]... [FILE]", "FILE.replay", "pack.txt", "--help", "--version", "--edit [FILE.lvl]", "--caves NAME",
                             "--check-replay FILE",
                             "Arrow keys", "Space", "F1", "Esc", "close box"})
      EXPECT_NE(r.out.find(part), std::string::npos) << part;
  }
}

// Every file the game keeps for the player is named with the folder it is in.
TEST(CommandLine, HelpNamesEveryFileOfThePlayer) {
  const std::string usage = quarrow::Usage();
  // The folder ends with a slash, and each name is looked for followed by a newline, so it must
  // stand at the end of a line right after its folder.
  const std::string mine = files::PlayerFilesFolder() + "/";
  for (const std::string file : {"settings.txt", "options.txt", "1.sco", "replays/"})
    EXPECT_NE(usage.find(mine + file + "\n"), std::string::npos) << file << "\n" << usage;
  EXPECT_NE(usage.find(files::PlayerFolderPath() + "/caves/\n"), std::string::npos) << usage;
}

// Each line of the help without a path is at most 80 characters long.
TEST(CommandLine, UsageLinesFitATerminal) {
  std::istringstream lines(quarrow::Usage());
  for (std::string line; std::getline(lines, line);) {
    if (line.find('/') != std::string::npos) continue;  // paths are as long as they are
    EXPECT_LE(line.size(), 80u) << line;
  }
}

// One refused command line; says is a piece of the complaint looked for inside err, not the whole
// of it.
struct Mistake {
  const char* name;
  std::vector<const char*> args;
  const char* says;
};

class Refused : public ::testing::TestWithParam<Mistake> {};

// A refused command line ends with status 2, prints nothing on standard output, and puts the
// complaint and the whole usage text on standard error.
TEST_P(Refused, UsageOnStderrAndStatus2) {
  const Outcome r = Call(GetParam().args);
  ASSERT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(quarrow::Usage()), std::string::npos);
}

// The cases cover unknown options, values given to flags, extra or empty arguments, options
// missing their value and start-up options given together.
INSTANTIATE_TEST_SUITE_P(
    Cli, Refused,
    ::testing::Values(Mistake{"UnknownLong", {"--fly"}, "unknown option '--fly'"},
                      Mistake{"UnknownShort", {"-x"}, "unknown option '-x'"},
                      Mistake{"UnknownWithValue", {"--fly=high"}, "unknown option '--fly'"},
                      Mistake{"ValueForAFlag", {"--version=2"}, "takes no argument"},
                      Mistake{"TwoFiles", {"a.replay", "b.replay"}, "unexpected argument 'b.replay'"},
                      Mistake{"EmptyFile", {""}, "unexpected argument ''"},
                      Mistake{"LoneDash", {"-"}, "unknown option '-'"},
                      // A mistake anywhere wins over an option that would end the program well.
                      Mistake{"HelpThenUnknown", {"--help", "--fly"}, "unknown option '--fly'"},
                      Mistake{"VersionThenFiles", {"--version", "a", "b"}, "unexpected argument 'b'"},
                      Mistake{"CavesWithoutName", {"--caves"}, "needs NAME"},
                      // An option after --edit is not its file.
                      Mistake{"EditThenUnknown", {"--edit", "--fly"}, "unknown option '--fly'"},
                      Mistake{"EditAndCaves", {"--edit", "a.lvl", "--caves", "deep"}, "only one of"},
                      Mistake{"TwoEdits", {"--edit", "--edit"}, "only one of"},
                      Mistake{"ReplayWithoutFile", {"--check-replay"}, "needs FILE"},
                      Mistake{"ReplayAndCaves", {"--check-replay", "a", "--caves", "b"}, "only one of"},
                      Mistake{"EditAndFile", {"--edit", "a.lvl", "b.replay"}, "only one of"}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

}  // namespace
