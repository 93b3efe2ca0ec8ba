// Pixel-template drawing for the play field's figures and items.
//
// A figure is drawn as letters on a Canvas: each letter names a surface (a
// material with a dark, a base and a light tone, or a fixed colour). Limbs and
// heads are small templates placed at offsets per animation frame; the light
// is applied afterwards, from the top left, so that a swinging arm or a body
// lying on the ground is lit the same way as a standing one.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/assetgen/image.h"

namespace assetgen::art {

using Tpl = std::vector<std::string>;  // rows of letters; '.' and ' ' are empty

// A front or back view drawn as left halves: each row is completed by its
// mirror image, so the figure is symmetric to the pixel.
Tpl Sym(const Tpl& halves);

// What each template letter stands for.
class Inks {
 public:
  // A lit surface: edges facing the light get `light`, edges facing away `dark`.
  Inks& Mat(char c, int dark, int base, int light);
  // One colour, no light; `group` is the surface it belongs to for the light of
  // its neighbours (an eye does not make the skin around it an edge).
  Inks& Fix(char c, int pal, char group = 0);
  // A fixed colour given as RGB (for the few that are not palette entries).
  Inks& FixRgb(char c, Rgb rgb, char group = 0);

  struct Ink {
    bool used = false, lit = false;
    Rgb dark, base, light;
    char group = 0;
  };
  const Ink& operator[](char c) const { return ink_[static_cast<unsigned char>(c) & 127]; }

 private:
  std::array<Ink, 128> ink_{};
};

class Canvas {
 public:
  explicit Canvas(int w = 32, int h = 32);
  int Width() const { return w_; }
  int Height() const { return h_; }
  char At(int x, int y) const;
  void Set(int x, int y, char c);

  // Places a template with its top-left corner at (x, y); mirror flips it left
  // to right. shear moves the bottom row that many pixels sideways, the rows
  // between in proportion (a leg or arm swinging from a fixed hip or shoulder).
  void Draw(const Tpl& t, int x, int y, bool mirror = false, int shear = 0);
  // The same, with a ring of `ring` around the template where it covers
  // what was drawn before: a limb in front of the body stays readable.
  void DrawRinged(const Tpl& t, int x, int y, char ring, bool mirror = false, int shear = 0);

  Canvas Mirrored() const;
  Canvas Rotated(int quarterTurnsClockwise) const;
  Canvas Shifted(int dx, int dy) const;
  // Turned clockwise about the centre, nearest pixel (a figure toppling).
  Canvas Turned(double degrees) const;
  // Moved so that the lowest filled row is `ground` and the figure is
  // centred left to right.
  Canvas Settled(int ground) const;
  void Overlay(const Canvas& top);  // filled letters of top replace ours

  // Colours the letters, lights them and rings the figure with `outline`.
  Image Render(const Inks& inks, Rgb key, Rgb outline) const;

 private:
  int w_, h_;
  std::vector<char> px_;
};

// Removes pixels in an ordered-dither pattern: amount 0 keeps all, 16 none.
void Dissolve(Image& img, Rgb key, int amount);
// Maps every non-key pixel to a ramp by its brightness (a figure turning
// into a ghost or a shadow); ramp is darkest first.
void Tint(Image& img, Rgb key, const std::vector<int>& ramp);
// Draws a small four-pointed twinkle centred at (x, y).
void Twinkle(Image& img, int x, int y, int size, Rgb core, Rgb ray);

}  // namespace assetgen::art
