// Small image and file helpers shared by every part of the asset program.
#include "tools/assetgen/image.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

namespace assetgen {

const Rgb kPalette[32] = {
    {0, 0, 0},       {34, 32, 52},    {69, 40, 60},    {102, 57, 49},
    {143, 86, 59},   {223, 113, 38},  {217, 160, 102}, {238, 195, 154},
    {251, 242, 54},  {153, 229, 80},  {106, 190, 48},  {55, 148, 110},
    {75, 105, 47},   {82, 75, 36},    {50, 60, 57},    {63, 63, 116},
    {48, 96, 130},   {91, 110, 225},  {99, 155, 255},  {95, 205, 228},
    {203, 219, 252}, {255, 255, 255}, {155, 173, 183}, {132, 126, 135},
    {105, 106, 106}, {89, 86, 82},    {118, 66, 138},  {172, 50, 50},
    {217, 87, 99},   {215, 123, 186}, {143, 151, 74},  {138, 111, 48},
};

Rgb Pal(int index) {
  Rgb c = kPalette[index & 31];
  // The palette's own black and white are the game's transparent colours;
  // art that wants them gets the nearest neighbour instead.
  if (c == kKeyBlack) return kNearBlack;
  if (c == kKeyWhite) return kNearWhite;
  return c;
}

Image::Image(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}

void Image::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  px_[static_cast<size_t>(y) * w_ + x] = c;
}

void Image::Fill(Rgb c) { std::fill(px_.begin(), px_.end(), c); }

void Image::FillRect(int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Image::Paste(const Image& src, int x, int y, const Rgb* key) {
  for (int j = 0; j < src.h_; ++j)
    for (int i = 0; i < src.w_; ++i) {
      Rgb c = src.Get(i, j);
      if (key && c == *key) continue;
      Set(x + i, y + j, c);
    }
}

Image Image::Scaled(int factor) const {
  Image out(w_ * factor, h_ * factor);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) out.px_[static_cast<size_t>(y) * out.w_ + x] = Get(x / factor, y / factor);
  return out;
}

namespace {
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}
void Put32BE(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back((x >> 24) & 0xFF);
  v.push_back((x >> 16) & 0xFF);
  v.push_back((x >> 8) & 0xFF);
  v.push_back(x & 0xFF);
}
void PngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32BE(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32BE(out, static_cast<uint32_t>(crc));
}
}  // namespace

namespace {
// The colours of a picture in the order they first appear, when there are
// at most 256 of them; empty otherwise.
std::vector<Rgb> Palette(const Image& img, std::vector<uint8_t>& indices) {
  std::vector<Rgb> palette;
  std::unordered_map<uint32_t, uint8_t> index;
  indices.clear();
  indices.reserve(img.Pixels().size());
  for (const Rgb& c : img.Pixels()) {
    const uint32_t key = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    auto it = index.find(key);
    if (it == index.end()) {
      if (palette.size() == 256) return {};
      it = index.emplace(key, static_cast<uint8_t>(palette.size())).first;
      palette.push_back(c);
    }
    indices.push_back(it->second);
  }
  return palette;
}
}  // namespace

namespace {
// The rows of an 8-bit picture, bottom up, in BMP's run-length form (what
// SDL_LoadBMP reads as BI_RLE8): a run of one colour is two bytes, a stretch
// of differing pixels is copied as it is.
std::vector<uint8_t> Rle8(const std::vector<uint8_t>& indices, int w, int h) {
  std::vector<uint8_t> out;
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* row = indices.data() + static_cast<size_t>(y) * w;
    int x = 0;
    while (x < w) {
      int run = 1;
      while (x + run < w && run < 255 && row[x + run] == row[x]) ++run;
      if (run >= 2) {
        out.push_back(static_cast<uint8_t>(run));
        out.push_back(row[x]);
        x += run;
        continue;
      }
      // Differing pixels up to the next run of three or more.
      int n = 0;
      while (x + n < w && n < 255 && !(x + n + 2 < w && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2])) ++n;
      if (n < 3) {
        for (int i = 0; i < std::max(n, 1); ++i) {
          out.push_back(1);
          out.push_back(row[x + i]);
        }
        x += std::max(n, 1);
        continue;
      }
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(n));
      out.insert(out.end(), row + x, row + x + n);
      if (n % 2) out.push_back(0);  // each stretch ends on a 16-bit boundary
      x += n;
    }
    out.push_back(0);  // end of the row
    out.push_back(0);
  }
  out.push_back(0);  // end of the picture
  out.push_back(1);
  return out;
}
}  // namespace

std::vector<uint8_t> EncodeBmp(const Image& img) {
  // Drawn from a small palette, nearly every picture fits 8 bits a pixel
  // with its colours listed: a third of the size on disk, read as fast.
  // Where runs of one colour make it smaller still (the large screens and
  // cave floors), the pixels are stored run-length coded.
  std::vector<uint8_t> indices;
  const std::vector<Rgb> palette = Palette(img, indices);
  if (!palette.empty()) {
    const std::vector<uint8_t> rle = Rle8(indices, img.Width(), img.Height());
    const uint32_t plainBytes = ((img.Width() + 3) & ~3u) * img.Height();
    if (rle.size() < plainBytes) {
      const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette.size());
      std::vector<uint8_t> v;
      v.reserve(offset + rle.size());
      v.push_back('B');
      v.push_back('M');
      Put32(v, offset + static_cast<uint32_t>(rle.size()));
      Put32(v, 0);
      Put32(v, offset);
      Put32(v, 40);
      Put32(v, img.Width());
      Put32(v, img.Height());
      Put16(v, 1);
      Put16(v, 8);
      Put32(v, 1);  // BI_RLE8
      Put32(v, static_cast<uint32_t>(rle.size()));
      Put32(v, 2835);
      Put32(v, 2835);
      Put32(v, static_cast<uint32_t>(palette.size()));
      Put32(v, 0);
      for (const Rgb& c : palette) {
        v.push_back(c.b);
        v.push_back(c.g);
        v.push_back(c.r);
        v.push_back(0);
      }
      v.insert(v.end(), rle.begin(), rle.end());
      return v;
    }
  }
  const bool indexed = !palette.empty();
  const uint32_t bytesPerPixel = indexed ? 1 : 3;
  const uint32_t rowBytes = (img.Width() * bytesPerPixel + 3) & ~3u;
  const uint32_t dataSize = rowBytes * img.Height();
  const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette.size());
  std::vector<uint8_t> v;
  v.reserve(offset + dataSize);
  v.push_back('B');
  v.push_back('M');
  Put32(v, offset + dataSize);
  Put32(v, 0);
  Put32(v, offset);
  Put32(v, 40);
  Put32(v, img.Width());
  Put32(v, img.Height());
  Put16(v, 1);
  Put16(v, indexed ? 8 : 24);
  Put32(v, 0);
  Put32(v, dataSize);
  Put32(v, 2835);
  Put32(v, 2835);
  Put32(v, static_cast<uint32_t>(palette.size()));  // colours used
  Put32(v, 0);
  for (const Rgb& c : palette) {
    v.push_back(c.b);
    v.push_back(c.g);
    v.push_back(c.r);
    v.push_back(0);
  }
  for (int y = img.Height() - 1; y >= 0; --y) {
    uint32_t n = 0;
    for (int x = 0; x < img.Width(); ++x, n += bytesPerPixel) {
      if (indexed) {
        v.push_back(indices[static_cast<size_t>(y) * img.Width() + x]);
        continue;
      }
      Rgb c = img.Get(x, y);
      v.push_back(c.b);
      v.push_back(c.g);
      v.push_back(c.r);
    }
    for (; n < rowBytes; ++n) v.push_back(0);
  }
  return v;
}

namespace {
// A PNG of 8-bit samples, `channels` to a pixel (3: RGB, 4: RGBA), rows top down.
std::vector<uint8_t> PngOfSamples(int width, int height, int channels, const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> raw;
  const size_t rowBytes = static_cast<size_t>(width) * channels;
  raw.reserve(static_cast<size_t>(height) * (rowBytes + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), samples.begin() + y * rowBytes, samples.begin() + (y + 1) * rowBytes);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32BE(ihdr, width);
  Put32BE(ihdr, height);
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
  PngChunk(out, "IHDR", ihdr);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", {});
  return out;
}
}  // namespace

std::vector<uint8_t> EncodePng(const Image& img) {
  std::vector<uint8_t> samples;
  samples.reserve(img.Pixels().size() * 3);
  for (const Rgb& c : img.Pixels()) samples.insert(samples.end(), {c.r, c.g, c.b});
  return PngOfSamples(img.Width(), img.Height(), 3, samples);
}

std::vector<uint8_t> EncodePngWithAlpha(const Image& img, int factor, Rgb clear) {
  const int w = img.Width() / factor, h = img.Height() / factor;
  std::vector<uint8_t> samples;
  samples.reserve(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each pixel is the average of the factor-by-factor block it covers; the
      // clear colour counts as nothing, so edges fade instead of stepping.
      int r = 0, g = 0, b = 0, opaque = 0;
      for (int v = 0; v < factor; ++v)
        for (int u = 0; u < factor; ++u) {
          const Rgb c = img.Get(x * factor + u, y * factor + v);
          if (c == clear) continue;
          r += c.r, g += c.g, b += c.b, ++opaque;
        }
      if (opaque == 0) {
        samples.insert(samples.end(), {0, 0, 0, 0});
        continue;
      }
      samples.insert(samples.end(), {static_cast<uint8_t>((r + opaque / 2) / opaque),
                                     static_cast<uint8_t>((g + opaque / 2) / opaque),
                                     static_cast<uint8_t>((b + opaque / 2) / opaque),
                                     static_cast<uint8_t>((255 * opaque + factor * factor / 2) / (factor * factor))});
    }
  return PngOfSamples(w, h, 4, samples);
}

AssetWriter::AssetWriter(std::string root) : root_(std::move(root)) {}

void AssetWriter::File(const std::string& name, const std::vector<uint8_t>& bytes) {
  namespace fs = std::filesystem;
  fs::path path = fs::path(root_) / name;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
    ++failures_;
  }
  if (f) std::fclose(f);
}

void AssetWriter::Picture(const std::string& name, const Image& img, bool onSheet) {
  File(name, EncodeBmp(img));
  if (onSheet && img.Width() <= 64 && img.Height() <= 64) sheet_.push_back({name, img});
}

void AssetWriter::WriteContactSheet(const std::string& name, int scale) {
  // Every small picture enlarged, sixteen to a row, on a neutral grey with a
  // one-pixel gap, so that a person can review the art at a glance.
  const int cell = 32 * scale + 4;
  const int perRow = 16;
  const int rows = static_cast<int>((sheet_.size() + perRow - 1) / perRow);
  Image sheet(perRow * cell, std::max(1, rows) * cell, Rgb{90, 90, 100});
  for (size_t i = 0; i < sheet_.size(); ++i) {
    const Image big = sheet_[i].img.Scaled(scale);
    const int x = static_cast<int>(i % perRow) * cell + 2;
    const int y = static_cast<int>(i / perRow) * cell + 2;
    sheet.Paste(big, x, y);
  }
  File(name, EncodePng(sheet));
}

}  // namespace assetgen
