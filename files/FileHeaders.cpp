// Checks of a picture's or a sound's header, made before any decoder sees the bytes.
#include "files/FileHeaders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace files {

namespace {

constexpr std::size_t KiB = std::size_t{1} << 10;
constexpr std::size_t MiB = std::size_t{1} << 20;

uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
int32_t I32(const uint8_t* p) {
  const uint32_t v = U32(p);
  int32_t out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

bool Refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// MIDI files are big-endian.
uint32_t B16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t B32(const uint8_t* p) { return B16(p) << 16 | B16(p + 2); }

// Bytes of one row of pixels in a BMP: whole 32-bit words.
uint64_t BmpRowBytes(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

std::size_t MaxBmpFileBytes(int maxWidth, int maxHeight) {
  constexpr uint64_t kHeaders = 14 + 124 + 256 * 4;  // file header, the largest info header, a full palette
  constexpr uint64_t kProfile = 64 * KiB;
  const uint64_t pixels = BmpRowBytes(static_cast<uint64_t>(maxWidth > 0 ? maxWidth : 0), 32) *
                          static_cast<uint64_t>(maxHeight > 0 ? maxHeight : 0);
  uint64_t total = kHeaders + kProfile + pixels;
  // A round figure reads better in a message.
  const uint64_t unit = total >= MiB ? MiB : KiB;
  total = (total + unit - 1) / unit * unit;
  return static_cast<std::size_t>(total);
}

bool CheckBmpHeader(const void* bytes, std::size_t size, int maxWidth, int maxHeight, std::string* why) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  if (size < 14 + 4 || b[0] != 'B' || b[1] != 'M') return Refuse(why, "it is not a BMP picture");
  const uint32_t pixelOffset = U32(b + 10);
  const uint32_t infoSize = U32(b + 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (infoSize == 12) {  // the oldest header: unsigned 16-bit sizes
    if (size < 14 + 12) return Refuse(why, "its header is cut short");
    width = U16(b + 18);
    height = U16(b + 20);
    bits = U16(b + 24);
  } else if (infoSize >= 40) {
    if (size < 14 + 40) return Refuse(why, "its header is cut short");
    width = I32(b + 18);
    height = I32(b + 22);  // negative: rows stored top to bottom
    bits = U16(b + 28);
    compression = U32(b + 30);
  } else {
    return Refuse(why, "its header is of no kind BMP pictures use");
  }
  if (height < 0) height = -height;  // 64-bit: even the most negative 32-bit value turns
  if (width < 1 || height < 1) return Refuse(why, "it declares no pixels");
  if (width > maxWidth || height > maxHeight) {
    return Refuse(why, "it declares " + std::to_string(width) + " by " + std::to_string(height) +
                           " pixels; this picture may be at most " + std::to_string(maxWidth) + " by " +
                           std::to_string(maxHeight));
  }
  if (bits < 1 || bits > 32) return Refuse(why, "it declares " + std::to_string(bits) + " bits a pixel");
  // Uncompressed pixels (plain or with colour masks) have a known size: a
  // picture that declares more than it holds is refused before anything is
  // allocated for it. The last row may lack its padding.
  if (compression == 0 || compression == 3 || compression == 6) {
    const uint64_t start = pixelOffset != 0 ? pixelOffset : 14 + uint64_t{infoSize};
    const uint64_t need = start + BmpRowBytes(static_cast<uint64_t>(width), bits) * static_cast<uint64_t>(height - 1) +
                          (static_cast<uint64_t>(width) * bits + 7) / 8;
    if (need > size) return Refuse(why, "it holds fewer pixels than it declares");
  }
  return true;
}

bool CheckWavHeader(const void* bytes, std::size_t size, int maxSeconds, std::string* why) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return Refuse(why, "it is not a WAV sound");
  bool haveFormat = false, haveData = false;
  uint32_t channels = 0, rate = 0, bits = 0;
  uint64_t dataBytes = 0;
  std::size_t at = 12;
  while (at + 8 <= size && !(haveFormat && haveData)) {
    const uint8_t* chunk = b + at;
    const uint64_t declared = U32(chunk + 4);
    const uint64_t present = size - at - 8;
    const uint64_t length = declared < present ? declared : present;
    const bool format = std::memcmp(chunk, "fmt ", 4) == 0, samples = std::memcmp(chunk, "data", 4) == 0;
    // SDL's loader allocates what these two chunks declare before it reads them.
    if ((format || samples) && declared > present) return Refuse(why, "it holds less than its header declares");
    if (format && length >= 16) {
      haveFormat = true;
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      bits = U16(chunk + 22);
    } else if (samples) {
      haveData = true;
      dataBytes = length;
    }
    at += 8 + static_cast<std::size_t>(length) + (length & 1);
  }
  if (!haveFormat) return Refuse(why, "its sound format is missing");
  if (!haveData) return Refuse(why, "its samples are missing");
  if (channels < 1 || rate < 1) return Refuse(why, "its sound format is damaged");
  // Compressed samples take at least 4 bits; a header that says fewer, or
  // nothing, is judged by that.
  const uint64_t sampleBits = bits >= 4 ? bits : 4;
  const uint64_t frames = dataBytes * 8 / (channels * sampleBits);
  if (frames > uint64_t{rate} * static_cast<uint64_t>(maxSeconds)) {
    return Refuse(why, "it lasts " + std::to_string(frames / rate) + " seconds; a sound effect may last at most " +
                           std::to_string(maxSeconds));
  }
  return true;
}

namespace {

struct TempoChange {
  uint64_t tick;
  uint32_t microsPerBeat;
};

// A number of the MIDI file's own kind: seven bits a byte, the top bit set
// on every byte but the last, at most four bytes.
bool ReadVarLen(const uint8_t* b, std::size_t end, std::size_t& at, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= end) return false;
    const uint8_t c = b[at++];
    value = value << 7 | (c & 0x7Fu);
    if (!(c & 0x80)) return true;
  }
  return false;
}

std::string Hex(uint32_t v) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[v >> 4 & 15] + digits[v & 15];
}

// The length the synthesiser insists on for a meta event of this type, or -1
// when any length will do.
int MetaLength(uint8_t type) {
  switch (type) {
    case 0x2F: return 0;  // end of track
    case 0x51: return 3;  // tempo
    case 0x54: return 5;  // SMPTE offset
    case 0x58: return 4;  // time signature
    case 0x59: return 2;  // key signature
    default: return -1;
  }
}

// Walks one track's events from start to end. On success *endTick is the
// tick of its end-of-track event; otherwise the result says what is wrong.
std::string CheckTrack(const uint8_t* b, std::size_t start, std::size_t end, uint64_t* endTick,
                       std::vector<TempoChange>& tempos) {
  std::size_t at = start;
  uint64_t tick = 0;
  uint8_t running = 0;  // the status a data byte in its place repeats; none after a meta or system event
  const std::string cut = "it is cut short in the middle of an event";
  for (;;) {
    if (at >= end) return "it ends without its end-of-track event";
    uint32_t delta = 0;
    if (!ReadVarLen(b, end, at, delta)) return at >= end ? cut : "an event's time is longer than four bytes";
    tick += delta;
    if (at >= end) return cut;
    uint8_t status = b[at];
    if (status < 0x80) {
      if (!running) return "a data byte stands where an event should begin";
      status = running;
    } else {
      ++at;
    }
    if (status < 0xF0) {  // a channel's message: one or two data bytes
      running = status;
      const std::size_t n = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (end - at < n) return cut;
      for (std::size_t i = 0; i < n; ++i)
        if (b[at + i] & 0x80) return "an event's data byte is out of range";
      at += n;
      continue;
    }
    running = 0;
    uint8_t type = 0;
    if (status == 0xFF) {
      if (at >= end) return cut;
      type = b[at++];
    } else if (status == 0xF7) {
      // An escaped message (the rest of a system exclusive one, or bytes
      // sent as they are): the synthesiser takes it for an unknown event.
      return "it holds an escaped message (0xF7), which the synthesiser cannot read";
    } else if (status != 0xF0) {
      return "it holds the event " + Hex(status) + ", which has no place in a file";
    }
    uint32_t length = 0;
    if (!ReadVarLen(b, end, at, length)) return at >= end ? cut : "an event's length is longer than four bytes";
    if (length > end - at) return cut;
    if (status == 0xFF) {
      const int must = MetaLength(type);
      if (must >= 0 && length != static_cast<uint32_t>(must))
        return "its meta event " + Hex(type) + " is " + std::to_string(length) + " bytes long instead of " +
               std::to_string(must);
      if (type == 0x51) {
        const uint32_t micros = static_cast<uint32_t>(b[at]) << 16 | static_cast<uint32_t>(b[at + 1]) << 8 | b[at + 2];
        if (micros == 0) return "it sets a tempo of no time a beat";
        tempos.push_back({tick, micros});
      }
      if (type == 0x2F) {
        *endTick = tick;
        return {};
      }
    }
    at += length;
  }
}

}  // namespace

bool LooksLikeMidi(const void* bytes, std::size_t size) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  if (size >= 4 && std::memcmp(b, "MThd", 4) == 0) return true;
  return size >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "RMID", 4) == 0;
}

bool CheckMidiFile(const void* bytes, std::size_t size, std::string* why) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  if (size >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "RMID", 4) == 0)
    return Refuse(why, "it is a MIDI tune wrapped in RIFF; only a plain MIDI file is played");
  if (size < 4 || std::memcmp(b, "MThd", 4) != 0) return Refuse(why, "it is not a MIDI tune");
  if (size < 14) return Refuse(why, "its header is cut short");
  if (B32(b + 4) != 6) return Refuse(why, "its header is of no kind MIDI tunes use");
  const uint32_t format = B16(b + 8), tracks = B16(b + 10), division = B16(b + 12);
  if (format > 1) return Refuse(why, "it is of MIDI format " + std::to_string(format) + "; a tune may be of format 0 or 1");
  if (tracks < 1) return Refuse(why, "it declares no tracks");
  if (tracks > static_cast<uint32_t>(kMaxTuneTracks))
    return Refuse(why, "it declares " + std::to_string(tracks) + " tracks; a tune may have at most " +
                           std::to_string(kMaxTuneTracks));
  if (format == 0 && tracks != 1)
    return Refuse(why, "it is of MIDI format 0, which has one track, but declares " + std::to_string(tracks));
  if (division & 0x8000) return Refuse(why, "it counts its time in SMPTE frames, which the synthesiser cannot play");
  if (division == 0) return Refuse(why, "it declares no ticks a beat");

  std::vector<TempoChange> tempos;
  uint64_t lastTick = 0;
  std::size_t at = 14;
  for (uint32_t found = 0; found < tracks;) {
    if (size - at < 8)
      return Refuse(why, "it is cut short: it holds " + std::to_string(found) + " of the " + std::to_string(tracks) +
                             " tracks it declares");
    for (std::size_t i = 0; i < 4; ++i)
      if (b[at + i] < 0x20 || b[at + i] > 0x7E) return Refuse(why, "a chunk of it has no name");
    const uint64_t length = B32(b + at + 4);
    if (length > size - at - 8) return Refuse(why, "it is cut short: a chunk declares more bytes than the file holds");
    // The standard lets other chunks stand between the tracks, to be
    // skipped; the synthesiser stops at one and plays nothing.
    if (std::memcmp(b + at, "MTrk", 4) != 0)
      return Refuse(why, "it holds a chunk \"" + std::string(reinterpret_cast<const char*>(b + at), 4) +
                             "\" among its tracks, which the synthesiser does not read past");
    ++found;
    uint64_t endTick = 0;
    const std::string wrong = CheckTrack(b, at + 8, at + 8 + static_cast<std::size_t>(length), &endTick, tempos);
    if (!wrong.empty()) return Refuse(why, "track " + std::to_string(found) + ": " + wrong);
    lastTick = std::max(lastTick, endTick);
    at += 8 + static_cast<std::size_t>(length);
  }

  // How long one pass lasts: every track's tempo changes hold for all of
  // them, from the tick they stand at; 120 beats a minute until the first.
  std::stable_sort(tempos.begin(), tempos.end(), [](const TempoChange& x, const TempoChange& y) { return x.tick < y.tick; });
  double micros = 0;
  uint64_t from = 0;
  uint32_t tempo = 500000;
  for (const TempoChange& t : tempos) {
    if (t.tick >= lastTick) break;
    micros += static_cast<double>(t.tick - from) * tempo / division;
    from = t.tick;
    tempo = t.microsPerBeat;
  }
  micros += static_cast<double>(lastTick - from) * tempo / division;
  if (micros < kMinTuneMilliseconds * 1000.0)
    return Refuse(why, "it lasts " + std::to_string(static_cast<long long>(micros / 1000)) +
                           " milliseconds; a tune that loops must last at least " + std::to_string(kMinTuneMilliseconds));
  return true;
}

}  // namespace files
