// The sound device: one looping music stream and many overlapping effects,
// mixed here on SDL's audio thread. A library mixer would bring in the
// decoders of a dozen formats and the libraries they need, some megabytes and
// milliseconds at every start, for the two formats the game plays.
#include "platform/sound/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>

#include "files/FileHeaders.h"
#include "files/FileRead.h"
#include "files/Folders.h"
#include "platform/sound/TuneStream.h"

namespace plat {

// An effect in the device's format and rate, in as many channels (one or
// two) as its file has: most are mono, and stay half the size.
struct EffectSound {
  std::vector<int16_t> samples;
  int channels = 1;
  size_t frames = 0;
};

namespace {
constexpr int kFullVolume = 128;
constexpr int kVoices = 32;  // effects overlap, even the same one twice
constexpr int kChunkFrames = 512;

struct Voice {
  const EffectSound* sound = nullptr;
  size_t at = 0;
};

// What the audio thread reads is changed only with the device locked; the
// loudness is read without it.
struct Mixer {
  SDL_AudioDeviceID device = 0;
  tunes::Stream* music = nullptr;
  std::array<Voice, kVoices> voices{};
  int voiceCount = 0;
  bool tapped = false;  // a test takes the sound: the audio thread plays silence
  std::atomic<int> musicGain{kFullVolume}, effectsGain{kFullVolume};
  std::array<int32_t, kChunkFrames * 2> sum{};
  std::array<int16_t, kChunkFrames * 2> tune{};
};
Mixer& TheMixer() {
  static Mixer m;
  return m;
}

struct DeviceState {
  bool open = false;
  std::string error;
  uint64_t openings = 0;
  std::string soundFont;
};
DeviceState& State() {
  static DeviceState s;
  return s;
}

// Holds the audio thread off while what it reads is changed.
class Locked {
 public:
  Locked() : device_(TheMixer().device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~Locked() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

void MixChunk(Mixer& m, int16_t* out, int frames) {
  int32_t* sum = m.sum.data();
  std::fill(sum, sum + frames * 2, 0);
  if (m.music) {
    const int got = m.music->Read(m.tune.data(), frames);
    const int gain = m.musicGain.load(std::memory_order_relaxed);
    for (int i = 0; i < got * 2; ++i) sum[i] = m.tune[static_cast<size_t>(i)] * gain;
    if (got < frames) m.music = nullptr;  // the tune cannot go on: it is silent from here
  }
  const int gain = m.effectsGain.load(std::memory_order_relaxed);
  for (int v = 0; v < m.voiceCount;) {
    Voice& voice = m.voices[static_cast<size_t>(v)];
    const EffectSound& e = *voice.sound;
    const size_t n = std::min(e.frames - voice.at, static_cast<size_t>(frames));
    const int16_t* from = e.samples.data() + voice.at * static_cast<size_t>(e.channels);
    if (e.channels == 1) {
      for (size_t i = 0; i < n; ++i) {
        const int32_t s = from[i] * gain;
        sum[2 * i] += s;
        sum[2 * i + 1] += s;
      }
    } else {
      for (size_t i = 0; i < 2 * n; ++i) sum[i] += from[i] * gain;
    }
    voice.at += n;
    if (voice.at == e.frames) voice = m.voices[static_cast<size_t>(--m.voiceCount)];  // done: the last takes its place
    else ++v;
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i] / kFullVolume, -32768, 32767));
}

void Mix(Uint8* stream, int length) {
  Mixer& m = TheMixer();
  if (!m.music && m.voiceCount == 0) {
    std::memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  auto* out = reinterpret_cast<int16_t*>(stream);
  for (int frames = length / 4; frames > 0;) {
    const int n = std::min(frames, kChunkFrames);
    MixChunk(m, out, n);
    out += 2 * n;
    frames -= n;
  }
}

// The audio thread's call, with the device locked.
void Fill(void*, Uint8* stream, int length) {
  if (TheMixer().tapped) {
    std::memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  Mix(stream, length);
}

struct Loudness {
  int master = kFullVolume, music = kFullVolume, effects = kFullVolume;
};
Loudness& Levels() {
  static Loudness l;
  return l;
}

int Clamped(int v) { return std::clamp(v, 0, kFullVolume); }

void ApplyLevels() {
  const Loudness& l = Levels();
  TheMixer().effectsGain = l.master * l.effects / kFullVolume;
  TheMixer().musicGain = l.master * l.music / kFullVolume;
}
}  // namespace

std::string SoundDevice::DefaultSoundFont() {
  // The game's own folder first (a copy that brings one along), then the system's.
  for (const std::string& p : {files::BasePath() + "/SOMU/default.sf2", std::string("/usr/share/sounds/sf2/TimGM6mb.sf2"),
                               std::string("/usr/share/sounds/sf2/default-GM.sf2"),
                               std::string("/usr/share/sounds/sf2/FluidR3_GM.sf2")}) {
    if (std::ifstream(p).good()) return p;
  }
  return {};
}

void SoundDevice::UseSoundFont(const std::string& path) {
  if (!path.empty()) State().soundFont = path;
}

bool SoundDevice::Open(std::string* error) {
  DeviceState& s = State();
  // A device that was missing is looked for again on every call: it may have
  // been plugged in or freed by another program since.
  if (!s.open) {
    s.error.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      s.error = SDL_GetError();
    } else {
      // The mixer works in this one format; SDL converts it for a device
      // that wants another.
      SDL_AudioSpec want{};
      want.freq = tunes::kRate;
      want.format = AUDIO_S16SYS;
      want.channels = 2;
      want.samples = kBufferFrames;
      want.callback = Fill;
      Mixer& m = TheMixer();
      m.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (!m.device) {
        s.error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);  // the next try starts from scratch
      } else {
        tunes::ResetSynthesiserMessages();
        if (s.soundFont.empty()) s.soundFont = DefaultSoundFont();
        s.open = true;
        ++s.openings;
        ApplyLevels();
        SDL_PauseAudioDevice(m.device, 0);
      }
    }
  }
  if (!s.open && error) *error = s.error;
  return s.open;
}

void SoundDevice::Close() {
  DeviceState& s = State();
  Mixer& m = TheMixer();
  if (s.open) {
    SDL_CloseAudioDevice(m.device);  // waits for the audio thread to end
    m.device = 0;
    m.music = nullptr;
    m.voiceCount = 0;
    m.tapped = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  const uint64_t openings = s.openings;
  const std::string soundFont = s.soundFont;
  s = DeviceState{};
  s.openings = openings;
  s.soundFont = soundFont;
}

bool SoundDevice::IsOpen() { return State().open; }

uint64_t SoundDevice::Openings() { return State().openings; }

void SoundDevice::SetVolume(int volume) {
  if (!State().open) return;
  Levels().master = Clamped(volume);
  ApplyLevels();
}

void SoundDevice::SetLevels(int music, int effects) {
  Levels().music = Clamped(music);
  Levels().effects = Clamped(effects);
  ApplyLevels();
}

bool SoundDevice::MixForTest(int16_t* out, int frames) {
  if (!State().open) return false;
  Locked lock;
  TheMixer().tapped = true;
  if (frames > 0) Mix(reinterpret_cast<Uint8*>(out), frames * 4);
  return true;
}

int SoundDevice::MusicLevel() { return Levels().music; }
int SoundDevice::EffectsLevel() { return Levels().effects; }

void Music::Release() {
  if (!stream_) return;
  {
    Locked lock;
    if (TheMixer().music == stream_.get()) TheMixer().music = nullptr;
  }
  stream_.reset();
}

Music::Music() = default;
Music::~Music() { Release(); }

Music::Music(Music&& o) noexcept : bytes_(std::move(o.bytes_)), stream_(std::move(o.stream_)) {}

Music& Music::operator=(Music&& o) noexcept {
  if (this != &o) {
    Release();
    bytes_ = std::move(o.bytes_);  // a vector's buffer moves whole: the stream still reads from it
    stream_ = std::move(o.stream_);
  }
  return *this;
}

bool Music::ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
  files::FileBytes file = files::ReadFileBounded(path, files::FileKind::Music);
  if (!file.Ok()) {
    if (error) *error = path + ": " + (file.status == files::FileStatus::Missing ? "cannot open" : file.why);
    return false;
  }
  if (file.bytes.empty()) {
    if (error) *error = path + " is empty";
    return false;
  }
  bytes.assign(file.bytes.begin(), file.bytes.end());
  return true;
}

Music Music::FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string* error) {
  Music out;
  out.bytes_ = std::move(bytes);
  if (!State().open) {
    if (error) *error = "no audio device";
    return out;
  }
  // The synthesiser reads a MIDI tune only once it plays, on the sound
  // thread, and a damaged one there stalls it: the tune is judged here first,
  // and one that fails counts as one that cannot be loaded.
  std::string why;
  if (files::LooksLikeMidi(out.bytes_.data(), out.bytes_.size()) &&
      !files::CheckMidiFile(out.bytes_.data(), out.bytes_.size(), &why)) {
    if (error) *error = name + ": " + why;
    return out;
  }
  // The music keeps reading from its bytes while it plays, so they stay with it.
  out.stream_ = tunes::Open(out.bytes_.data(), out.bytes_.size(), State().soundFont, &why);
  if (!out.stream_ && error) *error = name + ": " + why;
  return out;
}

Music Music::StreamOggFile(const std::string& path, std::string* error) {
  Music out;
  if (!State().open) {
    if (error) *error = "no audio device";
    return out;
  }
  // Only a regular file: a named pipe would hold the sound thread.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = path + ": cannot open";
    return out;
  }
  std::string why;
  out.stream_ = tunes::OpenOggFile(path, &why);
  if (!out.stream_ && error) *error = path + ": " + why;
  return out;
}

bool Music::ReadHead(const std::string& path, size_t most, std::vector<uint8_t>& bytes) {
  bool whole = false;
  const files::FileBytes file = files::ReadFileStart(path, files::FileKind::Music, most, &whole);
  bytes.assign(file.bytes.begin(), file.bytes.end());
  return file.Ok();
}

Music Music::Load(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes, error)) return {};
  return FromBytes(std::move(bytes), path, error);
}

bool Music::PlayLooped() const {
  if (!stream_ || !State().open) return false;
  Locked lock;
  stream_->Restart();
  TheMixer().music = stream_.get();
  return true;
}

void Music::Stop() {
  if (!State().open) return;
  Locked lock;
  TheMixer().music = nullptr;
}

void Effect::Release() {
  if (!sound_) return;
  {
    Locked lock;
    Mixer& m = TheMixer();
    for (int v = 0; v < m.voiceCount;) {
      if (m.voices[static_cast<size_t>(v)].sound == sound_.get())
        m.voices[static_cast<size_t>(v)] = m.voices[static_cast<size_t>(--m.voiceCount)];
      else
        ++v;
    }
  }
  sound_.reset();
}

Effect::Effect() = default;
Effect::~Effect() { Release(); }

Effect::Effect(Effect&& o) noexcept : sound_(std::move(o.sound_)) {}

Effect& Effect::operator=(Effect&& o) noexcept {
  if (this != &o) {
    Release();
    sound_ = std::move(o.sound_);
  }
  return *this;
}

Effect Effect::Load(const std::string& path, std::string* error) {
  Effect out;
  if (!State().open) {
    if (error) *error = "no audio device";
    return out;
  }
  // Read through the bounded rule and judged by its header first: an effect
  // is decoded whole, so a header claiming hours of sound would be obeyed.
  files::FileBytes file = files::ReadFileBounded(path, files::FileKind::Effect);
  if (!file.Ok()) {
    if (error) *error = file.status == files::FileStatus::Missing ? "cannot open " + path : path + ": " + file.why;
    return out;
  }
  std::string why;
  if (!files::CheckWavHeader(file.bytes.data(), file.bytes.size(), files::kMaxEffectSeconds, &why)) {
    if (error) *error = path + ": " + why;
    return out;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  SDL_AudioSpec wavFormat{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!rw || !SDL_LoadWAV_RW(rw, 0, &wavFormat, &samples, &length)) {
    if (rw) SDL_RWclose(rw);
    if (error) *error = path + ": " + SDL_GetError();
    return out;
  }
  SDL_RWclose(rw);
  // Made the device's format once, here, in its own channels.
  auto sound = std::make_unique<EffectSound>();
  sound->channels = wavFormat.channels == 1 ? 1 : 2;
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                        static_cast<Uint8>(sound->channels), tunes::kRate) < 0) {
    if (error) *error = path + ": " + SDL_GetError();
    SDL_FreeWAV(samples);
    return out;
  }
  const size_t inFrame = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
  length -= static_cast<Uint32>(length % inFrame);
  std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, convert.len_mult)));
  std::memcpy(work.data(), samples, length);
  SDL_FreeWAV(samples);
  convert.buf = work.data();
  convert.len = static_cast<int>(length);
  if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
    if (error) *error = path + ": " + SDL_GetError();
    return out;
  }
  const size_t converted = convert.needed ? static_cast<size_t>(convert.len_cvt) : length;
  sound->frames = converted / (2 * static_cast<size_t>(sound->channels));
  sound->samples.resize(sound->frames * static_cast<size_t>(sound->channels));
  std::memcpy(sound->samples.data(), work.data(), sound->samples.size() * sizeof(int16_t));
  if (sound->frames == 0) {
    if (error) *error = path + ": it holds no sound";
    return out;
  }
  out.sound_ = std::move(sound);
  return out;
}

bool Effect::Play() const {
  if (!sound_ || !State().open) return false;
  Locked lock;
  Mixer& m = TheMixer();
  if (m.voiceCount == kVoices) return false;  // as many as can sound at once already do
  m.voices[static_cast<size_t>(m.voiceCount++)] = Voice{sound_.get(), 0};
  return true;
}

}  // namespace plat
