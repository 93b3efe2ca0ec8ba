// The sound device: one looping music stream and many overlapping effects, over SDL_mixer.
#include "platform/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "files/FileHeaders.h"
#include "files/FileRead.h"

namespace plat {

namespace {
struct DeviceState {
  bool open = false;
  std::string error;
  uint64_t openings = 0;
};
DeviceState& State() {
  static DeviceState s;
  return s;
}

struct Loudness {
  int master = MIX_MAX_VOLUME, music = MIX_MAX_VOLUME, effects = MIX_MAX_VOLUME;
};
Loudness& Levels() {
  static Loudness l;
  return l;
}

// The synthesiser SDL_mixer plays MIDI with writes its complaints to the
// terminal, from the sound thread, as often as it meets the fault: a few
// are passed on, the rest are counted out. Its log levels: 0 panic, 1 error,
// 2 warning, 3 information, 4 debugging.
constexpr int kSynthMessages = 5;
std::atomic<int> synthMessages{0};

void SynthLog(int level, const char* message, void*) {
  if (level > 2) return;
  const int n = ++synthMessages;
  if (n <= kSynthMessages)
    std::fprintf(stderr, "Quarrow: the MIDI synthesiser says: %s\n", message ? message : "");
  else if (n == kSynthMessages + 1)
    std::fprintf(stderr, "Quarrow: further messages of the MIDI synthesiser are not shown\n");
}

// SDL_mixer has its synthesiser linked or loads it when MIDI is asked for;
// either way it is in the process once Mix_Init has run, and is found by
// name. Without one there is nothing to quiet.
void QuietSynthesiser() {
  using LogFunction = void (*)(int, const char*, void*);
  using SetLogFunction = LogFunction (*)(int, LogFunction, void*);
  for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so.2", "libfluidsynth.so.1"}) {
    void* lib = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (!lib) continue;
    if (auto set = reinterpret_cast<SetLogFunction>(dlsym(lib, "fluid_set_log_function")))
      for (int level = 0; level <= 4; ++level) set(level, SynthLog, nullptr);
    dlclose(lib);  // only the reference taken here: SDL_mixer keeps its own
    return;
  }
}

int Clamped(int v) { return v < 0 ? 0 : v > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : v; }

void ApplyLevels() {
  if (!State().open) return;
  const Loudness& l = Levels();
  Mix_MasterVolume(l.master * l.effects / MIX_MAX_VOLUME);
  Mix_VolumeMusic(l.master * l.music / MIX_MAX_VOLUME);
}
}  // namespace

std::string SoundDevice::DefaultSoundFont() {
  for (const char* p : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                        "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
    if (std::ifstream(p).good()) return p;
  }
  return {};
}

void SoundDevice::UseSoundFont(const std::string& path) {
  if (!path.empty()) Mix_SetSoundFonts(path.c_str());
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
      Mix_Init(MIX_INIT_OGG | MIX_INIT_MID);
      if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        s.error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);  // the next try starts from scratch
      } else {
        synthMessages = 0;
        QuietSynthesiser();
        Mix_AllocateChannels(32);  // effects overlap, even the same one twice
        UseSoundFont(DefaultSoundFont());
        s.open = true;
        ++s.openings;
        ApplyLevels();
      }
    }
  }
  if (!s.open && error) *error = s.error;
  return s.open;
}

void SoundDevice::Close() {
  DeviceState& s = State();
  if (s.open) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  const uint64_t openings = s.openings;
  s = DeviceState{};
  s.openings = openings;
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

int SoundDevice::MusicLevel() { return Levels().music; }
int SoundDevice::EffectsLevel() { return Levels().effects; }

Music::~Music() {
  if (m_) Mix_FreeMusic(m_);
  if (rw_) SDL_RWclose(rw_);
}

Music::Music(Music&& o) noexcept : bytes_(std::move(o.bytes_)), m_(o.m_), rw_(o.rw_) {
  o.m_ = nullptr;
  o.rw_ = nullptr;
}

Music& Music::operator=(Music&& o) noexcept {
  if (this != &o) {
    if (m_) Mix_FreeMusic(m_);
    if (rw_) SDL_RWclose(rw_);
    bytes_ = std::move(o.bytes_);
    m_ = o.m_;
    rw_ = o.rw_;
    o.m_ = nullptr;
    o.rw_ = nullptr;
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
  SDL_RWops* rw = SDL_RWFromConstMem(out.bytes_.data(), static_cast<int>(out.bytes_.size()));
  out.m_ = rw ? Mix_LoadMUS_RW(rw, 0) : nullptr;
  if (out.m_) out.rw_ = rw;  // read from while the music plays; closed with it
  else if (rw) SDL_RWclose(rw);
  if (!out.m_ && error) *error = name + ": " + Mix_GetError();
  return out;
}

Music Music::Load(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes, error)) return {};
  return FromBytes(std::move(bytes), path, error);
}

bool Music::PlayLooped() const { return m_ && Mix_PlayMusic(m_, -1) == 0; }

void Music::Stop() {
  if (State().open) Mix_HaltMusic();
}

Effect::~Effect() {
  if (c_) Mix_FreeChunk(c_);
}

Effect::Effect(Effect&& o) noexcept : c_(o.c_) { o.c_ = nullptr; }

Effect& Effect::operator=(Effect&& o) noexcept {
  if (this != &o) {
    if (c_) Mix_FreeChunk(c_);
    c_ = o.c_;
    o.c_ = nullptr;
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
  // Closed here: SDL_mixer does not always close what it was given when it
  // cannot read it.
  SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  out.c_ = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  // The mixer converts into a buffer sized for its widest step (floats,
  // both channels: four times a mono effect) and keeps all of it; the sound
  // itself needs only what it converted to.
  if (out.c_ && out.c_->allocated && out.c_->alen > 0) {
    if (void* fitted = SDL_realloc(out.c_->abuf, out.c_->alen)) out.c_->abuf = static_cast<Uint8*>(fitted);
  }
  if (!out.c_ && error) *error = path + ": " + Mix_GetError();
  return out;
}

bool Effect::Play() const { return c_ && Mix_PlayChannel(-1, c_, 0) >= 0; }

}  // namespace plat
