// The golden replays of the current format (tests/replays/), played in the
// real game window under the manual clock and kept as a player's games are:
// one closed in the middle of a tick, in the help, and one that follows a
// won game of the same run and so starts with what that game left of the
// clock. With QUARROW_RECORD_GOLDENS set to a folder they are written there
// (tests/replays/record does so); without it, they are played again and
// must come out as the files kept, line for line but the program's version.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/MuSolVar.h"
#include "files/Folders.h"
#include "frontend/CaveList.h"
#include "frontend/Replays.h"
#include "game/GameState.h"
#include "game/packs/CavePack.h"
#include "play/frmGame.h"
#include "replay/Replay.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/game/TestLevels.h"

namespace frontend_test {
namespace {

namespace fs = std::filesystem;
using plat::Key;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text without its program line: a golden replay stays good across versions.
std::string WithoutProgram(const std::string& text) {
  std::string out, line;
  std::istringstream in(text);
  while (std::getline(in, line))
    if (line.rfind("program ", 0) != 0) out += line + "\n";
  return out;
}

class GoldenReplays : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    savedCaves_ = quarrow::packs::ActiveCaves();
    // The shipped caves, as the game plays them.
    for (const auto& e : fs::directory_iterator(fs::path(QUARROW_SOURCE_DIR) / "data"))
      if (e.path().extension() == ".lvl") fs::copy_file(e.path(), Base() / "data" / e.path().filename());
    quarrow::frmGame::seedSource = [this] { return seeds.at(nextSeed++); };
    quarrow::Game() = quarrow::GameState{};
  }
  void TearDown() override {
    quarrow::frmGame::seedSource = nullptr;
    quarrow::packs::ActiveCaves() = savedCaves_;
    FrontEndTest::TearDown();
  }

  void StartFromTheMenu() {
    const int64_t t = app().NowMs() + 10;
    script.KeyDown(t, Key::Enter);
    script.KeyUp(t + 5, Key::Enter);
    app().RunFor(20);
  }
  // The replay the game window has just kept, as the program saved it.
  std::string Kept() {
    const std::string name = frontend::LastReplay();
    EXPECT_FALSE(name.empty());
    frontend::LastReplay().clear();
    return name.empty() ? std::string() : ReadText(fs::path(frontend::ReplayFolder()) / name);
  }
  // Writes the golden replay, or compares it with the one kept.
  void Golden(const std::string& name, const std::string& text) {
    quarrow::replay::Replay parsed;
    std::string error;
    ASSERT_TRUE(quarrow::replay::Parse(text, parsed, error)) << error;
    EXPECT_EQ(parsed.format, quarrow::replay::kReplayFormat);
    if (const char* folder = std::getenv("QUARROW_RECORD_GOLDENS")) {
      std::ofstream(fs::path(folder) / (name + ".replay"), std::ios::binary) << text;
      return;
    }
    const fs::path kept = fs::path(QUARROW_SOURCE_DIR) / "tests/replays" / (name + ".replay");
    ASSERT_TRUE(fs::exists(kept)) << kept;
    EXPECT_EQ(WithoutProgram(text), WithoutProgram(ReadText(kept))) << "tests/replays/record records it again";
  }

  std::vector<uint64_t> seeds;
  size_t nextSeed = 0;

 private:
  quarrow::packs::CaveSet savedCaves_;
};

// Hard, the first cave: a few steps, the help, and a quit from the desktop
// while it is open, so the game is closed inside the input tick that opened
// it: its end line names the tick's first message loop.
TEST_F(GoldenReplays, ClosedInTheHelp) {
  seeds = {5};
  MuSolVar::Difficulty = 2;
  app().Load<frontend::frmMain>().Show();
  StartFromTheMenu();
  ASSERT_NE(app().Find("frmGame"), nullptr);
  const int64_t t0 = app().NowMs();
  script.Hold(Key::Up, t0 + 200, t0 + 400);
  script.Hold(Key::Left, t0 + 600, t0 + 2200);
  script.Hold(Key::Right, t0 + 2600, t0 + 4000);
  script.Hold(Key::F1, t0 + 4500, t0 + 4540);
  bool helpOpen = false;
  At(t0 + 5400, [&] { helpOpen = app().Find("frmHelp") != nullptr; });
  script.Quit(t0 + 5500);
  app().RunUntil([this] { return app().Find("frmGame") == nullptr; }, 8000);
  ASSERT_EQ(app().Find("frmGame"), nullptr);
  EXPECT_TRUE(helpOpen);
  const std::string text = Kept();
  EXPECT_NE(text.find("\nend closed "), std::string::npos) << text;
  EXPECT_NE(text.find(" 1\nresult "), std::string::npos) << text;  // in the help: the tick's first loop
  Golden("help-closed-hard-5", text);
}

// A one-cave pack won, then the shipped caves on Normal in the same run: the
// second game starts with the clock's ticks the won one left, and is closed
// by its close box between two ticks.
TEST_F(GoldenReplays, AfterAWonGame) {
  seeds = {11, 6};
  MuSolVar::Difficulty = 1;
  quarrow::test::LevelSpec open;  // open floor, no gem: the key gem shows at once
  open.Music = "hall.mid";
  const fs::path pack = fs::path(files::CavesFolder()) / "one";
  fs::create_directories(pack);
  std::ofstream(pack / "m1.lvl", std::ios::binary) << quarrow::test::Render(open);
  ASSERT_TRUE(frontend::UseCaves("one", nullptr));
  app().Load<frontend::frmMain>().Show();
  StartFromTheMenu();
  ASSERT_NE(app().Find("frmGame"), nullptr);
  // The way to the key gem, then to the portal; Esc on the initials prompt.
  Key walking = Key::None;
  bool prompted = false;
  plat::Timer hand(nullptr, 10, true, [&] {
    const int64_t t = app().NowMs();
    if (app().Find("frmInitials")) {
      if (!prompted) script.KeyDown(t + 1, Key::Escape);
      prompted = true;
      return;
    }
    if (!app().Find("frmGame")) return;
    const Key want = TowardTheCorners(quarrow::Game());
    if (want == walking) return;
    if (walking != Key::None) script.KeyUp(t + 1, walking);
    if (want != Key::None) script.KeyDown(t + 1, want);
    walking = want;
  });
  ASSERT_TRUE(app().RunUntil([&] { return prompted && !app().Find("frmGame") && app().Find("frmMain"); }, 60000));
  hand.SetEnabled(false);
  if (walking != Key::None) script.KeyUp(app().NowMs() + 1, walking);
  app().RunFor(50);
  const std::string won = Kept();
  EXPECT_NE(won.find("\nend won "), std::string::npos) << won;

  ASSERT_TRUE(frontend::UseCaves("", nullptr));
  StartFromTheMenu();
  ASSERT_NE(app().Find("frmGame"), nullptr);
  const int64_t t0 = app().NowMs();
  script.Hold(Key::Up, t0 + 200, t0 + 400);
  script.Hold(Key::Left, t0 + 600, t0 + 2200);
  script.Hold(Key::Down, t0 + 2400, t0 + 2700);
  script.Hold(Key::Right, t0 + 3000, t0 + 5000);
  script.Close(t0 + 6010, "frmGame");
  app().RunUntil([this] { return app().Find("frmGame") == nullptr; }, 8000);
  ASSERT_EQ(app().Find("frmGame"), nullptr);
  const std::string text = Kept();
  EXPECT_EQ(text.find("\ncarried clock=0\n"), std::string::npos) << text;  // the won game left some
  EXPECT_EQ(text.find("\npack "), std::string::npos) << text;              // the shipped caves
  EXPECT_NE(text.find("\nend closed "), std::string::npos) << text;
  Golden("after-win-normal-6", text);
}

}  // namespace
}  // namespace frontend_test
