// A tune decoded while it plays, for the sound device's mixer: an Ogg Vorbis
// stream (looping between the sample positions its LOOPSTART and LOOPLENGTH
// or LOOPEND tags name), a WAV sound, or a MIDI file played by FluidSynth.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat::tunes {

// The device's format: 16-bit stereo frames at this rate.
constexpr int kRate = 44100;

class Stream {
 public:
  virtual ~Stream() = default;
  // Back to the first frame.
  virtual void Restart() = 0;
  // Fills `frames` frames of the tune, over its loop point as often as it
  // comes. Fewer only when the tune cannot go on (a fault met in its data);
  // the tune is then at its end for good.
  virtual int Read(int16_t* out, int frames) = 0;
};

// Reads the tune's header and gets it ready to play from its first frame.
// The bytes are read while it plays: they must outlive the stream. Null,
// with the reason, for a tune that cannot be played.
std::unique_ptr<Stream> Open(const uint8_t* bytes, size_t size, const std::string& soundFont, std::string* why);

// An Ogg Vorbis file played as it is read, a little ahead of the sound: a
// tune of minutes never lies in memory whole. Null, with the reason, when it
// cannot be opened or played.
std::unique_ptr<Stream> OpenOggFile(const std::string& path, std::string* why);

// The MIDI synthesiser's complaints passed on to the terminal since the
// count was last reset: a few are shown, the rest are counted out.
void ResetSynthesiserMessages();

}  // namespace plat::tunes
