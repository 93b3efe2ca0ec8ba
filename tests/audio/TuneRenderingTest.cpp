// Tunes played from the build's renderings: which file stands for which,
// when a rendering counts as made from a MIDI file, and that the audio
// manager plays the rendering only then, and the MIDI file otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "audio/TuneRendering.h"
#include "files/FileHeaders.h"
#include "files/Folders.h"
#include "tests/support/Headless.h"
#include "tests/support/TempFolder.h"

using namespace quarrow;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TuneRenderingTest, RenderingIsTheMidiNameWithOgg) {
  const struct {
    const char* midi;
    const char* rendering;
  } cases[] = {
      {"hall.mid", "hall.ogg"},       {"HALL.MID", "HALL.ogg"},     {"my.tune.midi", "my.tune.ogg"},
      {"cave/x.Mid", "cave/x.ogg"},   {"hall.ogg", ""},             {"gem.wav", ""},
      {".mid", ""},                   {"mid", ""},                  {"", ""},
      {"hall.mid.txt", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TuneRenderingFile(c.midi), c.rendering) << c.midi;
}

TEST(TuneRenderingTest, CountsOnlyForTheBytesItWasMadeFrom) {
  const std::vector<uint8_t> midi = Bytes("MThd and some notes");
  std::vector<uint8_t> other = midi;
  other.back() ^= 1;
  const std::string tag = TuneSourceTag(midi);
  const std::vector<uint8_t> ogg = Bytes("OggS" + std::string(40, '\0') + "vorbis" + tag + std::string(100, 'x'));
  EXPECT_TRUE(TuneRenderingMatches(ogg, midi));
  EXPECT_FALSE(TuneRenderingMatches(ogg, other));
  EXPECT_FALSE(TuneRenderingMatches(Bytes("RIFF" + tag), midi));  // not an Ogg stream
  EXPECT_FALSE(TuneRenderingMatches({}, midi));
  // The mark is looked for at the head of the stream only, where it is written.
  EXPECT_FALSE(TuneRenderingMatches(Bytes("OggS" + std::string(5000, 'x') + tag), midi));
  EXPECT_NE(TuneSourceTag(midi), TuneSourceTag(other));
}

// The manager with the title tune and its rendering as the build made them.
class TunePlayTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    const fs::path built = fs::path(files::BasePath()) / "SOMU";
    midi = ReadAll(built / "theme.mid");
    ogg = ReadAll(built / "theme.ogg");
    if (midi.empty() || ogg.empty()) GTEST_SKIP() << "the build made no rendering of theme.mid (no soundfont)";
    root = temp.Path();
    fs::create_directories(root / "SOMU");
    files::SetBasePath(root.string());
    MuSolVar::MusicOn = -1;
    MuSol().CleanupAudio();
    MuSol().ClearPlayed();
    MuSolClass::ForgetFailuresTold();
  }
  void TearDown() override {
    MuSol().StopMusic();
    MuSol().CleanupAudio();
    files::SetBasePath("");
    MuSolVar::MusicOn = 0;
    HeadlessTest::TearDown();
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root / "SOMU" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void LoadTune(const std::string& name) {
    MuSol().AudioCount(0);
    MuSol().AddTrack(0, name);
    MuSol().InitAudio();
  }
  std::vector<uint8_t> midi, ogg;
  testing_support::TempFolder temp;
  fs::path root;
};

TEST_F(TunePlayTest, RenderingPlayedWhenMadeFromTheMidi) {
  Write("theme.mid", midi);
  Write("theme.ogg", ogg);
  LoadTune("theme.mid");
  ASSERT_TRUE(MuSol().Ready());
  EXPECT_EQ(MuSolClass::MusicSource(), "theme.ogg");
  MuSol().Hear(0);
  EXPECT_EQ(MuSol().Played(), (std::vector<int16_t>{0}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(TunePlayTest, OtherwiseTheMidiFileItselfIsPlayed) {
  // A player's own edits of the notes. Each case names other bytes than the
  // one before, so that none reuses the tune the one before made.
  std::vector<uint8_t> changed = midi, changedAgain = midi;
  changed[changed.size() - 5] ^= 0x01;
  changedAgain[changedAgain.size() - 5] ^= 0x02;
  const struct {
    const char* what;
    std::vector<uint8_t> midiBytes;
    std::vector<uint8_t> oggBytes;  // empty: no rendering at all
  } cases[] = {
      {"a rendering of other notes", changed, ogg},
      {"no rendering", changedAgain, {}},
      {"a broken rendering", midi, std::vector<uint8_t>(ogg.begin(), ogg.begin() + 300)},
  };
  for (const auto& c : cases) {
    fs::remove(root / "SOMU" / "theme.ogg");
    Write("theme.mid", c.midiBytes);
    if (!c.oggBytes.empty()) Write("theme.ogg", c.oggBytes);
    MuSol().CleanupAudio();
    LoadTune("theme.mid");
    ASSERT_TRUE(MuSol().Ready()) << c.what;
    EXPECT_EQ(MuSolClass::MusicSource(), "theme.mid") << c.what;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(TunePlayTest, MissingMidiFailsDespiteRendering) {
  Write("theme.ogg", ogg);
  LoadTune("theme.mid");
  EXPECT_FALSE(MuSol().Ready());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            "Could not initialize DirectMusic.\nThe sound file " + (root / "SOMU" / "theme.mid").string() + " is missing.");
}

// A MIDI file damaged beside its rendering: the rendering was made from
// other bytes and is not played, and the damaged file is not given to the
// synthesiser either. One message; the set stays silent.
TEST_F(TunePlayTest, DamagedMidiBesideItsRenderingIsNotPlayed) {
  Write("theme.mid", std::vector<uint8_t>(midi.begin(), midi.end() - 1));
  Write("theme.ogg", ogg);
  LoadTune("theme.mid");
  EXPECT_FALSE(MuSol().Ready());
  EXPECT_EQ(MuSolClass::MusicSource(), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.substr(0, messages[0].text.find('\n')), "Could not initialize DirectMusic.");
  MuSol().Hear(0);
  EXPECT_TRUE(MuSol().Played().empty());
}

// The check in front of the synthesiser lets every tune of the game through.
TEST(ShippedTunes, EveryOnePassesTheMidiCheck) {
  int tunes = 0;
  for (const auto& e : fs::directory_iterator(fs::path(files::BasePath()) / "SOMU")) {
    if (e.path().extension() != ".mid") continue;
    ++tunes;
    const std::vector<uint8_t> bytes = ReadAll(e.path());
    std::string why;
    EXPECT_TRUE(files::CheckMidiFile(bytes.data(), bytes.size(), &why)) << e.path() << ": " << why;
  }
  EXPECT_GE(tunes, 2);  // the title tune and the caves' tunes
}

}  // namespace
