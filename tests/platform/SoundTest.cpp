// The sound device's own mixer: what it plays, frame by frame, for effects
// that overlap and for tunes that loop, heard through its test tap.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound/Sound.h"
#include "tests/support/Bytes.h"
#include "tests/support/Headless.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::Bytes;
using testing_support::TempFolder;

// A PCM WAV of 16-bit samples, interleaved as given.
std::vector<uint8_t> Wav(const std::vector<int16_t>& samples, int channels, int rate) {
  Bytes b;
  const auto data = static_cast<uint32_t>(samples.size() * 2);
  b.Text("RIFF").U32(36 + data).Text("WAVEfmt ").U32(16).U16(1).U16(static_cast<uint32_t>(channels));
  b.U32(static_cast<uint32_t>(rate)).U32(static_cast<uint32_t>(rate * channels * 2)).U16(static_cast<uint32_t>(channels * 2)).U16(16);
  b.Text("data").U32(data);
  for (int16_t s : samples) b.U16(static_cast<uint16_t>(s));
  return {b.b.begin(), b.b.end()};
}

// An Ogg Vorbis stream of a stereo sweep, with the tags given.
std::vector<uint8_t> Ogg(long frames, const std::vector<std::string>& tags) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  EXPECT_EQ(vorbis_encode_init_vbr(&vi, 2, 44100, 0.4f), 0);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  for (const std::string& t : tags) vorbis_comment_add(&vc, t.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  std::vector<uint8_t> out;
  auto page = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_stream_packetin(&os, &h3);
  ogg_page p;
  while (ogg_stream_flush(&os, &p) != 0) page(p);
  float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(frames));
  for (long i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / 44100;
    buf[0][i] = static_cast<float>(0.5 * std::sin(2 * M_PI * (200 + 400 * t) * t));
    buf[1][i] = static_cast<float>(0.4 * std::sin(2 * M_PI * 330 * t));
  }
  vorbis_analysis_wrote(&vd, static_cast<int>(frames));
  vorbis_analysis_wrote(&vd, 0);
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&vd, &packet)) {
      ogg_stream_packetin(&os, &packet);
      while (ogg_stream_pageout(&os, &p) != 0) page(p);
    }
  }
  while (ogg_stream_flush(&os, &p) != 0) page(p);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// The whole stream, decoded straight through: what a loop is cut from.
std::vector<int16_t> Decoded(const std::vector<uint8_t>& ogg) {
  FILE* f = fmemopen(const_cast<uint8_t*>(ogg.data()), ogg.size(), "rb");
  OggVorbis_File vf;
  EXPECT_EQ(ov_open_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT), 0);
  std::vector<int16_t> all;
  char chunk[4096];
  int section = 0;
  for (long n; (n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0;)
    all.insert(all.end(), reinterpret_cast<int16_t*>(chunk), reinterpret_cast<int16_t*>(chunk + n));
  ov_clear(&vf);  // closes f
  return all;
}

class SoundMixer : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    plat::SoundDevice::Close();
    std::string error;
    ASSERT_TRUE(plat::SoundDevice::Open(&error)) << error;
    // From here the audio thread takes nothing: every frame is the test's.
    ASSERT_TRUE(plat::SoundDevice::MixForTest(nullptr, 0));
    plat::SoundDevice::SetVolume(128);
    plat::SoundDevice::SetLevels(128, 128);
  }
  void OggTuneLoops(bool streamed);
  void TearDown() override {
    plat::Music::Stop();
    plat::SoundDevice::SetLevels(128, 128);
    plat::SoundDevice::Close();
    HeadlessTest::TearDown();
  }
  // The next frames the device plays, both channels interleaved.
  std::vector<int16_t> Next(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    EXPECT_TRUE(plat::SoundDevice::MixForTest(out.data(), frames));
    return out;
  }
  plat::Effect Effect(const std::vector<uint8_t>& wav) {
    const std::string path = temp.Path() + "/e" + std::to_string(++files_) + ".wav";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::string error;
    plat::Effect e = plat::Effect::Load(path, &error);
    EXPECT_FALSE(e.Empty()) << error;
    return e;
  }
  TempFolder temp;
  int files_ = 0;
};

// Effects add up at the loudness set for them, each for its own length, and
// a sum too loud for 16 bits is clipped, never wrapped.
TEST_F(SoundMixer, EffectsAddUpAtTheirLoudness) {
  const struct {
    const char* what;
    int16_t sample;
    int plays, master, effects;
    int16_t heard;
  } cases[] = {
      {"one at full loudness", 1000, 1, 128, 128, 1000},
      {"two at once", 1000, 2, 128, 128, 2000},
      {"effects at half", 1000, 2, 128, 64, 1000},
      {"master at half, effects at half", 1000, 1, 64, 64, 250},
      {"too loud together", 20000, 3, 128, 128, 32767},
      {"too loud below zero", -20000, 3, 128, 128, -32768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::SoundDevice::SetVolume(c.master);
    plat::SoundDevice::SetLevels(128, c.effects);
    plat::Effect e = Effect(Wav(std::vector<int16_t>(100, c.sample), 1, 44100));
    for (int i = 0; i < c.plays; ++i) EXPECT_TRUE(e.Play());
    const std::vector<int16_t> out = Next(150);
    for (int i = 0; i < 100; ++i) {
      ASSERT_EQ(out[2 * i], c.heard) << "frame " << i;
      ASSERT_EQ(out[2 * i + 1], c.heard) << "frame " << i;
    }
    for (int i = 200; i < 300; ++i) ASSERT_EQ(out[i], 0) << "after the effect, sample " << i;
  }
}

// An effect of another rate and channels is heard at the device's rate, in
// both channels as its file has them; a play started later is heard from
// its own first frame.
TEST_F(SoundMixer, EffectsAreMadeTheDevicesFormat) {
  std::vector<int16_t> stereo;
  for (int i = 0; i < 50; ++i) {
    stereo.push_back(3000);
    stereo.push_back(-3000);
  }
  plat::Effect e = Effect(Wav(stereo, 2, 22050));
  ASSERT_TRUE(e.Play());
  std::vector<int16_t> out = Next(400);
  int heard = 0;
  for (int i = 0; i < 400; ++i) {
    if (out[2 * i] == 0 && out[2 * i + 1] == 0) continue;
    ++heard;
    EXPECT_GT(out[2 * i], 0) << i;
    EXPECT_LT(out[2 * i + 1], 0) << i;
  }
  EXPECT_NEAR(heard, 100, 4);  // 50 frames at half the rate
  ASSERT_TRUE(e.Play());
  out = Next(10);
  EXPECT_GT(out[0], 0);
}

// As many effects as the device has voices sound at once; one more is
// refused, and a voice comes free when its effect ends.
TEST_F(SoundMixer, VoicesAreFewAndComeFree) {
  plat::Effect e = Effect(Wav(std::vector<int16_t>(10, 100), 1, 44100));
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(e.Play()) << i;
  EXPECT_FALSE(e.Play());
  const std::vector<int16_t> out = Next(20);
  EXPECT_EQ(out[0], 3200);
  EXPECT_EQ(out[20], 0);
  EXPECT_TRUE(e.Play());
}

// An effect let go of while it sounds stops at once; one moved keeps
// sounding through its new owner.
TEST_F(SoundMixer, AnEffectLetGoOfStopsSounding) {
  {
    plat::Effect e = Effect(Wav(std::vector<int16_t>(1000, 700), 1, 44100));
    ASSERT_TRUE(e.Play());
    EXPECT_EQ(Next(10)[0], 700);
  }
  EXPECT_EQ(Next(10)[0], 0);
  plat::Effect kept = Effect(Wav(std::vector<int16_t>(1000, 700), 1, 44100));
  ASSERT_TRUE(kept.Play());
  plat::Effect other = std::move(kept);
  EXPECT_EQ(Next(10)[0], 700);
  other = plat::Effect();
  EXPECT_EQ(Next(10)[0], 0);
}

// An Ogg tune plays from its first frame to the end of its loop, then again
// and again from its loop start, frame for frame as decoded straight through;
// without usable loop tags the whole tune loops. The same whether it is held
// in memory or read from its file as it plays (a rendered tune of the game's).
TEST_F(SoundMixer, AnOggTuneLoopsBetweenItsTags) {
  for (const bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "read from its file as it plays" : "held in memory");
    OggTuneLoops(streamed);
  }
}

void SoundMixer::OggTuneLoops(bool streamed) {
  constexpr long kFrames = 30000;
  const struct {
    const char* what;
    std::vector<std::string> tags;
    long start, end;
  } cases[] = {
      {"start and length", {"LOOPSTART=9000", "LOOPLENGTH=12000"}, 9000, 21000},
      {"start and end, in lower case", {"loopstart=5000", "loopend=25000"}, 5000, 25000},
      {"no tags", {}, 0, kFrames},
      {"a loop past the tune's end", {"LOOPSTART=9000", "LOOPLENGTH=90000"}, 0, kFrames},
      {"a start that is no number", {"LOOPSTART=nine", "LOOPLENGTH=12000"}, 0, kFrames},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> ogg = Ogg(kFrames, c.tags);
    const std::vector<int16_t> all = Decoded(ogg);
    ASSERT_EQ(all.size(), static_cast<size_t>(kFrames) * 2);
    std::vector<int16_t> expected(all.begin(), all.begin() + 2 * c.end);
    for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), all.begin() + 2 * c.start, all.begin() + 2 * c.end);
    std::string error;
    const std::string file = testing::TempDir() + "quarrow-streamed.ogg";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    plat::Music music = streamed ? plat::Music::StreamOggFile(file, &error) : plat::Music::FromBytes(ogg, "tune.ogg", &error);
    ASSERT_FALSE(music.Empty()) << error;
    if (streamed) {
      EXPECT_TRUE(music.Bytes().empty()) << "a streamed tune is not held whole";
    }
    ASSERT_TRUE(music.PlayLooped());
    const std::vector<int16_t> heard = Next(static_cast<int>(expected.size() / 2));
    size_t worst = 0;
    int most = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const int d = std::abs(heard[i] - expected[i]);
      if (d > most) most = d, worst = i;
    }
    EXPECT_LE(most, 1) << "frame " << worst / 2 << ": heard " << heard[worst] << ", decoded " << expected[worst];
    // Played again: from its first frame.
    ASSERT_TRUE(music.PlayLooped());
    const std::vector<int16_t> again = Next(100);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), all.begin()));
  }
}

// Music sounds at its own loudness under the master's; stopped, or let go
// of while it plays, it is silent.
TEST_F(SoundMixer, MusicAtItsLoudnessAndSilentWhenStopped) {
  std::vector<int16_t> samples(2 * 1000, 1200);
  plat::Music music = plat::Music::FromBytes(Wav(samples, 2, 44100), "tune.wav", nullptr);
  ASSERT_FALSE(music.Empty());
  ASSERT_TRUE(music.PlayLooped());
  std::vector<int16_t> out = Next(2500);  // over the end of the tune, twice
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 1200; }));
  plat::SoundDevice::SetLevels(32, 128);
  EXPECT_EQ(Next(1)[0], 300);
  plat::SoundDevice::SetVolume(64);
  EXPECT_EQ(Next(1)[0], 150);
  plat::Music::Stop();
  EXPECT_EQ(Next(1)[0], 0);
  ASSERT_TRUE(music.PlayLooped());
  music = plat::Music();
  EXPECT_EQ(Next(1)[0], 0);
}

// A MIDI tune is played by the synthesiser: it sounds.
TEST_F(SoundMixer, AMidiTuneSounds) {
  if (plat::SoundDevice::DefaultSoundFont().empty()) GTEST_SKIP() << "no General MIDI soundfont is installed";
  const std::vector<uint8_t> midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                     'M', 'T', 'r', 'k', 0, 0, 0, 12,
                                     0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
  std::string error;
  plat::Music music = plat::Music::FromBytes(midi, "tune.mid", &error);
  ASSERT_FALSE(music.Empty()) << error;
  ASSERT_TRUE(music.PlayLooped());
  const std::vector<int16_t> out = Next(22050);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 500);
}

// What is no tune the game plays is refused with the reason.
TEST_F(SoundMixer, WhatIsNoTuneIsRefusedWithTheReason) {
  std::vector<uint8_t> cut = Ogg(5000, {});
  cut.resize(60);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {"an MP3", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 1, 2, 3}, "tune.x: it is not a tune the game plays (Ogg Vorbis, WAV or MIDI)"},
      {"an Ogg cut short", cut, "tune.x: it is not an Ogg Vorbis stream that can be read"},
      {"a WAV of no samples", Wav({}, 1, 44100), "tune.x: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    plat::Music music = plat::Music::FromBytes(c.bytes, "tune.x", &error);
    EXPECT_TRUE(music.Empty());
    EXPECT_EQ(error.rfind(c.why, 0), 0u) << error;
    EXPECT_GT(error.size(), std::strlen("tune.x: ")) << error;
    EXPECT_FALSE(music.PlayLooped());
  }
}

}  // namespace
