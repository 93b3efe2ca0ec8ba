// Tunes decoded as they play: Ogg Vorbis through libvorbisfile, WAV through
// SDL, MIDI through FluidSynth, which is loaded only when a MIDI tune is
// first played (with the libraries it needs it would cost every start some
// milliseconds and megabytes, and the game's own tunes are Ogg renderings).
#include "platform/sound/TuneStream.h"

#include <SDL.h>
#include <fluidsynth.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/FileHeaders.h"
#include "platform/sound/Library.h"

namespace plat::tunes {

namespace {

constexpr int kFrameBytes = 4;  // 16-bit stereo

// --- Converting a tune's own format to the device's ---

// A tune that yields frames in its own format; the device's is made of them
// here, as they are needed.
class Converted : public Stream {
 public:
  ~Converted() override {
    if (convert_) SDL_FreeAudioStream(convert_);
  }
  void Restart() final {
    Rewind();
    if (convert_) SDL_AudioStreamClear(convert_);
    ahead_.clear();
    aheadAt_ = 0;
    ended_ = false;
  }
  int Read(int16_t* out, int frames) final {
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    const int want = frames * kFrameBytes;
    int got = 0;
    if (!convert_) {
      // Decoded well ahead, many device blocks at once: a decoder that
      // starts cold (its tables out of the cache) every block costs more.
      while (got < want) {
        if (aheadAt_ == ahead_.size()) {
          if (ended_) break;
          ahead_.resize(kAheadBytes);
          size_t filled = 0;
          while (filled < ahead_.size() && !ended_) {
            const int n = Produce(ahead_.data() + filled, static_cast<int>(ahead_.size() - filled));
            if (n <= 0) ended_ = true;
            else filled += static_cast<size_t>(n);
          }
          ahead_.resize(filled);
          aheadAt_ = 0;
          continue;
        }
        const size_t n = std::min(ahead_.size() - aheadAt_, static_cast<size_t>(want - got));
        std::memcpy(bytes + got, ahead_.data() + aheadAt_, n);
        aheadAt_ += n;
        got += static_cast<int>(n);
      }
      return got / kFrameBytes;
    }
    while (got < want) {
      while (!ended_ && SDL_AudioStreamAvailable(convert_) < want - got) {
        const int n = Produce(chunk_.data(), static_cast<int>(chunk_.size()));
        if (n <= 0 || SDL_AudioStreamPut(convert_, chunk_.data(), n) != 0) {
          ended_ = true;
          SDL_AudioStreamFlush(convert_);
        }
      }
      const int n = SDL_AudioStreamGet(convert_, bytes + got, want - got);
      if (n <= 0) break;
      got += n;
    }
    return got / kFrameBytes;
  }

 protected:
  // Sets the format Produce yields; a converter stands between it and the
  // device when it is not the device's own.
  bool UseFormat(SDL_AudioFormat format, int channels, int rate, std::string* why) {
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
      *why = "its " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz cannot be played";
      return false;
    }
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    if (format == AUDIO_S16SYS && channels == 2 && rate == kRate) return true;
    convert_ = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, kRate);
    if (!convert_) {
      *why = std::string("its format cannot be converted: ") + SDL_GetError();
      return false;
    }
    chunk_.resize(static_cast<size_t>(frameBytes_) * 1024);
    return true;
  }
  int FrameBytes() const { return frameBytes_; }
  // Fills at most `bytes` bytes with whole frames of the tune, over its loop
  // point as often as it comes; 0 when it cannot go on.
  virtual int Produce(uint8_t* out, int bytes) = 0;
  virtual void Rewind() = 0;

 private:
  static constexpr size_t kAheadBytes = 16384 * kFrameBytes;
  SDL_AudioStream* convert_ = nullptr;
  std::vector<uint8_t> chunk_;
  std::vector<uint8_t> ahead_;  // decoded, not yet played
  size_t aheadAt_ = 0;
  int frameBytes_ = kFrameBytes;
  bool ended_ = false;
};

// --- Ogg Vorbis ---

struct Memory {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

size_t MemoryRead(void* to, size_t size, size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (m->size - m->at) / size);
  std::memcpy(to, m->data + m->at, n * size);
  m->at += n * size;
  return n;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  const ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                                : static_cast<ogg_int64_t>(m->size);
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(m->size)) return -1;
  m->at = static_cast<size_t>(to);
  return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

// A file read as it plays, through SDL's reader.
size_t FileRead(void* to, size_t size, size_t count, void* source) {
  return size == 0 ? 0 : SDL_RWread(static_cast<SDL_RWops*>(source), to, size, count);
}

int FileSeek(void* source, ogg_int64_t offset, int whence) {
  const int from = whence == SEEK_SET ? RW_SEEK_SET : whence == SEEK_CUR ? RW_SEEK_CUR : RW_SEEK_END;
  return SDL_RWseek(static_cast<SDL_RWops*>(source), offset, from) < 0 ? -1 : 0;
}

long FileTell(void* source) { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(source))); }

// A tag's whole number, or -1 when it has none or one that is no number.
ogg_int64_t TagNumber(const vorbis_comment* comments, const char* name) {
  const size_t length = std::strlen(name);
  for (int i = 0; comments && i < comments->comments; ++i) {
    const char* c = comments->user_comments[i];
    if (!c || static_cast<size_t>(comments->comment_lengths[i]) <= length || c[length] != '=') continue;
    bool same = true;
    for (size_t k = 0; k < length && same; ++k)
      same = std::toupper(static_cast<unsigned char>(c[k])) == static_cast<unsigned char>(name[k]);
    if (!same) continue;
    ogg_int64_t v = 0;
    const char* p = c + length + 1;
    if (!*p) return -1;
    for (; *p; ++p) {
      if (*p < '0' || *p > '9' || v > (INT64_MAX - 9) / 10) return -1;
      v = v * 10 + (*p - '0');
    }
    return v;
  }
  return -1;
}

class OggTune final : public Converted {
 public:
  OggTune(const uint8_t* bytes, size_t size) : memory_{bytes, size} {}
  // Reads the file as it plays; closes it when it goes.
  explicit OggTune(SDL_RWops* file) : memory_{nullptr, 0}, read_(file) {}
  ~OggTune() override {
    if (open_) ov_clear(&file_);
    if (read_) SDL_RWclose(read_);
  }
  bool Open(std::string* why) {
    const ov_callbacks callbacks = read_ ? ov_callbacks{FileRead, FileSeek, nullptr, FileTell}
                                         : ov_callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
    void* source = read_ ? static_cast<void*>(read_) : static_cast<void*>(&memory_);
    if (ov_open_callbacks(source, &file_, nullptr, 0, callbacks) != 0) {
      *why = "it is not an Ogg Vorbis stream that can be read";
      return false;
    }
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (!info) {
      *why = "its Ogg Vorbis header cannot be read";
      return false;
    }
    channels_ = info->channels;
    if (!UseFormat(AUDIO_S16SYS, channels_, static_cast<int>(info->rate), why)) return false;
    // The loop the tags name, when it lies within the tune; the whole tune
    // otherwise.
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    const vorbis_comment* tags = ov_comment(&file_, -1);
    const ogg_int64_t start = TagNumber(tags, "LOOPSTART");
    ogg_int64_t end = TagNumber(tags, "LOOPEND");
    const ogg_int64_t length = TagNumber(tags, "LOOPLENGTH");
    if (end < 0 && start >= 0 && length > 0) end = start + length;
    if (total > 0 && start >= 0 && end > start && end <= total) {
      loopStart_ = start;
      loopEnd_ = end;
    }
    return true;
  }

 protected:
  int Produce(uint8_t* out, int bytes) override {
    const int frameBytes = FrameBytes();
    int got = 0;
    bool progress = true;  // frames came since the last jump back
    while (got + frameBytes <= bytes) {
      long frames = (bytes - got) / frameBytes;
      if (loopEnd_ > 0) frames = static_cast<long>(std::min<ogg_int64_t>(frames, loopEnd_ - at_));
      long n = 0;
      if (frames > 0) {
        int section = 0;
        n = ov_read(&file_, reinterpret_cast<char*>(out + got), static_cast<int>(frames * frameBytes),
                    SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (n == OV_HOLE) continue;  // a gap in the stream: decoding goes on after it
        if (n < 0) return got;
        const vorbis_info* info = ov_info(&file_, section);
        if (n > 0 && (!info || info->channels != channels_)) return got;  // a chained stream of another shape
      }
      if (n == 0) {
        // The loop's end or the tune's: on from its loop start. A loop that
        // gives nothing would turn for ever.
        if (!progress || ov_pcm_seek(&file_, loopStart_) != 0) return got;
        at_ = loopStart_;
        progress = false;
        continue;
      }
      got += static_cast<int>(n);
      at_ += n / frameBytes;
      progress = true;
    }
    return got;
  }
  void Rewind() override {
    ov_pcm_seek(&file_, 0);
    at_ = 0;
  }

 private:
  Memory memory_;
  SDL_RWops* read_ = nullptr;
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 2;
  ogg_int64_t loopStart_ = 0, loopEnd_ = -1, at_ = 0;
};

// --- WAV ---

// A WAV tune is decoded whole, in its own format, and loops whole.
class WavTune final : public Converted {
 public:
  ~WavTune() override {
    if (samples_) SDL_FreeWAV(samples_);
  }
  bool Open(const uint8_t* bytes, size_t size, std::string* why) {
    if (!files::CheckWavHeader(bytes, size, kMaxSeconds, why)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    SDL_AudioSpec wavFormat{};
    if (!rw || !SDL_LoadWAV_RW(rw, 0, &wavFormat, &samples_, &length_)) {
      if (rw) SDL_RWclose(rw);
      *why = std::string("its sound cannot be read: ") + SDL_GetError();
      return false;
    }
    SDL_RWclose(rw);
    if (!UseFormat(wavFormat.format, wavFormat.channels, wavFormat.freq, why)) return false;
    length_ -= length_ % static_cast<Uint32>(FrameBytes());
    if (length_ == 0) {
      *why = "it holds no sound";
      return false;
    }
    return true;
  }

 protected:
  int Produce(uint8_t* out, int bytes) override {
    int got = 0;
    while (got < bytes) {
      if (at_ == length_) at_ = 0;
      const Uint32 n = std::min<Uint32>(length_ - at_, static_cast<Uint32>(bytes - got));
      std::memcpy(out + got, samples_ + at_, n);
      at_ += n;
      got += static_cast<int>(n);
    }
    return got - got % FrameBytes();
  }
  void Rewind() override { at_ = 0; }

 private:
  static constexpr int kMaxSeconds = 20 * 60;
  Uint8* samples_ = nullptr;
  Uint32 length_ = 0, at_ = 0;
};

// --- MIDI, through FluidSynth ---

// The synthesiser complains from the sound thread each time it meets a
// fault, which for a looping tune is all the time: a few are passed on, the
// rest are counted out. Its log levels: 0 panic, 1 error, 2 warning,
// 3 information, 4 debugging.
constexpr int kSynthMessages = 5;
std::atomic<int> synthMessages{0};

void SynthLog(int level, const char* message, void*) {
  if (level > FLUID_WARN) return;
  const int n = ++synthMessages;
  if (n <= kSynthMessages)
    std::fprintf(stderr, "Quarrow: the MIDI synthesiser says: %s\n", message ? message : "");
  else if (n == kSynthMessages + 1)
    std::fprintf(stderr, "Quarrow: further messages of the MIDI synthesiser are not shown\n");
}

// The functions of the library, found once, when the first MIDI tune is read.
struct Synthesiser {
  bool loaded = false;
  std::string why;
  decltype(&::new_fluid_settings) newSettings;
  decltype(&::delete_fluid_settings) deleteSettings;
  decltype(&::fluid_settings_setnum) setNumber;
  decltype(&::fluid_settings_setstr) setString;
  decltype(&::new_fluid_synth) newSynth;
  decltype(&::delete_fluid_synth) deleteSynth;
  decltype(&::fluid_synth_sfload) loadSoundFont;
  decltype(&::fluid_synth_set_gain) setGain;
  decltype(&::fluid_synth_system_reset) reset;
  decltype(&::fluid_synth_write_s16) write;
  decltype(&::new_fluid_player) newPlayer;
  decltype(&::delete_fluid_player) deletePlayer;
  decltype(&::fluid_player_add_mem) addTune;
  decltype(&::fluid_player_set_loop) setLoop;
  decltype(&::fluid_player_play) play;
  decltype(&::fluid_player_stop) stop;
  decltype(&::fluid_set_log_function) setLog;
};

const Synthesiser* LoadSynthesiser(std::string* why) {
  static Synthesiser s = [] {
    Synthesiser out;
#ifdef __EMSCRIPTEN__
    // A page cannot load a library; the game's own tunes are Ogg Vorbis.
    out.why = "MIDI tunes are not played in a web browser: this tune is left out";
    return out;
#endif
    void* lib = nullptr;
    for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so.2"})
      if ((lib = SDL_LoadObject(name))) break;
    if (!lib) {
      out.why = "MIDI tunes need the FluidSynth library (libfluidsynth3), which is not installed";
      return out;
    }
    bool all = true;
    auto find = [&](auto& function, const char* name) { Bind(lib, function, name, all); };
    find(out.newSettings, "new_fluid_settings");
    find(out.deleteSettings, "delete_fluid_settings");
    find(out.setNumber, "fluid_settings_setnum");
    find(out.setString, "fluid_settings_setstr");
    find(out.newSynth, "new_fluid_synth");
    find(out.deleteSynth, "delete_fluid_synth");
    find(out.loadSoundFont, "fluid_synth_sfload");
    find(out.setGain, "fluid_synth_set_gain");
    find(out.reset, "fluid_synth_system_reset");
    find(out.write, "fluid_synth_write_s16");
    find(out.newPlayer, "new_fluid_player");
    find(out.deletePlayer, "delete_fluid_player");
    find(out.addTune, "fluid_player_add_mem");
    find(out.setLoop, "fluid_player_set_loop");
    find(out.play, "fluid_player_play");
    find(out.stop, "fluid_player_stop");
    find(out.setLog, "fluid_set_log_function");
    if (!all) {
      out.why = "the FluidSynth library installed lacks functions MIDI tunes need";
      return out;  // kept loaded: unloading a library is never safe to count on
    }
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) out.setLog(level, SynthLog, nullptr);
    out.loaded = true;
    return out;
  }();
  if (!s.loaded) *why = s.why;
  return s.loaded ? &s : nullptr;
}

class MidiTune final : public Stream {
 public:
  MidiTune(const Synthesiser& f, const uint8_t* bytes, size_t size) : f_(f), bytes_(bytes), size_(size) {}
  ~MidiTune() override {
    if (player_) {
      f_.stop(player_);
      f_.deletePlayer(player_);
    }
    if (synth_) f_.deleteSynth(synth_);
    if (settings_) f_.deleteSettings(settings_);
  }
  bool Open(const std::string& soundFont, std::string* why) {
    if (soundFont.empty()) {
      *why = "MIDI tunes need a General MIDI soundfont (timgm6mb-soundfont), and none is installed";
      return false;
    }
    settings_ = f_.newSettings();
    if (!settings_) {
      *why = "the MIDI synthesiser cannot be set up";
      return false;
    }
    // The rendering the game's own tunes are made with does the same: the
    // device's rate, the player timed by the samples made (no timer thread
    // of its own), and a gain of 1.2 at full music volume.
    f_.setNumber(settings_, "synth.sample-rate", kRate);
    f_.setString(settings_, "player.timing-source", "sample");
    synth_ = f_.newSynth(settings_);
    if (!synth_ || f_.loadSoundFont(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
      *why = "the soundfont " + soundFont + " cannot be read";
      return false;
    }
    f_.setGain(synth_, 1.2f);
    if (!Start()) {
      *why = "the MIDI synthesiser does not take it";
      return false;
    }
    return true;
  }
  void Restart() override {
    if (player_) {
      f_.stop(player_);
      f_.deletePlayer(player_);
      player_ = nullptr;
    }
    f_.reset(synth_);  // notes still sounding stop with the pass they belong to
    ended_ = !Start();
  }
  int Read(int16_t* out, int frames) override {
    if (ended_ || f_.write(synth_, frames, out, 0, 2, out, 1, 2) != FLUID_OK) {
      ended_ = true;
      return 0;
    }
    return frames;
  }

 private:
  bool Start() {
    player_ = f_.newPlayer(synth_);
    return player_ && f_.addTune(player_, bytes_, size_) == FLUID_OK && f_.setLoop(player_, -1) == FLUID_OK &&
           f_.play(player_) == FLUID_OK;
  }
  const Synthesiser& f_;
  const uint8_t* bytes_;
  size_t size_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  bool ended_ = false;
};

bool StartsWith(const uint8_t* bytes, size_t size, const char* magic, size_t at = 0) {
  const size_t n = std::strlen(magic);
  return size >= at + n && std::memcmp(bytes + at, magic, n) == 0;
}

}  // namespace

std::unique_ptr<Stream> Open(const uint8_t* bytes, size_t size, const std::string& soundFont, std::string* why) {
  std::string reason;
  if (StartsWith(bytes, size, "OggS")) {
    auto tune = std::make_unique<OggTune>(bytes, size);
    if (tune->Open(&reason)) return tune;
  } else if (StartsWith(bytes, size, "RIFF") && StartsWith(bytes, size, "WAVE", 8)) {
    auto tune = std::make_unique<WavTune>();
    if (tune->Open(bytes, size, &reason)) return tune;
  } else if (files::LooksLikeMidi(bytes, size)) {
    if (const Synthesiser* synth = LoadSynthesiser(&reason)) {
      auto tune = std::make_unique<MidiTune>(*synth, bytes, size);
      if (tune->Open(soundFont, &reason)) return tune;
    }
  } else {
    reason = "it is not a tune the game plays (Ogg Vorbis, WAV or MIDI)";
  }
  if (why) *why = reason;
  return nullptr;
}

std::unique_ptr<Stream> OpenOggFile(const std::string& path, std::string* why) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    if (why) *why = "cannot open";
    return nullptr;
  }
  auto tune = std::make_unique<OggTune>(file);
  std::string reason;
  if (tune->Open(&reason)) return tune;
  if (why) *why = reason;
  return nullptr;
}

void ResetSynthesiserMessages() { synthMessages = 0; }

}  // namespace plat::tunes
