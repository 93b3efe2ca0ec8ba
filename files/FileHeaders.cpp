// Checks of a picture's or a sound's header, made before any decoder sees the bytes.
#include "files/FileHeaders.h"

#include <cstdint>
#include <cstring>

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

}  // namespace files
