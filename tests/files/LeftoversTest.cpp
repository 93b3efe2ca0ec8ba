// What copies of the program that were killed left half-made: a pack being
// added, a new pack being put together, a cave being tried. At the next
// start those whose maker is gone are removed; those of a copy still running
// stay, and so does everything that is not of the program's making.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/Leftovers.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// The id of a process that has ended (and been waited for).
long GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(Leftovers, NamesCarryTheMakersId) {
  const std::string pid = std::to_string(::getpid());
  EXPECT_EQ(files::AddingFolderName("far-caves"), ".adding-" + pid + "-far-caves");
  EXPECT_EQ(files::StagingFolderName("mine"), ".mine..new-" + pid);
  EXPECT_EQ(files::TryFolderPrefix(), "quarrow-try-" + pid + "-");
  EXPECT_EQ(files::LeftoverOwner(".adding-123-far", true), 123);
  EXPECT_EQ(files::LeftoverOwner(".mine..new-77", true), 77);
  EXPECT_EQ(files::LeftoverOwner(".mine..new", true), -1);  // an earlier version's
  EXPECT_EQ(files::LeftoverOwner("quarrow-try-55-Ab3dE9", false), 55);
  EXPECT_EQ(files::LeftoverOwner("quarrow-try-55", false), 55);  // an earlier version's
  for (const char* none : {"far", ".adding-", ".adding-x-far", ".adding-12", ".hidden", ".mine..new-7x", "..new",
                           "quarrow-try-55-Ab3dE9"})
    EXPECT_EQ(files::LeftoverOwner(none, true), 0) << none;
  for (const char* none : {"quarrow-XXXXXX", "quarrow-try-", "quarrow-try-x", "quarrow-try-5x", ".adding-1-x"})
    EXPECT_EQ(files::LeftoverOwner(none, false), 0) << none;
}

TEST(Leftovers, ThoseOfGoneCopiesGoAtTheStart) {
  TempFolder caves, temp, outside;
  const std::string gone = std::to_string(GonePid());
  const std::string running = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  WriteAll((outside / "victim/m1.lvl").string(), "the player's own");
  // Left by copies that were killed: an import, a new pack, a try, and the
  // folders of earlier versions; one of this process's own id (at its start
  // it has made none yet).
  const std::string goneNames[] = {".adding-" + gone + "-far", ".mine..new-" + gone, ".old..new",
                                   ".adding-" + self + "-near"};
  for (const std::string& name : goneNames) {
    WriteAll((caves / name / "m1.lvl").string(), "half a pack");
    WriteAll((caves / name / "m2.lvl").string(), "half a pack");
  }
  WriteAll((temp / ("quarrow-try-" + gone + "-Ab3dE9") / "m1.lvl").string(), "a cave on trial");
  WriteAll((temp / ("quarrow-try-" + gone) / "m1.lvl").string(), "a cave on trial");
  // Being made by a copy that runs; a pack; a link of a leftover's name to a
  // folder of the player's; files of those names.
  const std::string kept[] = {".adding-" + running + "-far", ".mine..new-" + running, "pack"};
  for (const std::string& name : kept) WriteAll((caves / name / "m1.lvl").string(), "kept");
  fs::create_symlink(outside / "victim", caves / (".adding-" + gone + "-link"));
  fs::create_symlink(outside / "victim", temp / ("quarrow-try-" + gone + "-Link00"));
  WriteAll((caves / (".adding-" + gone + "-file")).string(), "a file");
  WriteAll((temp / ("quarrow-try-" + running + "-Zz9Zz9") / "m1.lvl").string(), "kept");
  WriteAll((temp / "quarrow-Xy12ab" / "m1.lvl").string(), "another program's");

  files::RemoveLeftFolders(caves.Path(), temp.Path());

  for (const std::string& name : goneNames) EXPECT_FALSE(fs::exists(caves / name)) << name;
  EXPECT_FALSE(fs::exists(temp / ("quarrow-try-" + gone + "-Ab3dE9")));
  EXPECT_FALSE(fs::exists(temp / ("quarrow-try-" + gone)));
  for (const std::string& name : kept) EXPECT_EQ(ReadAll((caves / name / "m1.lvl").string()), "kept") << name;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(caves / (".adding-" + gone + "-link"))));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(temp / ("quarrow-try-" + gone + "-Link00"))));
  EXPECT_EQ(ReadAll((outside / "victim/m1.lvl").string()), "the player's own");
  EXPECT_TRUE(fs::is_regular_file(caves / (".adding-" + gone + "-file")));
  EXPECT_TRUE(fs::exists(temp / ("quarrow-try-" + running + "-Zz9Zz9")));
  EXPECT_TRUE(fs::exists(temp / "quarrow-Xy12ab"));
}

}  // namespace
