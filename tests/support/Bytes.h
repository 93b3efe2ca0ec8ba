// The headers of pictures and sounds built by hand, field by field, for the
// tests of what a hostile file may claim.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Little-endian fields of a header built by hand.
struct Bytes {
  std::string b;
  Bytes& U8(uint8_t v) {
    b += static_cast<char>(v);
    return *this;
  }
  Bytes& U16(uint32_t v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Bytes& Text(const char* s) {
    b += s;
    return *this;
  }
  Bytes& Zeros(size_t n) {
    b.append(n, '\0');
    return *this;
  }
};

// A BMP with a 40-byte header; pixels of zeros, as many as given.
inline std::string Bmp(int32_t w, int32_t h, uint16_t bits, uint32_t compression, size_t pixelBytes) {
  Bytes out;
  out.Text("BM").U32(static_cast<uint32_t>(54 + pixelBytes)).U32(0).U32(54);
  out.U32(40).U32(static_cast<uint32_t>(w)).U32(static_cast<uint32_t>(h)).U16(1).U16(bits).U32(compression);
  out.U32(0).U32(2835).U32(2835).U32(0).U32(0).Zeros(pixelBytes);
  return out.b;
}

// An uncompressed 8-bit BMP of w by h whose pixel (x, y) is palette entry
// index(x, y); the palette's colours are given as 0xRRGGBB.
template <class Index>
std::string Bmp8(int32_t w, int32_t h, const std::vector<uint32_t>& palette, Index index) {
  const size_t rowBytes = (static_cast<size_t>(w) + 3) / 4 * 4;
  const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette.size());
  Bytes out;
  out.Text("BM").U32(offset + static_cast<uint32_t>(rowBytes * static_cast<size_t>(h))).U32(0).U32(offset);
  out.U32(40).U32(static_cast<uint32_t>(w)).U32(static_cast<uint32_t>(h)).U16(1).U16(8).U32(0);
  out.U32(0).U32(2835).U32(2835).U32(static_cast<uint32_t>(palette.size())).U32(0);
  for (uint32_t c : palette) out.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF).U8(0);
  for (int32_t y = h - 1; y >= 0; --y) {  // bottom row first
    for (int32_t x = 0; x < w; ++x) out.U8(static_cast<uint8_t>(index(x, y)));
    out.Zeros(rowBytes - static_cast<size_t>(w));
  }
  return out.b;
}

}  // namespace testing_support
