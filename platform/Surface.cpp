/*
 * Wraps an SDL surface, owned through a unique pointer whose deleter frees it, as a picture that
 * can be made blank, loaded from BMP (optionally scaled to a size), filled, drawn onto other
 * pictures, clipped, read and written pixel by pixel, saved and copied. An empty Surface (null
 * pointer) is accepted by every method, which then does nothing or returns false, zero or an empty
 * result. keyed_ records whether a colour key is on, so that Blit can draw a keyed source with its
 * key off.
 */
#include "Surface.h"

#include <SDL.h>

namespace plat {

namespace {
// Blank surfaces and loaded pictures both use this 32-bit format, so they blit onto each other
// without mixed formats.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_XRGB8888;

SDL_Surface* Blank(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat); }
}  // namespace

void Surface::Free::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

Surface::Surface(int w, int h, Color fill) : s_(Blank(w, h)) {
  if (s_) Fill(fill);
}

// Takes ownership of s; a null s gives an empty Surface with keyed_ false.
Surface Surface::Adopt(SDL_Surface* s) {
  Surface out;
  out.s_.reset(s);
  return out;
}

Surface Surface::LoadBmp(const std::string& path, std::string* error) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    if (error) *error = "the file is missing or cannot be opened";
    return {};
  }
  SDL_Surface* raw = SDL_LoadBMP_RW(file, 1);
  if (!raw) {
    if (error) *error = std::string("not a readable BMP picture: ") + SDL_GetError();
    return {};
  }
  // The unconverted picture is freed either way; a failed conversion adopts null and so returns an
  // empty Surface.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, kFormat, 0);
  SDL_FreeSurface(raw);
  if (!conv && error) *error = SDL_GetError();
  return Adopt(conv);
}

Surface Surface::LoadBmp(const std::string& path, int w, int h, std::string* error) {
  Surface pic = LoadBmp(path, error);
  // A failed load returns its empty result, with error already set; a picture already w by h comes
  // back unscaled.
  if (pic.Empty() || (pic.Width() == w && pic.Height() == h)) return pic;
  Surface scaled(w, h);
  if (scaled.Empty() || SDL_BlitScaled(pic.Raw(), nullptr, scaled.Raw(), nullptr) != 0) {
    if (error) *error = SDL_GetError();
    return {};
  }
  return scaled;
}

int Surface::Width() const { return s_ ? s_->w : 0; }
int Surface::Height() const { return s_ ? s_->h : 0; }

void Surface::SetColorKey(Color key) {
  if (!s_) return;
  SDL_SetColorKey(s_.get(), SDL_TRUE, SDL_MapRGB(s_->format, key.r, key.g, key.b));
  // Run-length encoding can make SDL_MUSTLOCK true for this surface, which is why Pixel locks
  // before reading.
  SDL_SetSurfaceRLE(s_.get(), 1);
  keyed_ = true;
}

void Surface::ClearColorKey() {
  if (!s_) return;
  SDL_SetColorKey(s_.get(), SDL_FALSE, 0);
  keyed_ = false;
}

void Surface::Fill(Color c) {
  if (s_) SDL_FillRect(s_.get(), nullptr, SDL_MapRGB(s_->format, c.r, c.g, c.b));
}

void Surface::FillRect(const Rect& r, Color c) {
  if (!s_) return;
  SDL_Rect sr{r.x, r.y, r.w, r.h};
  SDL_FillRect(s_.get(), &sr, SDL_MapRGB(s_->format, c.r, c.g, c.b));
}

bool Surface::Blit(const Surface& src, const Rect& srcRect, int dx, int dy, bool keyed) {
  if (!s_ || !src.s_) return false;
  SDL_Rect from{srcRect.x, srcRect.y, srcRect.w, srcRect.h};
  SDL_Rect to{dx, dy, srcRect.w, srcRect.h};
  // The key is switched off for this one blit, then switched back on.
  if (src.keyed_ && !keyed) {
    SDL_SetColorKey(src.s_.get(), SDL_FALSE, 0);
    const int rc = SDL_BlitSurface(src.s_.get(), &from, s_.get(), &to);
    Uint32 key = 0;
    SDL_GetColorKey(src.s_.get(), &key);
    SDL_SetColorKey(src.s_.get(), SDL_TRUE, key);
    return rc == 0;
  }
  return SDL_BlitSurface(src.s_.get(), &from, s_.get(), &to) == 0;
}

bool Surface::Blit(const Surface& src, int dx, int dy, bool keyed) {
  return Blit(src, Rect{0, 0, src.Width(), src.Height()}, dx, dy, keyed);
}

bool Surface::BlitStretched(const Surface& src, const Rect& dst) {
  if (!s_ || !src.s_) return false;
  SDL_Rect to{dst.x, dst.y, dst.w, dst.h};
  // At the same size a plain blit is used instead of a scaled one.
  if (src.Width() == dst.w && src.Height() == dst.h) return SDL_BlitSurface(src.s_.get(), nullptr, s_.get(), &to) == 0;
  return SDL_BlitScaled(src.s_.get(), nullptr, s_.get(), &to) == 0;
}

void Surface::SetClip(const Rect& r) {
  if (!s_) return;
  SDL_Rect c{r.x, r.y, r.w, r.h};
  SDL_SetClipRect(s_.get(), &c);
}

void Surface::ClearClip() {
  if (s_) SDL_SetClipRect(s_.get(), nullptr);
}

Color Surface::Pixel(int x, int y) const {
  // Outside the surface, or on an empty one, the result is a default Color.
  if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return {};
  SDL_Surface* s = s_.get();
  const bool lock = SDL_MUSTLOCK(s);
  if (lock) SDL_LockSurface(s);
  const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  // Only BytesPerPixel bytes are copied into value, so narrower formats read correctly.
  SDL_memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  if (lock) SDL_UnlockSurface(s);
  Color c;
  SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
  return c;
}

// Going through a 1 by 1 fill means the pixel obeys the clip rectangle.
void Surface::SetPixel(int x, int y, Color c) { FillRect(Rect{x, y, 1, 1}, c); }

bool Surface::SaveBmp(const std::string& path) const { return s_ && SDL_SaveBMP(s_.get(), path.c_str()) == 0; }

Surface Surface::Copy() const {
  if (!s_) return {};
  Surface out = Adopt(SDL_DuplicateSurface(s_.get()));
  // Adopt starts unkeyed, so the flag is copied across by hand.
  out.keyed_ = keyed_;
  return out;
}

}  // namespace plat
