// Cave packs as the game finds them: the folder's caves counted, pack.txt
// read, and one message naming the pack, the file and the problem for each
// way a pack can be broken.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "Basics.h"
#include "CaveModel.h"
#include "CavePack.h"
#include "LevelFile.h"
#include "TempFolder.h"

namespace quarrow::packs {
namespace {

using editor_test::TempFolder;
using editor_test::WriteAll;

std::string Cave(int number, const std::string& music = "hall.mid", int style = 1) {
  LevelData d = editor::NewCave();
  d.LevelNumber = static_cast<int16_t>(number);
  d.MusicFile = music;
  d.CaveStyle = static_cast<int16_t>(style);
  return FormatLevel(d);
}

// Plain folder names may hold blanks, apostrophes and single dots, up to 64 characters; the empty
// name, "." and "..", any "..", slashes of either kind and a line break are refused, and 65
// characters is one too many.
TEST(CavePack, NamesThatArePlainFolderNames) {
  const struct {
    std::string name;
    bool plain;
  } kCases[] = {
      {"mine", true},        {"Ann's caves 2", true}, {"caves.v2", true},     {"", false},
      {".", false},          {"..", false},           {"a..b", false},        {"../x", false},
      {"a/b", false},        {"a\\b", false},         {"new\nline", false},   {std::string(64, 'x'), true},
      {std::string(65, 'x'), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(PlainPackName(c.name), c.plain) << c.name;
}

// Names for a new pack are narrower than plain names: only letters, digits, "-" and "_", up to 40
// characters, so a blank, a dot, an apostrophe or the UTF-8 bytes of an accented letter each fail.
TEST(CavePack, NamesOfNewPacksNeedNoQuoting) {
  const struct {
    std::string name;
    bool ok;
  } kCases[] = {
      {"mine", true},   {"Ann_2-b", true},      {"my pack", false}, {"", false},
      {"caves.v2", false}, {"../x", false},     {"\xc3\xa9t\xc3\xa9", false}, {std::string(40, 'x'), true},
      {std::string(41, 'x'), false}, {"it's", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(NewPackName(c.name), c.ok) << c.name;
}

// The third case shows the quoting rule: an apostrophe closes the quote, is written as \' and
// reopens it, while $HOME stays literal because the shell expands nothing inside single quotes.
TEST(CavePack, ShellWordQuotesEveryName) {
  EXPECT_EQ(ShellWord("mine"), "'mine'");
  EXPECT_EQ(ShellWord("my pack"), "'my pack'");
  EXPECT_EQ(ShellWord("Ann's $HOME"), "'Ann'\\''s $HOME'");
}

// Only names m<number>.lvl with no leading zero are counted, so m7.txt and m03.lvl leave the count
// at 3; pack.txt's first line, trimmed of blanks and the \r, is the name, the second the author,
// and the third is ignored.
TEST(CavePack, OpenCountsTheCavesAndReadsPackTxt) {
  TempFolder caves;
  for (int n = 1; n <= 3; ++n) WriteAll(caves / ("mine/m" + std::to_string(n) + ".lvl"), Cave(n));
  WriteAll(caves / "mine/m7.txt", "not a cave");
  WriteAll(caves / "mine/m03.lvl", "not a cave name either");
  WriteAll(caves / "mine/pack.txt", "  Deep Delving \r\nAnn\r\nmore\n");
  Pack pack;
  Problem problem;
  ASSERT_TRUE(OpenPack(caves.Path().string(), "mine", pack, problem)) << problem.File << ": " << problem.What;
  EXPECT_EQ(pack.Caves, 3);
  EXPECT_EQ(pack.Name, "Deep Delving");
  EXPECT_EQ(pack.Author, "Ann");
  EXPECT_EQ(pack.Folder, caves / "mine");
  // CavesOf carries the count over as LastLevel and puts the score file 1.sco inside the pack's
  // own folder.
  const CaveSet set = CavesOf(pack);
  EXPECT_EQ(set.LastLevel, 3);
  EXPECT_EQ(set.ScoreFile, caves / "mine/1.sco");
  EXPECT_EQ(set.Folder, caves / "mine");
}

TEST(CavePack, WithoutPackTxtThePackIsCalledByItsFolder) {
  TempFolder caves;
  WriteAll(caves / "solo/m1.lvl", Cave(1));
  Pack pack;
  Problem problem;
  ASSERT_TRUE(OpenPack(caves.Path().string(), "solo", pack, problem));
  EXPECT_EQ(pack.Name, "solo");
  EXPECT_EQ(pack.Author, "");
  EXPECT_EQ(pack.Caves, 1);
}

// A pack.txt that is no readable description (a named pipe, a link to a
// device, far too long) is passed over without waiting on it.
TEST(CavePack, APackTxtThatIsNoFileIsPassedOver) {
  // Each kind gets its own TempFolder, so one case's pack.txt never meets the next; /dev/zero
  // would never end if read, and the 5000-character first line is too long to be a name.
  for (const char* what : {"pipe", "device", "long"}) {
    SCOPED_TRACE(what);
    TempFolder caves;
    WriteAll(caves / "odd/m1.lvl", Cave(1));
    const std::string info = caves / "odd/pack.txt";
    const std::string kind = what;
    if (kind == "pipe") {
      ASSERT_EQ(::mkfifo(info.c_str(), 0600), 0);
    } else if (kind == "device") {
      std::filesystem::create_symlink("/dev/zero", info);
    } else {
      WriteAll(info, std::string(5000, 'x') + "\nAnn\n");
    }
    Pack pack;
    Problem problem;
    ASSERT_TRUE(OpenPack(caves.Path().string(), "odd", pack, problem)) << problem.What;
    EXPECT_EQ(pack.Name, "odd");
    EXPECT_EQ(pack.Author, "");
  }
}

// Every way a pack can be broken gives the file and the problem.
TEST(CavePack, BrokenPacksNameTheFileAndTheProblem) {
  // The expected file and problem are substrings searched for in Problem.File and Problem.What,
  // not whole values.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string name;
    std::string file, problem;  // expected: the problem's file and words of it
  } kCases[] = {
      {"no such pack", {}, "none", "none", "no such pack folder"},
      {"a name that leaves the folder", {}, "../data", "../data", "no '/'"},
      {"no cave at all", {{"pack.txt", "x\n"}}, "p", "m1.lvl", "missing"},
      {"a gap", {{"m1.lvl", Cave(1)}, {"m3.lvl", Cave(3)}}, "p", "m2.lvl", "missing"},
      {"too many", {{"m1.lvl", Cave(1)}, {"m51.lvl", Cave(51)}}, "p", "m51.lvl", "at most 50"},
      {"a cave the reader refuses", {{"m1.lvl", Cave(1)}, {"m2.lvl", "Broken\n2\n"}}, "p", "m2.lvl", "ends early"},
      {"music that is not there", {{"m1.lvl", Cave(1, "nothing.mid")}}, "p", "m1.lvl", "nothing.mid"},
      {"a cave style with no pictures", {{"m1.lvl", Cave(1, "hall.mid", 9)}}, "p", "m1.lvl", "cavewall9.bmp"},
  };
  for (const auto& c : kCases) {
    TempFolder caves;
    for (const auto& [file, bytes] : c.files) WriteAll(caves / ("p/" + file), bytes);
    Pack pack;
    Problem problem;
    // The && runs CheckPack only once OpenPack has succeeded, so the problem reported is the first
    // that either step found; CheckPack looks for the music and the cave pictures under
    // plat::BasePath().
    const bool ok = OpenPack(caves.Path().string(), c.name, pack, problem) &&
                    CheckPack(pack, plat::BasePath(), problem);
    ASSERT_FALSE(ok) << c.what;
    EXPECT_NE(problem.File.find(c.file), std::string::npos) << c.what << ": " << problem.File;
    EXPECT_NE(problem.What.find(c.problem), std::string::npos) << c.what << ": " << problem.What;
    // The message must show the pack name in double quotes and the file the problem names, e.g.
    // "p" and m2.lvl for the gap.
    const std::string message = PackMessage(c.name, problem);
    EXPECT_NE(message.find("\"" + c.name + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(problem.File), std::string::npos) << message;
  }
}

TEST(CavePack, AGoodPackPassesTheCheckAgainstTheBuildsAssets) {
  TempFolder caves;
  // Cave n gets style n + 2, so the two caves use styles 3 and 4, and both use forge.mid; all of
  // these must be among the build's assets for the check to pass.
  for (int n = 1; n <= 2; ++n) WriteAll(caves / ("good/m" + std::to_string(n) + ".lvl"), Cave(n, "forge.mid", n + 2));
  Pack pack;
  Problem problem;
  ASSERT_TRUE(OpenPack(caves.Path().string(), "good", pack, problem));
  // The build wrote SOMU/ and gfx/ beside the test program.
  EXPECT_TRUE(CheckPack(pack, plat::BasePath(), problem)) << problem.File << ": " << problem.What;
}

TEST(CavePack, PackInfoTextReadsBack) {
  std::string name, author;
  // The line break in the name and the tab in the author come back as single blanks, so each field
  // reads back from one line of the text.
  ParsePackInfo(PackInfoText("Deep\nDelving", "Ann\tB"), name, author);
  EXPECT_EQ(name, "Deep Delving");
  EXPECT_EQ(author, "Ann B");
  // Empty text clears both fields rather than keeping what the previous call left in them.
  ParsePackInfo("", name, author);
  EXPECT_EQ(name, "");
  EXPECT_EQ(author, "");
}

}  // namespace
}  // namespace quarrow::packs
