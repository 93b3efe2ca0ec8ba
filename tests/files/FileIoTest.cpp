// The file writer against whatever a stranger may have put in its folder: a
// named pipe, a link to another file, a dangling link, a link to a pipe or a
// folder, at the temporary file's old name (NAME.tmp), at every name the
// writer may choose for its own, and at the file's own name. In every case
// the writer returns at once, writes no file but its own, never changes
// what a link leads to, and leaves the file whole: the old bytes or the new.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "files/FileIo.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

constexpr const char* kOld = "0,0,1\r\n";
constexpr const char* kNew = "1,1,2\r\n";
constexpr const char* kVictim = "the player's own file\n";

// What a stranger leaves at a name.
enum class Thing { Fifo, LinkToFile, DanglingLink, Folder, LinkToFifo, LinkToFolder };
const char* Named(Thing t) {
  switch (t) {
    case Thing::Fifo: return "Fifo";
    case Thing::LinkToFile: return "FileLink";
    case Thing::DanglingLink: return "DeadLink";
    case Thing::Folder: return "Folder";
    case Thing::LinkToFifo: return "FifoLink";
    case Thing::LinkToFolder: return "FolderLink";
  }
  return "?";
}
const Thing kThings[] = {Thing::Fifo,   Thing::LinkToFile, Thing::DanglingLink,
                         Thing::Folder, Thing::LinkToFifo, Thing::LinkToFolder};

// Where the stranger puts it: at NAME.tmp (the old writer's temporary
// file), at the first names the writer chooses (it must take another), at
// every name it may choose (it must give up, at once), at NAME itself.
enum class Where { OldTempName, FirstChosenNames, EveryChosenName, TheFileItself };
const char* Named(Where w) {
  switch (w) {
    case Where::OldTempName: return "OldTmp";
    case Where::FirstChosenNames: return "FirstNames";
    case Where::EveryChosenName: return "AllNames";
    case Where::TheFileItself: return "Itself";
  }
  return "?";
}

struct Case {
  Thing thing;
  Where where;
  bool hadFile;  // NAME held the old bytes before (otherwise nothing was there)
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return std::string(Named(info.param.where)) + "_" + Named(info.param.thing) +
         (info.param.hadFile ? "_OldFile" : "_NoFile");
}

std::vector<Case> AllCases() {
  std::vector<Case> out;
  for (Where w : {Where::OldTempName, Where::FirstChosenNames, Where::EveryChosenName, Where::TheFileItself})
    for (Thing t : kThings)
      for (bool had : {true, false})
        if (w != Where::TheFileItself || !had) out.push_back({t, w, had});
  return out;
}

// Tokens the writer takes its names from: 1, 2, 3 ...
struct CountedTokens {
  CountedTokens() {
    files::tempTokenHook = [this] { return ++next; };
  }
  ~CountedTokens() { files::tempTokenHook = nullptr; }
  std::uint64_t next = 0;
};

// How many names the writer tries: it gives up after them (found by asking it).
int NamesTried() {
  TempFolder dir;
  std::set<std::string> names;
  CountedTokens tokens;
  // Every name it may choose taken by a folder: it must give up.
  for (std::uint64_t t = 1; t <= 1000; ++t) fs::create_directory(dir / files::TempFileName("f", t));
  std::string error;
  EXPECT_FALSE(files::ReplaceFile(dir.Path() + "/f", "x", &error));
  return static_cast<int>(tokens.next);
}

class Hostile : public testing::TestWithParam<Case> {
 protected:
  void Put(Thing thing, const fs::path& at) {
    switch (thing) {
      case Thing::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0) << at; break;
      case Thing::LinkToFile: fs::create_symlink(victim, at); break;
      case Thing::DanglingLink: fs::create_symlink(nowhere, at); break;
      case Thing::Folder:
        fs::create_directory(at);
        WriteAll((at / "inside").string(), "kept");
        break;
      case Thing::LinkToFifo: fs::create_symlink(fifo, at); break;
      case Thing::LinkToFolder: fs::create_symlink(folder, at); break;
    }
    placed.push_back(at);
  }
  // What was there before the save is still there, as it was.
  void ExpectStrangersUntouched() {
    EXPECT_EQ(ReadAll(victim.string()), kVictim);
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(ReadAll((folder / "inside").string()), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    for (const fs::path& p : placed) {
      if (p == file) continue;
      const fs::file_status st = fs::symlink_status(p);
      switch (GetParam().thing) {
        case Thing::Fifo: EXPECT_TRUE(fs::is_fifo(st)) << p; break;
        case Thing::Folder: EXPECT_EQ(ReadAll((p / "inside").string()), "kept") << p; break;
        default: EXPECT_TRUE(fs::is_symlink(st)) << p; break;
      }
    }
  }

  TempFolder outside;  // the player's other files, where links lead
  TempFolder dir;      // the folder the save writes in
  fs::path victim = outside / "1.sco";
  fs::path nowhere = outside / "nothing-here";
  fs::path fifo = outside / "pipe";
  fs::path folder = outside / "folder";
  fs::path file = dir / "settings.txt";
  std::vector<fs::path> placed;
};

TEST_P(Hostile, Saves) {
  const Case c = GetParam();
  WriteAll(victim.string(), kVictim);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(folder);
  WriteAll((folder / "inside").string(), "kept");
  if (c.hadFile) {
    WriteAll(file.string(), kOld);
    ::chmod(file.c_str(), 0640);
  }
  static const int tried = NamesTried();
  ASSERT_GE(tried, 2);
  CountedTokens tokens;
  switch (c.where) {
    case Where::OldTempName: Put(c.thing, dir / "settings.txt.tmp"); break;
    case Where::FirstChosenNames:
      for (std::uint64_t t = 1; t < static_cast<std::uint64_t>(tried); ++t)
        Put(c.thing, dir / files::TempFileName("settings.txt", t));
      break;
    case Where::EveryChosenName:
      for (std::uint64_t t = 1; t <= static_cast<std::uint64_t>(tried); ++t)
        Put(c.thing, dir / files::TempFileName("settings.txt", t));
      break;
    case Where::TheFileItself: Put(c.thing, file); break;
  }

  // Whatever lies in its way, the writer returns: were it to wait on a pipe,
  // opening the pipe's other end lets it go (and the case fails).
  std::string error;
  auto save = std::async(std::launch::async, [&] { return files::ReplaceFile(file.string(), kNew, &error); });
  bool hung = false;
  while (save.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    hung = true;
    for (const fs::path& p : placed) {
      const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  const bool saved = save.get();
  EXPECT_FALSE(hung) << "the save waited on what lay in its way";

  const bool mustFail = c.where == Where::EveryChosenName ||
                        (c.where == Where::TheFileItself && c.thing == Thing::Folder);
  EXPECT_EQ(saved, !mustFail) << error;
  if (saved) {
    // The file itself is a file of the new bytes, never a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(ReadAll(file.string()), kNew);
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    if (c.hadFile) {
      EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions
    }
  } else {
    EXPECT_FALSE(error.empty());
    if (c.hadFile) {
      EXPECT_EQ(ReadAll(file.string()), kOld);
    }
  }
  ExpectStrangersUntouched();
  // Nothing of the writer's is left: only the file and what the stranger put.
  std::set<fs::path> expected(placed.begin(), placed.end());
  if (saved || c.hadFile) expected.insert(file);
  std::set<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir.Path())) found.insert(entry.path());
  EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Writer, Hostile, testing::ValuesIn(AllCases()), CaseName);

// The writer never chooses the same name twice in a row, nor a name of
// another file's.
TEST(Writer, TemporaryNamesAreHiddenAndOfTheFile) {
  EXPECT_EQ(files::TempFileName("1.sco", 0), ".1.sco.aaaaaaaa.tmp");
  EXPECT_NE(files::TempFileName("1.sco", 1), files::TempFileName("1.sco", 2));
  TempFolder dir;
  std::vector<std::string> seen;
  files::beforeReplaceHook = [&](const std::string& temp) {
    seen.push_back(fs::path(temp).filename().string());
    return true;
  };
  std::string error;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(files::ReplaceFile(dir.Path() + "/1.sco", "x", &error)) << error;
  files::beforeReplaceHook = nullptr;
  ASSERT_EQ(seen.size(), 3u);
  for (const std::string& name : seen) {
    EXPECT_EQ(name.substr(0, 7), ".1.sco.") << name;
    EXPECT_EQ(name.size(), std::string(".1.sco.aaaaaaaa.tmp").size()) << name;
  }
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
}

// A save of a file whose folder cannot be written fails at once and says why.
TEST(Writer, AFolderThatIsMissingFails) {
  TempFolder dir;
  std::string error;
  EXPECT_FALSE(files::ReplaceFile(dir.Path() + "/none/settings.txt", "x", &error));
  EXPECT_FALSE(error.empty());
}

// Saves killed half-way left their temporary files: the next save into the
// folder removes those of the program's names (the old ones and the new),
// as long as nobody writes them, and only regular files of this user: a
// link, a pipe or a folder of such a name stays as it is, and so does what
// a link leads to.
TEST(Writer, StaleTemporaryFilesGoAndNothingElse) {
  TempFolder outside, dir;
  WriteAll((outside / "victim").string(), kVictim);
  const fs::path d = dir.Path();
  const std::string ours[] = {"settings.txt.tmp", files::TempFileName("1.sco", 7), files::TempFileName("m3.lvl", 8),
                              files::TempFileName("settings.txt", 9)};
  for (const std::string& name : ours) WriteAll((d / name).string(), "half a save");
  const std::string busy = files::TempFileName("options.txt", 10);
  WriteAll((d / busy).string(), "being written");
  const int other = ::open((d / busy).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const std::string linked = files::TempFileName("1.sco", 11), piped = files::TempFileName("1.sco", 12),
                    folder = files::TempFileName("1.sco", 13);
  fs::create_symlink(outside / "victim", d / linked);
  fs::create_symlink(outside / "victim", d / "options.txt.tmp");
  ASSERT_EQ(::mkfifo((d / piped).c_str(), 0644), 0);
  fs::create_directory(d / folder);
  WriteAll((d / "notes.txt.tmp").string(), "the player's own");
  WriteAll((d / files::TempFileName("notes.txt", 14)).string(), "not a name the game gives");

  std::string error;
  ASSERT_TRUE(files::ReplaceFile((d / "settings.txt").string(), kNew, &error, files::IsPlayerFileName)) << error;
  for (const std::string& name : ours) EXPECT_FALSE(fs::exists(fs::symlink_status(d / name))) << name;
  EXPECT_TRUE(fs::exists(d / busy));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / linked)));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "options.txt.tmp")));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(d / piped)));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(d / folder)));
  EXPECT_EQ(ReadAll((outside / "victim").string()), kVictim);
  EXPECT_EQ(ReadAll((d / "notes.txt.tmp").string()), "the player's own");
  EXPECT_TRUE(fs::exists(d / files::TempFileName("notes.txt", 14)));
  ::close(other);
  // Nobody writes it any more: it goes, at the start too.
  files::RemoveStaleTempFiles(d.string(), files::IsPlayerFileName);
  EXPECT_FALSE(fs::exists(d / busy));
}

}  // namespace
