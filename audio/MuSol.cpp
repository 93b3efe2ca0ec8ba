// The audio manager MuSol: music in slot 0, effects in the others, and the game's and the menu's sound sets.
#include "audio/MuSol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "audio/MuSolVar.h"
#include "audio/TuneRendering.h"
#include "files/FileHeaders.h"
#include "files/Folders.h"
#include "platform/ui/App.h"
#include "platform/sound/Sound.h"

namespace quarrow {

namespace {
// Every level names its music again, often the same file: the last piece
// loaded is kept, and reused when the named file's bytes are the same, so
// that the file is still read on every load but not decoded again.
// A file's size and time of its last change: a level change that names the
// same tune, unchanged since, reads nothing.
struct Stamp {
  std::string path;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type changed{};
  bool known = false;
  bool operator==(const Stamp&) const = default;
};
Stamp StampOf(const std::string& path) {
  std::error_code e1, e2;
  Stamp s;
  s.path = path;
  s.size = std::filesystem::file_size(path, e1);
  s.changed = std::filesystem::last_write_time(path, e2);
  s.known = !e1 && !e2;
  return s;
}

struct Tune {
  std::vector<uint8_t> source;  // the named file's bytes
  plat::Music music;            // its rendering, or the file itself
  std::string playedFrom;       // the file music was made from
  Stamp stamp;                  // of the named file when it was read
};
Tune& CachedTune() {
  static Tune tune;
  return tune;
}

// A MIDI tune is played from the rendering the build made of it, when one
// lies beside it and was made from these very bytes: a synthesiser would
// cost a share of the processor all the time, several megabytes for its
// soundfont, and tens of milliseconds at every load. A MIDI file of the
// player's own, or one changed since, is played by the synthesiser.
// The box's second line: why the set cannot sound, in the player's words,
// naming the file where one is to blame.
std::string FileCause(const std::string& path, const std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return "The sound file " + path + " is missing.";
  const std::string prefix = path + ": ";
  std::string reason = why.rfind(prefix, 0) == 0 ? why.substr(prefix.size()) : std::string();
  if (reason == "cannot open") return "The sound file " + path + " cannot be opened.";
  return "The sound file " + path + " cannot be played" + (reason.empty() ? std::string() : ": " + reason) + ".";
}

// What the player has been told in this run. Without a sound device every
// menu and every game would say the same again; once is enough, and the
// game plays in silence after it.
std::set<std::string>& Told() {
  static std::set<std::string> told;
  return told;
}

plat::Music LoadTune(const std::string& folder, const std::string& file, const std::vector<uint8_t>& source,
                     std::string& playedFrom, std::string* error) {
  const std::string rendering = TuneRenderingFile(file);
  if (!rendering.empty()) {
    // The rendering is played as it is read: minutes of music never lie in
    // memory whole. Its fingerprint is in its first header.
    std::vector<uint8_t> head;
    if (plat::Music::ReadHead(folder + rendering, 4096, head) && TuneRenderingMatches(head, source)) {
      plat::Music music = plat::Music::StreamOggFile(folder + rendering, nullptr);
      if (!music.Empty()) {
        playedFrom = rendering;
        return music;
      }
    }
  }
  plat::Music music = plat::Music::FromBytes(source, folder + file, error);
  playedFrom = music.Empty() ? std::string() : file;
  return music;
}
}  // namespace

struct MuSolClass::Device {
  std::vector<plat::Effect> effects;  // slot s at effects[s]; slot 0 stays empty
  std::vector<std::string> files;     // the file of each slot
  uint64_t opening = 0;               // the device's opening they were read for
  bool hasMusic = false;
};

MuSolClass::MuSolClass() = default;
MuSolClass::~MuSolClass() = default;

const std::string& MuSolClass::MusicSource() { return CachedTune().playedFrom; }

MuSolClass& MuSol() {
  static MuSolClass manager;
  return manager;
}

void MuSolClass::AudioCount(int32_t count) {
  slotCount_ = count;
  trackFiles_.assign(static_cast<size_t>(std::max<int32_t>(0, count + 1)), std::string());
}

void MuSolClass::AddTrack(int32_t track, const std::string& file) {
  if (track < 0 || track > slotCount_ || static_cast<size_t>(track) >= trackFiles_.size()) return;
  trackFiles_[static_cast<size_t>(track)] = file;
}

void MuSolClass::InitAudio() {
  CleanupAudio();
  std::unique_ptr<Device> kept = std::move(kept_);  // let go of at the end
  auto device = std::make_unique<Device>();
  std::string why;    // the first failure, for the terminal: the file and the reason
  std::string cause;  // the same for the box, in plain words
  bool ok = false;
  if (slotCount_ < 0) {
    why = "no sounds are declared";
    cause = "No sounds are declared.";
  } else if (!plat::SoundDevice::Open(&why)) {
    why = "no sound device: " + why;
    cause = "No sound device was found.";
  } else {
    ok = true;
  }
  device->opening = plat::SoundDevice::Openings();
  device->files = trackFiles_;
  if (kept && kept->opening != device->opening) kept.reset();
  const std::string folder = files::BasePath() + "/SOMU/";
  for (int32_t s = 0; ok && s <= slotCount_; ++s) {
    const std::string& file = trackFiles_[static_cast<size_t>(s)];
    if (file.empty()) {
      why = "sound " + std::to_string(s) + " has no file";
      cause = s == 0 ? "The cave names no music file." : "Sound " + std::to_string(s) + " has no file.";
      ok = false;
      break;
    }
    if (s == 0) {
      Tune& tune = CachedTune();
      const Stamp stamp = StampOf(folder + file);
      if (!tune.music.Empty() && stamp.known && stamp == tune.stamp) {
        device->hasMusic = true;
        device->effects.emplace_back();
        continue;
      }
      std::vector<uint8_t> bytes;
      ok = plat::Music::ReadFile(folder + file, bytes, &why);
      tune.stamp = Stamp{};
      if (ok && (tune.music.Empty() || tune.source != bytes)) {
        plat::Music::Stop();
        tune.music = plat::Music();  // the old one goes before the new one is made
        tune.music = LoadTune(folder, file, bytes, tune.playedFrom, &why);
        tune.source = std::move(bytes);
      }
      if (ok && !tune.music.Empty()) tune.stamp = stamp;
#ifdef __EMSCRIPTEN__
      // A browser plays no MIDI (a pack may bring a MIDI tune): that cave is
      // played without music but with every sound, and the page's console
      // says why, once.
      if (ok && tune.music.Empty() && files::LooksLikeMidi(tune.source.data(), tune.source.size())) {
        if (Told().insert("midi " + file).second)
          std::fprintf(stderr, "Quarrow: %s is a MIDI tune, which a web browser does not play: the cave plays without music\n",
                       file.c_str());
        device->hasMusic = false;
        device->effects.emplace_back();
        continue;
      }
#endif
      ok = ok && !tune.music.Empty();
      device->hasMusic = ok;
      device->effects.emplace_back();
      if (!ok) cause = FileCause(folder + file, why);
    } else {
      plat::Effect effect;
      for (size_t k = 1; kept && k < kept->files.size() && k < kept->effects.size() && effect.Empty(); ++k)
        if (kept->files[k] == file) effect = std::move(kept->effects[k]);
      if (effect.Empty()) effect = plat::Effect::Load(folder + file, &why);
      device->effects.push_back(std::move(effect));
      ok = !device->effects.back().Empty();
      if (!ok) cause = FileCause(folder + file, why);
    }
  }
  if (!ok) {
    std::fprintf(stderr, "Quarrow: the sounds cannot be played: %s\n", why.c_str());
    const std::string text = "Could not initialize DirectMusic.\n" + cause;
    if (Told().insert(text).second) plat::App::Get().MessageBox(text, "DirectMusic Initialization Failure");
    return;  // the manager stays empty: nothing sounds until the next set loads
  }
  device_ = std::move(device);
  ready_ = true;
}

void MuSolClass::ForgetFailuresTold() { Told().clear(); }

void MuSolClass::ApplyVolumes() {
  auto level = [](int16_t percent) { return std::clamp<int>(percent, 0, 100) * 128 / 100; };
  plat::SoundDevice::SetLevels(level(MuSolVar::MusicVolume), level(MuSolVar::SoundVolume));
}

void MuSolClass::CleanupAudio(bool keepEffects) {
  if (keepEffects && device_ && plat::SoundDevice::IsOpen()) kept_ = std::move(device_);
  device_.reset();
  ready_ = false;
}

void MuSolClass::Hear(int16_t slot) {
  if (!ready_ || !device_ || slot < 0 || slot > slotCount_) return;
  if (slot == 0) {
    if (!device_->hasMusic || MuSolVar::MusicOn == 0) return;
    CachedTune().music.PlayLooped();  // starts again from the beginning if it was playing
  } else {
    if (MuSolVar::SoundOn == 0) return;
    const plat::Effect& e = device_->effects[static_cast<size_t>(slot)];
    if (e.Empty()) return;
    e.Play();
  }
  played_.push_back(slot);
}

void MuSolClass::StopMusic() {
  if (ready_ && device_ && device_->hasMusic) plat::Music::Stop();
}

void MuSolClass::VolumeUpdate(int32_t volume) {
  // Hundredths of a decibel, 0 being full volume.
  if (!ready_) return;
  const double gain = std::pow(10.0, std::min<int32_t>(volume, 0) / 2000.0);
  plat::SoundDevice::SetVolume(static_cast<int>(std::lround(gain * 128)));
}

void LoadSounds(const std::string& music) {
  MuSolClass& m = MuSol();
  m.StopMusic();
  // A level change names the same sixteen effects again: they are taken
  // over rather than read and decoded anew.
  m.CleanupAudio(true);
  m.AudioCount(kEffectCount);
  m.AddTrack(0, music);
  for (int s = 1; s <= kEffectCount; ++s) m.AddTrack(s, kEffectFiles[s - 1]);
  m.InitAudio();
}

void LoadMenuSounds() {
  MuSolClass& m = MuSol();
  m.AudioCount(2);
  m.AddTrack(Slot(Sound::Music), "theme.mid");
  m.AddTrack(Slot(Sound::ButtonRoll), EffectFile(Sound::ButtonRoll));
  m.AddTrack(Slot(Sound::ButtonPress), EffectFile(Sound::ButtonPress));
  m.InitAudio();
}

}  // namespace quarrow
