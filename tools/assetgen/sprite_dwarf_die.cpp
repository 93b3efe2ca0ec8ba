// Tamrek's death in sixteen frames of 80 ms: he jumps with fright, his knees
// give way, he topples over, his helmet rolls off, stars circle
// his head, then he greys and crumbles while his spirit floats up and fades.
#include <string>

#include "tools/assetgen/sprite_dwarf.h"
#include "tools/assetgen/sprite_sets.h"

namespace assetgen {
namespace {
using art::Canvas;

const art::Inks& SpiritInks() {
  static const art::Inks inks = [] {
    art::Inks k;
    k.Mat('c', 16, 17, 18).Fix('*', 20, 'c').Mat('w', 18, 20, 21).Fix('e', 15, 'w');
    return k;
  }();
  return inks;
}

Image Render(const Canvas& c) { return c.Render(dwarf::Inks(), kKeyBlack, kNearBlack); }

// Two little stars going round above his head, which lies to the right.
void Stars(Image& img, int step) {
  static const int kOrbit[8][2] = {{0, -3}, {3, -2}, {4, 0}, {3, 2}, {0, 3}, {-3, 2}, {-4, 0}, {-3, -2}};
  const int cx = 25, cy = 7;
  for (int s = 0; s < 2; ++s) {
    const auto& p = kOrbit[(step + s * 4) % 8];
    art::Twinkle(img, cx + p[0], cy + p[1] / 2, 2, Pal(8), Pal(5));
  }
}

void Spirit(Image& img, int y, int wave, int fade) {
  Image ghost = dwarf::Spirit(20, y, wave).Render(SpiritInks(), kKeyBlack, Pal(15));
  if (fade > 0) art::Dissolve(ghost, kKeyBlack, fade);
  img.Paste(ghost, 0, 0, &kKeyBlack);
}

}  // namespace

PictureList DwarfDieSprites() {
  std::vector<Image> f;
  // A white flash at the blow, then the jump of fright.
  Image hit = Render(dwarf::Startled(1));
  art::Tint(hit, kKeyBlack, {22, 20, 20, 21});
  f.push_back(hit);
  f.push_back(Render(dwarf::Startled(3)));
  f.push_back(Render(dwarf::Startled(1)));
  // The knees give way.
  f.push_back(Render(dwarf::Buckled(2)));
  f.push_back(Render(dwarf::Buckled(4)));
  // Over he goes, bouncing once.
  f.push_back(Render(dwarf::Toppled(30)));
  f.push_back(Render(dwarf::Toppled(60)));
  f.push_back(Render(dwarf::Toppled(90).Shifted(0, -2)));
  f.push_back(Render(dwarf::Toppled(90)));
  // Stars.
  for (int step = 0; step < 2; ++step) {
    Image img = Render(dwarf::Toppled(90));
    Stars(img, 2 + step * 3);
    f.push_back(img);
  }
  // He greys and crumbles; his spirit rises and fades.
  static const int kCrumble[5] = {0, 5, 9, 13, 16};
  static const int kRise[5] = {14, 10, 7, 4, 1};
  static const int kFade[5] = {0, 0, 0, 6, 11};
  for (int i = 0; i < 5; ++i) {
    Image img = Render(dwarf::Toppled(90));
    art::Tint(img, kKeyBlack, {1, 15, 24, 23, 22});
    art::Dissolve(img, kKeyBlack, kCrumble[i]);
    Spirit(img, kRise[i], i, kFade[i]);
    f.push_back(img);
  }
  PictureList list;
  for (size_t i = 0; i < f.size(); ++i) list.push_back({"dwarf_die_" + std::to_string(i + 1) + ".bmp", f[i]});
  return list;
}

}  // namespace assetgen
