// The sound device: one looping music stream and many overlapping effects,
// mixed by the program itself on SDL's audio thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

namespace tunes {
class Stream;
}
struct EffectSound;

class SoundDevice {
 public:
  // Sample frames the mixer fills at a time: about 46 ms at 44.1 kHz. Half
  // that woke the sound thread twice as often, 43 times a second even on a
  // quiet menu, for an effect heard some 23 ms sooner.
  static constexpr int kBufferFrames = 2048;
  // Opens the default audio device; once it is open, later calls keep it.
  // While it cannot be opened, every call tries again.
  static bool Open(std::string* error);
  static void Close();
  static bool IsOpen();
  // Counts the times the device was opened: sounds read for one opening
  // are in its format, which the next may not share.
  static uint64_t Openings();
  // The General MIDI soundfont for MIDI music; named explicitly so that a
  // large one installed later cannot slow every load.
  static void UseSoundFont(const std::string& path);
  static std::string DefaultSoundFont();
  // Master volume for music and effects, 0..128.
  static void SetVolume(int volume);
  // The player's own loudness of the music and of the effects, 0..128 each,
  // under the master volume; kept for a device opened later.
  static void SetLevels(int music, int effects);
  static int MusicLevel();
  static int EffectsLevel();
  // Mixes what the device would play next into `out` (16-bit stereo frames)
  // here, at once: from the first call on (0 frames will do), the audio
  // thread takes nothing more, so that a test hears every frame. False while
  // no device is open.
  static bool MixForTest(int16_t* out, int frames);
};

// A piece of music read from a file (MIDI, WAV, OGG). Owns the file's bytes.
class Music {
 public:
  Music();
  ~Music();
  Music(Music&&) noexcept;
  Music& operator=(Music&&) noexcept;
  static Music Load(const std::string& path, std::string* error);
  // Reads a whole file; false when it cannot be read or is empty.
  static bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error);
  static Music FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string* error);
  // An Ogg Vorbis file, read while it plays rather than held whole.
  static Music StreamOggFile(const std::string& path, std::string* error);
  // The first `most` bytes of a file (fewer when it is shorter); false when
  // it cannot be read or is no regular file.
  static bool ReadHead(const std::string& path, size_t most, std::vector<uint8_t>& bytes);
  bool Empty() const { return !stream_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  bool PlayLooped() const;  // replaces whatever music is playing
  static void Stop();

 private:
  void Release();
  std::vector<uint8_t> bytes_;
  std::unique_ptr<tunes::Stream> stream_;  // reads from bytes_ (or its file) while it plays
};

// A sound effect; every Play starts a new instance over the others.
class Effect {
 public:
  Effect();
  ~Effect();
  Effect(Effect&&) noexcept;
  Effect& operator=(Effect&&) noexcept;
  static Effect Load(const std::string& path, std::string* error);
  bool Empty() const { return !sound_; }
  bool Play() const;

 private:
  void Release();
  std::unique_ptr<EffectSound> sound_;
};

}  // namespace plat
