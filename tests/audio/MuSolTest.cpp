// The audio manager against its record of played slots, over SDL's dummy
// audio driver, with small sound files written by the test.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "files/FileRead.h"
#include "files/Folders.h"
#include "platform/sound/Sound.h"
#include "tests/support/Headless.h"
#include "tests/support/TempFolder.h"

using namespace quarrow;

namespace {

namespace fs = std::filesystem;

void Put(std::vector<uint8_t>& v, uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

std::vector<uint8_t> TinyWav() {
  std::vector<uint8_t> data;
  for (int i = 0; i < 200; ++i) Put(data, static_cast<uint16_t>((i % 20) * 800), 2);
  std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
  Put(v, 36 + static_cast<uint32_t>(data.size()), 4);
  for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<uint8_t>(c));
  Put(v, 16, 4);
  Put(v, 1, 2);      // PCM
  Put(v, 1, 2);      // mono
  Put(v, 22050, 4);  // rate
  Put(v, 44100, 4);
  Put(v, 2, 2);
  Put(v, 16, 2);
  for (char c : std::string("data")) v.push_back(static_cast<uint8_t>(c));
  Put(v, static_cast<uint32_t>(data.size()), 4);
  v.insert(v.end(), data.begin(), data.end());
  return v;
}

std::vector<uint8_t> TinyMidi() {
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  // format 0, one track, 96 per beat
          'M', 'T', 'r', 'k', 0, 0, 0, 12,                     // track of 12 bytes
          0x00, 0x90, 60, 100,                                 // note on
          0x60, 0x80, 60, 0,                                   // note off a beat later
          0x00, 0xFF, 0x2F, 0x00};                             // end of track
}

class MuSolTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    root = temp.Path();
    fs::create_directories(root / "SOMU");
    files::SetBasePath(root.string());
    Write("tune.mid", TinyMidi());
    for (const char* f : {"a.wav", "b.wav", "c.wav"}) Write(f, TinyWav());
    Write("junk.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
    MuSolVar::MusicOn = -1;
    MuSolVar::SoundOn = -1;
    MuSol().CleanupAudio();
    MuSol().ClearPlayed();
    MuSolClass::ForgetFailuresTold();
  }
  void TearDown() override {
    MuSol().StopMusic();
    MuSol().CleanupAudio();
    files::SetBasePath("");
    MuSolVar::MusicOn = 0;
    MuSolVar::SoundOn = 0;
    HeadlessTest::TearDown();
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root / "SOMU" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void LoadSet(int count) {
    MuSol().AudioCount(count);
    MuSol().AddTrack(0, "tune.mid");
    const char* files[] = {"a.wav", "b.wav", "c.wav"};
    for (int s = 1; s <= count; ++s) MuSol().AddTrack(s, files[(s - 1) % 3]);
    MuSol().InitAudio();
  }
  testing_support::TempFolder temp;
  fs::path root;
};

TEST_F(MuSolTest, AudioCountSetsSlots0ToCountOnly) {
  MuSol().AudioCount(16);
  EXPECT_EQ(MuSol().TrackFiles().size(), 17u);
  MuSol().AddTrack(17, "x.wav");
  MuSol().AddTrack(-1, "x.wav");
  MuSol().AddTrack(16, "life.wav");
  for (size_t s = 0; s < 16; ++s) EXPECT_EQ(MuSol().TrackFiles()[s], "") << s;
  EXPECT_EQ(MuSol().TrackFiles()[16], "life.wav");
}

TEST_F(MuSolTest, ALoadedSetPlaysMusicAndOverlappingEffects) {
  LoadSet(3);
  ASSERT_TRUE(MuSol().Ready());
  MuSol().Hear(0);
  MuSol().Hear(3);
  MuSol().Hear(3);  // the same effect twice overlaps
  MuSol().Hear(0);  // music again starts it from the beginning
  MuSol().Hear(4);  // outside the set: nothing
  EXPECT_EQ(MuSol().Played(), (std::vector<int16_t>{0, 3, 3, 0}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MuSolTest, OptionsGateMusicAndEffectsAtEachCall) {
  LoadSet(3);
  MuSolVar::MusicOn = 0;
  MuSol().Hear(0);
  MuSol().Hear(3);
  MuSolVar::MusicOn = -1;
  MuSolVar::SoundOn = 0;
  MuSol().Hear(0);
  MuSol().Hear(2);
  EXPECT_EQ(MuSol().Played(), (std::vector<int16_t>{3, 0}));
}

// The box says what went wrong on its second line, in plain words and naming
// the file; the same failure again (the next game, the menu after it) is not
// told again in the run.
TEST_F(MuSolTest, FailedInitToldOnceAndManagerSilent) {
  struct Case {
    const char* what;
    std::string music;
    std::string effect;
    std::string cause;
  };
  const std::string somu = (root / "SOMU").string() + "/";
  const Case cases[] = {
      {"empty name", "tune.mid", "", "Sound 2 has no file."},
      {"missing file", "tune.mid", "nothere.wav", "The sound file " + somu + "nothere.wav is missing."},
      {"missing music", "nothere.mid", "a.wav", "The sound file " + somu + "nothere.mid is missing."},
      {"empty music name", "", "a.wav", "The cave names no music file."},
      {"unreadable effect", "tune.mid", "junk.wav",
       "The sound file " + somu + "junk.wav cannot be played: it is not a WAV sound."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    for (int load = 0; load < 3; ++load) {
      MuSol().ClearPlayed();
      MuSol().AudioCount(2);
      MuSol().AddTrack(0, c.music);
      MuSol().AddTrack(1, "a.wav");
      MuSol().AddTrack(2, c.effect);
      MuSol().InitAudio();
      ASSERT_EQ(messages.size(), 1u) << "load " << load;
      EXPECT_FALSE(MuSol().Ready());
      MuSol().Hear(0);
      MuSol().Hear(1);
      MuSol().StopMusic();
      EXPECT_TRUE(MuSol().Played().empty());
      MuSol().CleanupAudio();
    }
    EXPECT_EQ(messages[0].text, "Could not initialize DirectMusic.\n" + c.cause);
    EXPECT_EQ(messages[0].title, "DirectMusic Initialization Failure");
  }
}

TEST_F(MuSolTest, CleanupSilencesAllAndTwiceIsHarmless) {
  LoadSet(3);
  MuSol().StopMusic();
  MuSol().CleanupAudio();
  MuSol().CleanupAudio();
  for (int16_t s = 0; s <= 3; ++s) MuSol().Hear(s);
  EXPECT_TRUE(MuSol().Played().empty());
}

TEST_F(MuSolTest, ASecondSetReplacesTheFirst) {
  LoadSet(3);
  MuSol().AudioCount(1);
  MuSol().AddTrack(0, "tune.mid");
  MuSol().AddTrack(1, "b.wav");
  MuSol().InitAudio();
  MuSol().Hear(3);
  MuSol().Hear(1);
  EXPECT_EQ(MuSol().Played(), (std::vector<int16_t>{1}));
}

// The device is looked for at every set load while it is missing: the first
// set loaded without one says so, the others are silent without a word, and
// a set loaded after it appeared plays.
TEST_F(MuSolTest, AMissingDeviceIsLookedForAgainAtEverySetLoad) {
  const struct Step {
    bool device;  // whether a device is there for this load
    bool ready;
  } steps[] = {{false, false}, {false, false}, {true, true}, {false, true}};
  plat::SoundDevice::Close();
  int expectMessages = 0;
  for (const Step& step : steps) {
    // Once open, the device stays open: the last load does not look again.
    setenv("SDL_AUDIODRIVER", step.device ? "dummy" : "no-such-driver", 1);
    MuSol().ClearPlayed();
    LoadSet(2);
    if (!step.ready) expectMessages = 1;
    EXPECT_EQ(static_cast<int>(messages.size()), expectMessages);
    EXPECT_EQ(MuSol().Ready(), step.ready);
    MuSol().Hear(1);
    EXPECT_EQ(MuSol().Played().size(), step.ready ? 1u : 0u);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Could not initialize DirectMusic.\nNo sound device was found.");
  EXPECT_EQ(messages[0].title, "DirectMusic Initialization Failure");
}

// A tune the synthesiser could not read to its end counts as one that
// cannot be loaded: one message, a silent set, and on the terminal the file
// and what is wrong with it.
TEST_F(MuSolTest, DamagedTuneIsATuneThatCannotBePlayed) {
  const std::vector<uint8_t> tune = TinyMidi();
  std::vector<uint8_t> noTrack(tune.begin(), tune.begin() + 22);
  noTrack[21] = 0;  // a track of no bytes
  std::vector<uint8_t> manyTracks = tune;
  manyTracks[10] = manyTracks[11] = 0xFF;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {"cut by one byte", std::vector<uint8_t>(tune.begin(), tune.end() - 1), "it is cut short"},
      {"one track of 22 bytes", noTrack, "it ends without its end-of-track event"},
      {"0xFFFF tracks", manyTracks, "it declares 65535 tracks"},
      {"cut in half", std::vector<uint8_t>(tune.begin(), tune.begin() + tune.size() / 2), "it is cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("tune.mid", c.bytes);
    messages.clear();
    MuSol().ClearPlayed();
    testing::internal::CaptureStderr();
    LoadSet(2);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(messages.size(), 1u);
    const std::string told = "Could not initialize DirectMusic.\nThe sound file " +
                             (root / "SOMU" / "tune.mid").string() + " cannot be played: ";
    EXPECT_EQ(messages[0].text.substr(0, told.size()), told);
    EXPECT_NE(messages[0].text.find(c.why, told.size()), std::string::npos) << messages[0].text;
    MuSolClass::ForgetFailuresTold();  // the next case is another damage to the same file
    EXPECT_FALSE(MuSol().Ready());
    MuSol().Hear(0);
    MuSol().Hear(1);
    EXPECT_TRUE(MuSol().Played().empty());
    EXPECT_NE(said.find((root / "SOMU" / "tune.mid").string() + ": "), std::string::npos) << said;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
  }
}

// Any sound file the set cannot load is named on the terminal with its
// reason, in one line.
TEST_F(MuSolTest, FailedFileNamedOnTheTerminal) {
  const struct {
    const char* effect;
    std::string said;
  } cases[] = {{"nothere.wav", "cannot open " + (root / "SOMU" / "nothere.wav").string()},
               {"junk.wav", (root / "SOMU" / "junk.wav").string() + ": it is not a WAV sound"}};
  for (const auto& c : cases) {
    messages.clear();
    MuSol().AudioCount(1);
    MuSol().AddTrack(0, "tune.mid");
    MuSol().AddTrack(1, c.effect);
    testing::internal::CaptureStderr();
    MuSol().InitAudio();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(messages.size(), 1u) << c.effect;
    EXPECT_EQ(messages[0].text.substr(0, messages[0].text.find('\n')), "Could not initialize DirectMusic.");
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

// The synthesiser complains from the sound thread each time it meets a
// fault, which for a looping tune is all the time: a few of its messages
// reach the terminal, then one line that says the rest are not shown.
TEST_F(MuSolTest, SynthesiserMessagesNeverFloodTheTerminal) {
  plat::SoundDevice::Close();
  LoadSet(1);  // a device opened afresh, and a MIDI tune: the synthesiser is loaded for it
  ASSERT_TRUE(MuSol().Ready());
  void* synth = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(synth, nullptr) << "MIDI tunes are played with FluidSynth";
  using Log = int (*)(int level, const char* format, ...);
  const auto log = reinterpret_cast<Log>(dlsym(synth, "fluid_log"));
  ASSERT_NE(log, nullptr);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 200; ++i) log(1, "Unexpected end of file");  // 1: an error
  const std::string said = testing::internal::GetCapturedStderr();
  dlclose(synth);
  EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 6) << said;
  EXPECT_NE(said.find("further messages of the MIDI synthesiser are not shown"), std::string::npos) << said;
}

}  // namespace

namespace {
// The sixteen effects a level's set names, as the game writes them.
const char* const kLevelEffects[16] = {"buttonroll.wav", "buttonpress.wav", "gem.wav",        "alepickup.wav",
                                       "drinkaction.wav", "noale.wav",      "dwarfdie.wav",   "dwarfstart.wav",
                                       "portal.wav",      "stolen.wav",     "roguedie.wav",   "trolldie.wav",
                                       "drink.wav",       "drink2.wav",     "gameover.wav",   "life.wav"};
}  // namespace

TEST_F(MuSolTest, LevelChangeReadsOnlyWhatChanged) {
  for (const char* f : kLevelEffects) Write(f, TinyWav());
  LoadSounds("tune.mid");
  ASSERT_TRUE(MuSol().Ready());
  // The same tune and effects again: nothing is read, everything plays.
  uint64_t before = files::FilesRead();
  LoadSounds("tune.mid");
  EXPECT_EQ(files::FilesRead() - before, 0u);
  ASSERT_TRUE(MuSol().Ready());
  MuSol().ClearPlayed();
  MuSol().Hear(0);
  MuSol().Hear(3);
  EXPECT_EQ(MuSol().Played(), (std::vector<int16_t>{0, 3}));
  // Another tune: that file, and its rendering looked for beside it.
  std::vector<uint8_t> other = TinyMidi();
  other[24] = 62;  // another note
  Write("other.mid", other);
  before = files::FilesRead();
  LoadSounds("other.mid");
  EXPECT_EQ(files::FilesRead() - before, 2u);
  EXPECT_TRUE(MuSol().Ready());
  // A tune file changed since it was read is read again.
  other.push_back(0);
  Write("other.mid", other);
  before = files::FilesRead();
  LoadSounds("other.mid");
  EXPECT_EQ(files::FilesRead() - before, 2u);
  // After the set was let go (the game window closed), a set is read whole.
  MuSol().CleanupAudio();
  before = files::FilesRead();
  LoadSounds("other.mid");
  EXPECT_EQ(files::FilesRead() - before, 16u);
  EXPECT_TRUE(MuSol().Ready());
}
