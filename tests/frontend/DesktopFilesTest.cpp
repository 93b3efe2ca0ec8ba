// Files opened from the desktop: which kind a path is, a pack offered and
// copied into the caves folder (whole, and nothing but its caves and
// pack.txt), and a replay of caves this copy lacks, which says which caves
// it needs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "files/Leftovers.h"
#include "frontend/CaveList.h"
#include "frontend/DesktopFiles.h"
#include "game/packs/CavePack.h"
#include "replay/Replay.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

namespace fs = std::filesystem;
using frontend::OpenedKind;

class DesktopFilesTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    caves = Base() / "home" / "caves";
    sent = Base() / "Downloads";
  }
  void TearDown() override {
    quarrow::packs::ActiveCaves() = quarrow::packs::CaveSet{};
    FrontEndTest::TearDown();
  }
  void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A pack as someone sends it: two caves, its description, and things of
  // the sender's own that are not the pack.
  fs::path SentPack(const std::string& name) {
    const fs::path p = sent / name;
    Write(p / "m1.lvl", FixtureLevel("Sent One", 300, 300));
    Write(p / "m2.lvl", FixtureLevel("Sent Two", 300, 300));
    Write(p / "pack.txt", "Far Caves\r\nBea\r\n");
    Write(p / "1.sco", "999,\"2 - Sent Two\",\"BEA\"\r\n");
    Write(p / "replays/x.replay", "quarrow replay 1\n");
    Write(p / "notes.sh", "echo hi\n");
    return p;
  }
  std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path caves, sent;
};

TEST_F(DesktopFilesTest, APathIsAReplayAPackOrNeither) {
  SentPack("far");
  const struct {
    std::string path;
    OpenedKind kind;
  } cases[] = {
      {(sent / "far").string(), OpenedKind::Pack},
      {(sent / "far/pack.txt").string(), OpenedKind::Pack},
      {(sent / "game.replay").string(), OpenedKind::Replay},
      {(sent / "far/m1.lvl").string(), OpenedKind::Unknown},
      {(sent / "notes.txt").string(), OpenedKind::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(frontend::KindOfOpened(c.path), c.kind) << c.path;
}

TEST_F(DesktopFilesTest, AnAddedPackHoldsItsCavesAndPackTxtOnly) {
  const fs::path p = SentPack("far caves!");
  frontend::PackToAdd add;
  std::string error;
  ASSERT_TRUE(frontend::LookAtPack((p / "pack.txt").string(), add, error)) << error;
  EXPECT_EQ(add.id, "far-caves-");  // a name that needs no quoting
  EXPECT_EQ(add.source.Caves, 2);
  EXPECT_EQ(add.source.Name, "Far Caves");
  ASSERT_TRUE(frontend::AddPack(add, error)) << error;
  EXPECT_EQ(Files(caves / "far-caves-"), (std::vector<std::string>{"m1.lvl", "m2.lvl", "pack.txt"}));
  EXPECT_EQ(Read(caves / "far-caves-/m2.lvl"), Read(p / "m2.lvl"));
  EXPECT_EQ(Read(caves / "far-caves-/pack.txt"), "Far Caves\nBea\n");
  EXPECT_EQ(Files(caves), (std::vector<std::string>{"far-caves-"}));  // nothing half-made left beside it

  // The same pack again gets a name of its own.
  frontend::PackToAdd again;
  ASSERT_TRUE(frontend::LookAtPack(p.string(), again, error)) << error;
  EXPECT_EQ(again.id, "far-caves--2");
  EXPECT_FALSE(again.already);
  // One of the caves folder's own packs is not added twice.
  frontend::PackToAdd own;
  ASSERT_TRUE(frontend::LookAtPack((caves / "far-caves-").string(), own, error)) << error;
  EXPECT_TRUE(own.already);
  EXPECT_EQ(own.id, "far-caves-");
}

// A pack that holds links (to the player's own files, at the names the
// copy writes, where its caves should be) is copied without writing through
// any of them: what lands in the caves folder are files of the pack's own.
TEST_F(DesktopFilesTest, ALinkInASentPackIsNeverWrittenThrough) {
  const fs::path p = SentPack("far");
  const fs::path victim = Base() / "victim.txt";
  Write(victim, "the player's own\n");
  fs::create_symlink(victim, p / "m1.lvl.tmp");
  fs::create_symlink(victim, p / "pack.txt.tmp");
  fs::remove(p / "1.sco");
  fs::create_symlink(victim, p / "1.sco");
  fs::remove_all(p / "replays");
  fs::create_symlink(Base() / "home", p / "replays");
  frontend::PackToAdd add;
  std::string error;
  ASSERT_TRUE(frontend::LookAtPack(p.string(), add, error)) << error;
  // Someone made the folder the copy is put together in a link beforehand.
  fs::create_directories(caves);
  fs::create_symlink(Base() / "home", caves / files::AddingFolderName(add.id));
  ASSERT_TRUE(frontend::AddPack(add, error)) << error;
  EXPECT_EQ(Files(caves / "far"), (std::vector<std::string>{"m1.lvl", "m2.lvl", "pack.txt"}));
  for (const char* f : {"m1.lvl", "m2.lvl", "pack.txt"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(caves / "far" / f))) << f;
  EXPECT_EQ(Read(victim), "the player's own\n");
  EXPECT_EQ(Files(caves), (std::vector<std::string>{"far"}));
  EXPECT_TRUE(fs::is_directory(Base() / "home"));
}

// Asked to end while it copies (SIGTERM, the session closing), an import
// stops and leaves nothing: neither the pack nor its half.
TEST_F(DesktopFilesTest, AnImportAskedToEndLeavesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path p = SentPack("far");
  EXPECT_EXIT(
      {
        frontend::PackToAdd add;
        std::string error;
        if (!frontend::LookAtPack(p.string(), add, error)) std::_Exit(2);
        std::raise(SIGTERM);  // the program's own handler: the stop is asked for
        const bool added = frontend::AddPack(add, error);
        ::alarm(0);
        const bool nothing = !fs::exists(caves / add.id) && Files(caves).empty();
        std::_Exit(!added && nothing && error.find("asked to end") != std::string::npos ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(DesktopFilesTest, ABrokenPackIsNotAdded) {
  const fs::path p = SentPack("far");
  fs::remove(p / "m1.lvl");
  frontend::PackToAdd add;
  std::string error;
  EXPECT_FALSE(frontend::LookAtPack(p.string(), add, error));
  EXPECT_EQ(error, "The cave pack \"far\" cannot be played.\nm1.lvl: the file is missing.");
  EXPECT_FALSE(fs::exists(caves));
}

// The question is answered by keys: Enter adds (it has the focus), Esc does not.
TEST_F(DesktopFilesTest, OfferAsksFirst) {
  const fs::path p = SentPack("far");
  std::string id;
  script.KeyDown(10, plat::Key::Escape);
  EXPECT_EQ(frontend::OfferPack(p.string(), &id), frontend::Offered::Declined);
  EXPECT_FALSE(fs::exists(caves / "far"));
  std::string question;
  auto probe = std::make_unique<plat::Timer>(nullptr, 10, true, [&] {
    if (auto* l = Control<plat::Label>("frmAddPack", "Label2", 2)) question = l->Caption();
  });
  script.KeyDown(40, plat::Key::Enter);
  EXPECT_EQ(frontend::OfferPack(p.string(), &id), frontend::Offered::Added);
  probe->SetEnabled(false);
  EXPECT_EQ(question, "Add the cave pack \"Far Caves\" by Bea (2 caves) to your caves?");
  EXPECT_EQ(id, "far");
  EXPECT_TRUE(fs::exists(caves / "far/m2.lvl"));
}

// A pack's replay sent without the pack says which of its caves it needs;
// with them, it is played in the game window on the pack's caves.
TEST_F(DesktopFilesTest, AReplayOfAMissingPackSaysWhatItNeeds) {
  quarrow::replay::Replay r;
  r.pack = "far";
  r.packCaves = 2;
  r.levels = {{1, 1}, {2, 2}};
  Write(sent / "game.replay", quarrow::replay::Write(r));
  EXPECT_EQ(frontend::WatchReplayFile((sent / "game.replay").string()), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("the cave pack \"far\" and needs its caves 1 to 2"), std::string::npos)
      << messages[0].text;
  EXPECT_NE(messages[0].text.find(caves.string()), std::string::npos) << messages[0].text;

  // The pack, but cave 2 is another than the one the game was played on.
  SentPack("far");
  frontend::PackToAdd add;
  std::string error;
  ASSERT_TRUE(frontend::LookAtPack((sent / "far").string(), add, error)) << error;
  ASSERT_TRUE(frontend::AddPack(add, error)) << error;
  r.levels = {{1, quarrow::replay::ContentHash(Read(caves / "far/m1.lvl"))}, {2, 2}};
  Write(sent / "game.replay", quarrow::replay::Write(r));
  EXPECT_EQ(frontend::WatchReplayFile((sent / "game.replay").string()), 1);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].text.find("its m2.lvl has changed since"), std::string::npos) << messages[1].text;
}

}  // namespace
}  // namespace frontend_test
