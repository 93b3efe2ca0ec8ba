// The game window with hostile files in its folders: each is one clear
// message, then either the menu (the level cannot be built) or play without
// sound (only the sounds are bad). Nothing waits on a file or reads without end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "audio/MuSol.h"
#include "game/GameState.h"
#include "play/Screens.h"
#include "tests/game/TestLevels.h"
#include "tests/play/GameWindowFixture.h"

using namespace quarrow;
using quarrow::test::LevelSpec;

namespace {

namespace fs = std::filesystem;

class HostileFilesTest : public test::GameWindowFixture {
 protected:
  // Makes folder (gfx or SOMU) a copy of the build's, so that one file can be
  // replaced.
  void OwnCopyOf(const std::string& folder) {
    if (fs::is_symlink(root / folder)) fs::remove(root / folder);
    else fs::remove_all(root / folder);
    fs::create_directory(root / folder);
    for (const auto& e : fs::directory_iterator(bin / folder)) fs::copy_file(e.path(), root / folder / e.path().filename());
  }
  static void Write(const fs::path& p, const std::string& bytes) {
    fs::remove(p);
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A BMP header claiming w by h pixels of 24 bits, with a few bytes of them.
  static std::string ClaimingBmp(uint32_t w, uint32_t h) {
    std::string b = "BM";
    auto u16 = [&](uint32_t v) { b += static_cast<char>(v & 0xFF), b += static_cast<char>((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    u32(54 + 64), u32(0), u32(54), u32(40), u32(w), u32(h), u16(1), u16(24), u32(0), u32(0), u32(0), u32(0), u32(0),
        u32(0);
    return b + std::string(64, '\0');
  }
  void ExpectOneMessageAndTheMenu(const std::string& part) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(part), std::string::npos) << messages[0].text;
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(menus, 1);
  }
};

struct LevelCase {
  const char* what;
  std::function<void(const fs::path&)> make;
  std::string message;  // a part of it
};

TEST_F(HostileFilesTest, NonLevelFileIsOneMessageThenMenu) {
  LevelSpec longTitle;
  longTitle.Title = std::string(1 << 20, 'T');
  LevelSpec badStyle;
  badStyle.Style = "-3";
  const std::vector<LevelCase> cases = {
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "m1.lvl: cannot be read: it is a named pipe, not a file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "m1.lvl: cannot be read: it is a device, not a file"},
      {"a title of a million characters", [&](const fs::path& p) { Write(p, Render(longTitle)); },
       "m1.lvl: line 1: title: it has 1048576 characters, more than any screen can show"},
      {"cave style -3", [&](const fs::path& p) { Write(p, Render(badStyle)); },
       "m1.lvl: line 4: cave style: -3 is no cave style"},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path level = root / "data" / "m1.lvl";
    fs::remove(level);
    c.make(level);
    messages.clear();
    menus = 0;
    ShowGameWindow();
    ExpectOneMessageAndTheMenu(c.message);
  }
}

// Reported like a missing picture: the level cannot be drawn.
TEST_F(HostileFilesTest, HugePictureRefusedLikeAMissingOne) {
  OwnCopyOf("gfx");
  Write(root / "gfx" / "background1.bmp", ClaimingBmp(60000, 60000));
  Level("m1", LevelSpec{});
  ShowGameWindow();
  ExpectOneMessageAndTheMenu("background1.bmp could not be read (not a readable BMP picture: it declares 60000 by "
                             "60000 pixels");

  // A sprite may be at most eight times its 32 by 32 a side.
  OwnCopyOf("gfx");
  ASSERT_TRUE(plat::Surface(257, 257).SaveBmp((root / "gfx" / "ruby4.bmp").string()));
  messages.clear();
  menus = 0;
  ShowGameWindow();
  ExpectOneMessageAndTheMenu("ruby4.bmp could not be read (not a readable BMP picture: it declares 257 by 257");
}

// An item ends at its line break: an empty music line is an empty name, which
// the audio manager cannot load. One message, and the level plays in silence.
TEST_F(HostileFilesTest, AnEmptyMusicLineIsASilentLevel) {
  LevelSpec level;
  level.Title = "Quiet Hall";
  level.Music = "";
  const std::string text = Render(level);
  ASSERT_NE(text.find("\n1\n\n1\n"), std::string::npos) << text;  // number, empty music, style
  std::ofstream(root / "data" / "m1.lvl", std::ios::binary) << text;
  ShowGameWindow();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Could not initialize DirectMusic.\nThe cave names no music file.");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->lblInfo(0).Caption(), "Quiet Hall - 1");
  EXPECT_TRUE(Window()->HiResTimer(1).Enabled());
  EXPECT_FALSE(MuSol().Ready());
  EXPECT_TRUE(MuSol().Played().empty());
}

// An effect is decoded whole: one that claims to last for hours is refused
// before it is, and the level plays without sound.
TEST_F(HostileFilesTest, HoursLongSoundMakesASilentLevel) {
  OwnCopyOf("SOMU");
  std::string wav = "RIFF";
  auto u16 = [&](uint32_t v) { wav += static_cast<char>(v & 0xFF), wav += static_cast<char>((v >> 8) & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  u32(36 + 100000);
  wav += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(8), u32(8), u16(1), u16(8);  // 8 samples a second
  wav += "data";
  u32(100000);
  wav += std::string(100000, '\x80');
  Write(root / "SOMU" / "gem.wav", wav);
  Level("m1", LevelSpec{});
  ShowGameWindow();
  ASSERT_EQ(messages.size(), 1u);
  const std::string cause = "The sound file " + (root / "SOMU" / "gem.wav").string() + " cannot be played: ";
  EXPECT_EQ(messages[0].text.substr(0, 34 + cause.size()), "Could not initialize DirectMusic.\n" + cause);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->HiResTimer(1).Enabled());
  EXPECT_FALSE(MuSol().Ready());
}

// A damaged tune of a cave, beside a rendering that was made from the whole
// one: the level plays in silence after one message, as with a missing tune,
// and the game takes its keys.
TEST_F(HostileFilesTest, DamagedTuneMakesASilentLevel) {
  OwnCopyOf("SOMU");
  std::string tune;
  {
    std::ifstream in(bin / "SOMU" / "hall.mid", std::ios::binary);
    tune.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(tune.size(), 40u);
  std::string noTrack = tune.substr(0, 22);
  noTrack[18] = noTrack[19] = noTrack[20] = noTrack[21] = '\0';  // one track of no bytes
  std::string manyTracks = tune;
  manyTracks[10] = manyTracks[11] = '\xFF';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"cut by one byte", tune.substr(0, tune.size() - 1)},
               {"a 22-byte one-track file", noTrack},
               {"0xFFFF tracks", manyTracks},
               {"cut in half", tune.substr(0, tune.size() / 2)}};
  Level("m1", LevelSpec{});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(root / "SOMU" / "hall.mid", c.bytes);
    messages.clear();
    MuSol().ClearPlayed();
    MuSolClass::ForgetFailuresTold();  // each case is another damage to the same tune
    ShowGameWindow();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.substr(0, messages[0].text.find('\n')), "Could not initialize DirectMusic.");
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(MuSol().Ready());
    // Tamrek answers the keys: the game runs.
    const int16_t x = Game().PlayerX;
    script.Hold(plat::Key::Right, app().NowMs() + 40, app().NowMs() + 400);
    app().RunFor(600);
    EXPECT_GT(Game().PlayerX, x);
    EXPECT_TRUE(MuSol().Played().empty());
    Window()->Unload();
  }
}

// A game whose window cannot be set up (a sprite is missing) was never
// played: one message, the menu, and no replay among the player's.
TEST_F(HostileFilesTest, GameThatFailsToStartKeepsNoReplay) {
  OwnCopyOf("gfx");
  fs::remove(root / "gfx" / "ruby4.bmp");
  Level("m1", LevelSpec{});
  int kept = 0;
  Screens().keepReplay = [&kept](const replay::Replay&) { ++kept; };
  ShowGameWindow();
  ExpectOneMessageAndTheMenu("ruby4.bmp");
  EXPECT_EQ(kept, 0);
}

}  // namespace
