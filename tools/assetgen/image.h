// Small image and file helpers shared by every part of the asset program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// DawnBringer's 32-colour palette: every picture of the game is drawn from it,
// so that figures, tiles and screens belong together.
extern const Rgb kPalette[32];
Rgb Pal(int index);

// The transparent colours of the game and the neighbours art uses instead.
inline constexpr Rgb kKeyBlack{0, 0, 0};
inline constexpr Rgb kKeyWhite{255, 255, 255};
inline constexpr Rgb kNearBlack{1, 1, 1};
inline constexpr Rgb kNearWhite{254, 254, 254};

class Image {
 public:
  Image() = default;
  Image(int w, int h, Rgb fill = {});
  int Width() const { return w_; }
  int Height() const { return h_; }
  Rgb Get(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  void Set(int x, int y, Rgb c);  // ignores points outside the image
  void Fill(Rgb c);
  void FillRect(int x, int y, int w, int h, Rgb c);
  // Copies src onto this image at (x, y); pixels equal to *key are skipped.
  void Paste(const Image& src, int x, int y, const Rgb* key = nullptr);
  Image Scaled(int factor) const;  // nearest neighbour
  const std::vector<Rgb>& Pixels() const { return px_; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<Rgb> px_;
};

// BMP, as SDL_LoadBMP reads it: 8 bits a pixel with a palette when the
// picture has at most 256 colours (run-length coded where that is smaller),
// 24 bits otherwise.
std::vector<uint8_t> EncodeBmp(const Image& img);
// PNG with stored (uncompressed) deflate blocks: no library needed.
std::vector<uint8_t> EncodePng(const Image& img);
// PNG with an alpha channel, the image shrunk by `factor`: every block of
// factor by factor pixels becomes one, as opaque as the share of its pixels
// that are not `clear`.
std::vector<uint8_t> EncodePngWithAlpha(const Image& img, int factor, Rgb clear);

// Where the asset program writes. Names are relative to the output folder,
// for example "gfx/ruby1.bmp" or "SOMU/gem.wav".
class AssetWriter {
 public:
  explicit AssetWriter(std::string root);
  void Picture(const std::string& name, const Image& img, bool onSheet = true);
  void File(const std::string& name, const std::vector<uint8_t>& bytes);
  void WriteContactSheet(const std::string& name, int scale);
  int Failures() const { return failures_; }

 private:
  std::string root_;
  int failures_ = 0;
  struct Entry {
    std::string name;
    Image img;
  };
  std::vector<Entry> sheet_;
};

}  // namespace assetgen
