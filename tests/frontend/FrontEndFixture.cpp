// A headless run of the front end in a folder of its own.
#include "tests/frontend/FrontEndFixture.h"

#include <fstream>
#include <sstream>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "files/FileIo.h"
#include "files/Folders.h"
#include "game/GameState.h"

namespace fs = std::filesystem;

namespace frontend_test {

namespace {

// The folder the build wrote gfx/, SOMU/ and data/ into: the test program's own.
const fs::path& BuildFolder() {
  // Evaluated on the first call only, and later calls return the cached path. The base path is
  // cleared first so the value read is not a temp folder that an earlier test set.
  static const fs::path bin = [] {
    files::SetBasePath("");
    return fs::path(files::BasePath());
  }();
  return bin;
}

// A very short tune, for when the build has not written the music yet: the
// menu and the game still get a complete sound set.
std::string TinyMidi() {
  const unsigned char bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                 'M', 'T', 'r', 'k', 0, 0, 0, 12, 0, 0x90, 60, 64, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace

void FrontEndTest::SetUp() {
  HeadlessTest::SetUp();
  // Read before SetBasePath below points the base path at the temp folder.
  const fs::path bin = BuildFolder();
  base_ = temp_.Path();
  fs::create_directories(base_ / "data");
  fs::create_directories(base_ / "SOMU");
  // gfx is linked as one folder. SOMU is a real folder holding one link per build file, so the
  // tunes written below go into the temp folder and not into the build's.
  if (fs::exists(bin / "gfx")) fs::create_directory_symlink(bin / "gfx", base_ / "gfx");
  if (fs::exists(bin / "SOMU"))
    for (const auto& e : fs::directory_iterator(bin / "SOMU")) fs::create_symlink(e.path(), base_ / "SOMU" / e.path().filename());
  // Only tunes the build did not provide get the tiny MIDI; linked files are left as they are.
  for (const char* tune : {"theme.mid", "hall.mid"})
    if (!fs::exists(base_ / "SOMU" / tune)) std::ofstream(base_ / "SOMU" / tune, std::ios::binary) << TinyMidi();
  files::SetBasePath(base_.string());
  // A build tree: the player's files are those of data/, whatever its permissions.
  files::SetPlayerFolderForTests(false, (base_ / "home").string());

  // Shared audio and game settings are reset so that no test sees another's music, difficulty,
  // volumes or fullscreen choice.
  MuSolVar::MusicOn = 0;
  MuSolVar::SoundOn = 0;
  MuSolVar::Difficulty = 0;
  MuSolVar::MusicVolume = MuSolVar::SoundVolume = 100;
  MuSolVar::GameFullscreen = false;
  // Called after the volumes are set so that the 100/100 values take effect.
  quarrow::MuSol().ApplyVolumes();
  quarrow::Game() = quarrow::GameState{};
  quarrow::MuSol().CleanupAudio();
  quarrow::MuSol().ClearPlayed();
  quarrow::MuSolClass::ForgetFailuresTold();
  frontend::Pictures::ForgetReported();
  frontend::InstallScreens();
}

void FrontEndTest::TearDown() {
  // Drops every pending probe timer from At, so none of this test's callbacks can fire in a later
  // test.
  probes_.clear();
  files::beforeReplaceHook = nullptr;
  HeadlessTest::TearDown();
  quarrow::MuSol().StopMusic();
  quarrow::MuSol().CleanupAudio();
  files::ClearPlayerFolderForTests();
  files::SetBasePath("");
}

void FrontEndTest::WriteData(const std::string& file, const std::string& bytes) {
  std::ofstream(base_ / "data" / file, std::ios::binary) << bytes;
}

std::string FrontEndTest::ReadData(const std::string& file) const {
  std::ifstream in(base_ / "data" / file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FrontEndTest::DataExists(const std::string& file) const { return fs::exists(base_ / "data" / file); }

void FrontEndTest::At(int64_t ms, std::function<void()> fn) {
  // Delay is relative to the manual clock, and past times become 1 ms. For example, at now 1000,
  // ms 1500 gives 500 and ms 900 gives 1.
  const int64_t delay = ms - app().NowMs();
  // The callback needs its own timer, which does not exist yet when the lambda is built, so it
  // reaches it through this shared slot, filled just below.
  auto self = std::make_shared<plat::Timer*>(nullptr);
  auto timer = std::make_unique<plat::Timer>(nullptr, static_cast<int>(delay > 0 ? delay : 1), true, [self, fn] {
    (*self)->SetEnabled(false);
    fn();
  });
  *self = timer.get();
  // probes_ owns the timer until TearDown. Disabling it inside the callback makes fn run once.
  probes_.push_back(std::move(timer));
}

int FrontEndTest::MessagesAbout(const std::string& words) const {
  int n = 0;
  // Each message counts at most once, however often the words appear in it.
  for (const auto& m : messages)
    if (m.text.find(words) != std::string::npos) ++n;
  return n;
}

plat::Key TowardTheCorners(const quarrow::GameState& s) {
  const bool key = s.KeyGemShown == quarrow::kTrue;
  if (!key && s.PortalShown != quarrow::kTrue) return plat::Key::None;
  // Aims at the key gem while it is shown, otherwise at the portal.
  const int c = quarrow::CellCol(key ? s.KeyGemX : s.PortalX), r = quarrow::CellRow(key ? s.KeyGemY : s.PortalY);
  const int mc = quarrow::CellCol(s.PlayerX), mr = quarrow::CellRow(s.PlayerY);
  // Columns are matched before rows. For example, player column 2 and target column 16 give Right,
  // and up or down comes only once the columns agree.
  if (mc != c) return mc < c ? plat::Key::Right : plat::Key::Left;
  if (mr != r) return mr < r ? plat::Key::Down : plat::Key::Up;
  return plat::Key::None;
}

std::string FixtureLevel(const std::string& name, int levelTime, int timeLeft) {
  std::string s = name + "\r\n1\r\nhall.mid\r\n1\r\n" + std::to_string(levelTime) + "\r\n" + std::to_string(timeLeft) +
                  "\r\n0\r\n0\r\n0\r\nWalls\r\n";
  // Writes 18 rows of 18 comma-separated values, each row ending in CRLF. A ring grid has 1 on the
  // border cells only; any other grid has a single 1 at (gemCol, gemRow), or none when they are 0.
  auto grid = [&](bool ring, int gemCol, int gemRow) {
    for (int r = 1; r <= 18; ++r) {
      for (int c = 1; c <= 18; ++c) {
        int v = 0;
        if (ring) v = (r == 1 || r == 18 || c == 1 || c == 18) ? 1 : 0;
        else if (c == gemCol && r == gemRow) v = 1;
        s += std::to_string(v);
        s += c < 18 ? "," : "\r\n";
      }
    }
  };
  // Walls get the ring, Gems one cell at column 3 row 3, and Ale is all zeros.
  grid(true, 0, 0);
  s += "Gems\r\n";
  grid(false, 3, 3);
  s += "Ale\r\n";
  grid(false, 0, 0);
  return s;
}

}  // namespace frontend_test
