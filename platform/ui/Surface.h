// An off-screen picture with an optional transparent colour, and rectangle
// copies with and without it. Owns its SDL surface.
#pragma once
#include <memory>
#include <string>

#include "platform/Basics.h"

struct SDL_Surface;

namespace plat {

class Surface {
 public:
  Surface() = default;
  Surface(int w, int h, Color fill = {});
  // Loads a BMP and scales it to w by h (nearest neighbour) when its size
  // differs. On failure returns an empty surface and sets *error.
  static Surface LoadBmp(const std::string& path, int w, int h, std::string* error);
  // Loads a BMP at its own size.
  static Surface LoadBmp(const std::string& path, std::string* error);
  // The same, but an 8-bit picture stays in its 8 bits (a quarter of the
  // memory, and no time spent widening it): every copy out of it gives the
  // pixels the 32-bit form would. A picture of another size than w by h is
  // widened as it is scaled.
  static Surface LoadBmpAsRead(const std::string& path, std::string* error);
  static Surface LoadBmpAsRead(const std::string& path, int w, int h, std::string* error);

  bool Empty() const { return !s_; }
  // Whether the pixels are palette indices (a picture loaded as read).
  bool Paletted() const;
  int Width() const;
  int Height() const;

  // A paletted picture is widened to 32 bits first: its transparent colour
  // is then a colour, never the nearest palette entry.
  void SetColorKey(Color key);
  void ClearColorKey();
  bool HasColorKey() const { return keyed_; }
  // The smallest rectangle holding every pixel that is not the transparent
  // colour: the whole picture when it has none, w 0 when all of it is.
  Rect InkBounds() const;

  void Fill(Color c);
  void FillRect(const Rect& r, Color c);
  // Copies src's rectangle to (dx, dy); keyed leaves out the source's
  // transparent colour. Returns false when the copy failed.
  bool Blit(const Surface& src, const Rect& srcRect, int dx, int dy, bool keyed);
  bool Blit(const Surface& src, int dx, int dy, bool keyed = true);
  // The whole of src at (dx, dy), with its transparent colour if it has one:
  // the copy a frame makes hundreds of times, with nothing around it.
  bool Put(const Surface& src, int dx, int dy);
  // Stretches the whole of src onto dst (nearest neighbour), keyed if src has a key.
  bool BlitStretched(const Surface& src, const Rect& dst);
  // Copies src's rectangle to (dx, dy) with every pixel made a k by k square.
  bool BlitScaled(const Surface& src, const Rect& srcRect, int dx, int dy, int k, bool keyed);

  // Limits every later drawing into this surface to r (until ClearClip).
  void SetClip(const Rect& r);
  void ClearClip();

  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  bool SaveBmp(const std::string& path) const;
  Surface Copy() const;
  // A copy in 32 bits, whatever the form of this one.
  Surface Widened() const;

  SDL_Surface* Raw() const { return s_.get(); }
  static Surface Adopt(SDL_Surface* s);  // takes ownership

 private:
  struct Free {
    void operator()(SDL_Surface* s) const;
  };
  std::unique_ptr<SDL_Surface, Free> s_;
  bool keyed_ = false;
};

}  // namespace plat
