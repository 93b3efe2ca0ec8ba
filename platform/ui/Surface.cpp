// Off-screen pictures with an optional transparent colour, loaded from BMP files, and their copies.
#include "platform/ui/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

#include "files/FileHeaders.h"
#include "files/FileRead.h"

namespace plat {

namespace {
// Every blank, widened or converted picture is made in this 32-bit form.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_XRGB8888;

// Null when SDL cannot make it; the surface then stays empty.
SDL_Surface* Blank(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat); }
}  // namespace

void Surface::Free::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

Surface::Surface(int w, int h, Color fill) : s_(Blank(w, h)) {
  if (s_) Fill(fill);
}

// A null pointer gives an empty surface; the result never has a colour key set.
Surface Surface::Adopt(SDL_Surface* s) {
  Surface out;
  out.s_.reset(s);
  return out;
}

namespace {
// An 8-bit picture whose pixels all name one of its colours: a run-length
// picture may hold an index past the end of its palette, which no copy
// should look up, so such a pixel takes the first colour.
void KeepIndicesInPalette(SDL_Surface* s) {
  const int colours = s->format->palette ? s->format->palette->ncolors : 0;
  // With 256 colours every 8-bit index is valid.
  if (colours >= 256) return;
  // The highest valid index: with 16 colours, 15, so an index of 200 becomes 0. With no palette,
  // only index 0 stays.
  const Uint8 last = static_cast<Uint8>(std::max(colours, 1) - 1);
  for (int y = 0; y < s->h; ++y) {
    Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x] > last) row[x] = 0;
  }
}

// Reads the picture through the bounded reading rule and checks its header
// before SDL's loader allocates what the header claims. An 8-bit picture
// stays as it is when asRead is set; every other is widened to 32 bits.
Surface LoadBmpCapped(const std::string& path, int maxW, int maxH, bool asRead, std::string* error) {
  // The read stops at the largest file a BMP of maxW by maxH could need, so an oversized file is
  // refused before it is held in memory.
  files::FileBytes file =
      files::ReadFileBounded(path, files::MaxBmpFileBytes(maxW, maxH), files::FileKindName(files::FileKind::Picture));
  if (!file.Ok()) {
    if (error)
      *error = file.status == files::FileStatus::Missing ? "the file is missing or cannot be opened" : file.why;
    return {};
  }
  std::string why;
  if (!files::CheckBmpHeader(file.bytes.data(), file.bytes.size(), maxW, maxH, &why)) {
    if (error) *error = "not a readable BMP picture: " + why;
    return {};
  }
  // The bytes are read once and parsed from memory; the 1 makes SDL_LoadBMP_RW free rw.
  SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  SDL_Surface* raw = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (!raw) {
    if (error) *error = std::string("not a readable BMP picture: ") + SDL_GetError();
    return {};
  }
  // Kept in 8 bits only when its pixels can be written directly, as KeepIndicesInPalette does;
  // anything else is widened.
  if (asRead && raw->format->format == SDL_PIXELFORMAT_INDEX8 && !SDL_MUSTLOCK(raw)) {
    KeepIndicesInPalette(raw);
    return Surface::Adopt(raw);
  }
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, kFormat, 0);
  SDL_FreeSurface(raw);
  if (!conv && error) *error = SDL_GetError();
  return Surface::Adopt(conv);
}

// The largest side a picture shown at shownAt may have: shownAt times the allowed enlargement,
// bounded to 1 through kMaxPictureSide. The product is taken in long long so that it cannot
// overflow int.
int Cap(int shownAt) {
  const long long cap = static_cast<long long>(shownAt) * files::kMaxPictureEnlargement;
  return static_cast<int>(std::clamp<long long>(cap, 1, files::kMaxPictureSide));
}


Surface LoadScaled(const std::string& path, int w, int h, bool asRead, std::string* error) {
  Surface pic = LoadBmpCapped(path, Cap(w), Cap(h), asRead, error);
  // A picture already w by h comes back exactly as loaded, paletted included.
  if (pic.Empty() || (pic.Width() == w && pic.Height() == h)) return pic;
  // SDL's scaled copy is made from the 32-bit form.
  if (pic.Paletted()) pic = pic.Widened();
  Surface scaled(w, h);
  if (pic.Empty() || scaled.Empty() || SDL_BlitScaled(pic.Raw(), nullptr, scaled.Raw(), nullptr) != 0) {
    if (error) *error = SDL_GetError();
    return {};
  }
  return scaled;
}
}  // namespace

Surface Surface::LoadBmp(const std::string& path, std::string* error) {
  return LoadBmpCapped(path, files::kMaxPictureSide, files::kMaxPictureSide, false, error);
}

Surface Surface::LoadBmp(const std::string& path, int w, int h, std::string* error) {
  return LoadScaled(path, w, h, false, error);
}

Surface Surface::LoadBmpAsRead(const std::string& path, std::string* error) {
  return LoadBmpCapped(path, files::kMaxPictureSide, files::kMaxPictureSide, true, error);
}

Surface Surface::LoadBmpAsRead(const std::string& path, int w, int h, std::string* error) {
  return LoadScaled(path, w, h, true, error);
}

// One byte per pixel means palette indices.
bool Surface::Paletted() const { return s_ && s_->format->BytesPerPixel == 1; }

int Surface::Width() const { return s_ ? s_->w : 0; }
int Surface::Height() const { return s_ ? s_->h : 0; }

void Surface::SetColorKey(Color key) {
  if (!s_) return;
  if (Paletted()) {
    Surface wide = Widened();
    if (wide.Empty()) return;
    // The 32-bit copy replaces the 8-bit pixels, so a key colour missing from the palette is not
    // swapped for the nearest entry.
    s_ = std::move(wide.s_);
  }
  SDL_SetColorKey(s_.get(), SDL_TRUE, SDL_MapRGB(s_->format, key.r, key.g, key.b));
  // Run-length encoding lets SDL skip the transparent runs when copying.
  SDL_SetSurfaceRLE(s_.get(), 1);
  keyed_ = true;
}

Rect Surface::InkBounds() const {
  if (!s_) return Rect{};
  const Rect whole{0, 0, s_->w, s_->h};
  if (!keyed_) return whole;
  SDL_Surface* s = s_.get();
  Uint32 key = 0;
  // Only 32-bit pixels are scanned; any other form, or a key SDL will not report, counts as all
  // ink.
  if (s->format->BytesPerPixel != 4 || SDL_GetColorKey(s, &key) != 0) return whole;
  const bool lock = SDL_MUSTLOCK(s);
  if (lock && SDL_LockSurface(s) != 0) return whole;
  // Only the colour bits are compared, so the unused fourth byte cannot make a pixel count as ink.
  const Uint32 rgb = s->format->Rmask | s->format->Gmask | s->format->Bmask;
  // The bounds start inverted; x1 still below 0 afterwards means no ink was found. A single ink
  // pixel at (3, 5) gives {3, 5, 1, 1}.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & rgb) != (key & rgb)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  if (lock) SDL_UnlockSurface(s);
  if (x1 < 0) return Rect{};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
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
  // SDL clips the fill to the surface's clip rectangle.
  SDL_FillRect(s_.get(), &sr, SDL_MapRGB(s_->format, c.r, c.g, c.b));
}

bool Surface::Blit(const Surface& src, const Rect& srcRect, int dx, int dy, bool keyed) {
  if (!s_ || !src.s_) return false;
  SDL_Rect from{srcRect.x, srcRect.y, srcRect.w, srcRect.h};
  SDL_Rect to{dx, dy, srcRect.w, srcRect.h};
  // The key is switched off just for this copy, then set again with the value read back; each SDL
  // call's result but the copy's is ignored.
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

bool Surface::Put(const Surface& src, int dx, int dy) {
  if (!s_ || !src.s_) return false;
  // With no source rectangle SDL copies the whole of src; its key applies whenever one is set.
  SDL_Rect to{dx, dy, 0, 0};
  return SDL_BlitSurface(src.s_.get(), nullptr, s_.get(), &to) == 0;
}

bool Surface::Blit(const Surface& src, int dx, int dy, bool keyed) {
  return Blit(src, Rect{0, 0, src.Width(), src.Height()}, dx, dy, keyed);
}

bool Surface::BlitStretched(const Surface& src, const Rect& dst) {
  if (!s_ || !src.s_) return false;
  SDL_Rect to{dst.x, dst.y, dst.w, dst.h};
  // The same size needs no stretching, only a plain copy.
  if (src.Width() == dst.w && src.Height() == dst.h) return SDL_BlitSurface(src.s_.get(), nullptr, s_.get(), &to) == 0;
  // A whole-number enlargement (every picture on a scaled window) is done
  // here: square pixels, the colour key kept, and no slow general path.
  const int k = src.Width() > 0 ? dst.w / src.Width() : 0;
  if (k > 1 && dst.w == src.Width() * k && dst.h == src.Height() * k)
    return BlitScaled(src, Rect{0, 0, src.Width(), src.Height()}, dst.x, dst.y, k, true);
  // Any other size: SDL's stretch, from the 32-bit form it has always had,
  // so that the pixels it picks are the same.
  if (src.Paletted() && !Paletted()) {
    const Surface wide = src.Widened();
    return !wide.Empty() && SDL_BlitScaled(wide.s_.get(), nullptr, s_.get(), &to) == 0;
  }
  return SDL_BlitScaled(src.s_.get(), nullptr, s_.get(), &to) == 0;
}

bool Surface::BlitScaled(const Surface& src, const Rect& srcRect, int dx, int dy, int k, bool keyed) {
  if (!s_ || !src.s_ || k < 1) return false;
  // At k = 1 this is a plain copy, with the key as asked.
  if (k == 1) return Blit(src, srcRect, dx, dy, keyed);
  SDL_Surface* from = src.s_.get();
  SDL_Surface* to = s_.get();
  // An 8-bit picture is looked up through its palette a row at a time, then
  // enlarged as a 32-bit one would be.
  const bool paletted = from->format->format == SDL_PIXELFORMAT_INDEX8 && from->format->palette &&
                        to->format->format == kFormat;
  // Any other pair of forms falls back to SDL's stretch, which may not keep square pixels.
  if (!paletted && (from->format->BytesPerPixel != 4 || from->format->format != to->format->format)) {
    SDL_Rect sr{srcRect.x, srcRect.y, srcRect.w, srcRect.h};
    SDL_Rect dr{dx, dy, srcRect.w * k, srcRect.h * k};
    return SDL_BlitScaled(from, &sr, to, &dr) == 0;
  }
  // The part of the destination that is both inside the clip and covered.
  SDL_Rect clip;
  SDL_GetClipRect(to, &clip);
  // The source rectangle is cut to the picture and the destination to the clip. With srcRect.x =
  // -2, dx = 0 and k = 3, sx0 = 0, so x0 is at least 6.
  const int sx0 = std::max(srcRect.x, 0), sy0 = std::max(srcRect.y, 0);
  const int sx1 = std::min(srcRect.x + srcRect.w, from->w), sy1 = std::min(srcRect.y + srcRect.h, from->h);
  const int x0 = std::max(clip.x, dx + (sx0 - srcRect.x) * k);
  const int y0 = std::max(clip.y, dy + (sy0 - srcRect.y) * k);
  const int x1 = std::min(clip.x + clip.w, dx + (sx1 - srcRect.x) * k);
  const int y1 = std::min(clip.y + clip.h, dy + (sy1 - srcRect.y) * k);
  // An empty overlap copies nothing and still counts as success.
  if (x0 >= x1 || y0 >= y1) return true;
  Uint32 key = 0;
  // A paletted source never has a key, since SetColorKey widens first.
  const bool useKey = !paletted && keyed && src.keyed_ && SDL_GetColorKey(from, &key) == 0;
  // Each palette entry is mapped to the destination's form once per call, not once per pixel.
  std::array<Uint32, 256> colours{};
  std::vector<Uint32> wide;
  if (paletted) {
    const SDL_Palette* pal = from->format->palette;
    for (int i = 0; i < std::min(pal->ncolors, 256); ++i)
      colours[static_cast<size_t>(i)] = SDL_MapRGB(to->format, pal->colors[i].r, pal->colors[i].g, pal->colors[i].b);
    wide.resize(static_cast<size_t>(sx1 - sx0));
  }
  const bool lockFrom = SDL_MUSTLOCK(from), lockTo = SDL_MUSTLOCK(to);
  // A failed lock of the destination also unlocks the source before giving up.
  if (lockFrom && SDL_LockSurface(from) != 0) return false;
  if (lockTo && SDL_LockSurface(to) != 0) {
    if (lockFrom) SDL_UnlockSurface(from);
    return false;
  }
  // Where x0 falls within its source pixel's run: with dx = 10, k = 3 and x0 = 14, firstSx =
  // srcRect.x + 1 and firstRun = 2, because x = 14 and 15 are that pixel's remaining copies.
  const int firstSx = srcRect.x + (x0 - dx) / k;
  const int firstRun = k - (x0 - dx) % k;  // copies left of the first source pixel
  const Uint8* previous = nullptr;
  int previousSy = -1;
  for (int y = y0; y < y1; ++y) {
    const int sy = srcRect.y + (y - dy) / k;
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + y * to->pitch) + x0;
    // A row from the same source row as the last is copied from the output just written. With a
    // key that would copy the destination showing through, so keyed rows are always built anew.
    if (sy == previousSy && !useKey) {
      SDL_memcpy(out, previous, static_cast<size_t>(x1 - x0) * 4);
      continue;
    }
    const Uint32* in = nullptr;
    if (paletted) {
      const Uint8* indices = static_cast<const Uint8*>(from->pixels) + sy * from->pitch + firstSx;
      // From firstSx to the source pixel under x1 - 1. With dx = 0, k = 3 and x0 = 0, x1 = 7 gives
      // n = 3.
      const int n = (x1 - 1 - dx) / k + srcRect.x - firstSx + 1;  // source pixels this row covers
      for (int i = 0; i < n; ++i) wide[static_cast<size_t>(i)] = colours[indices[i]];
      in = wide.data();
    } else {
      in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + sy * from->pitch) + firstSx;
    }
    if (!useKey) {
      // Every pixel k times over, a run at a time: no test per pixel.
      Uint32* const end = out + (x1 - x0);
      int run = firstRun;
      while (out < end) {
        const Uint32 p = *in++;
        const int n = static_cast<int>(std::min<std::ptrdiff_t>(run, end - out));
        for (int i = 0; i < n; ++i) out[i] = p;
        out += n;
        run = k;
      }
    } else {
      int run = firstRun;
      for (int x = x0; x < x1; ++x) {
        const Uint32 p = *in;
        // Compared on the low 24 bits, the colour in XRGB8888, so the unused byte is ignored.
        if ((p & 0x00FFFFFF) != (key & 0x00FFFFFF)) *out = p;
        ++out;
        // After k destination pixels (firstRun for the first) the next source pixel is taken.
        if (--run == 0) {
          run = k;
          ++in;
        }
      }
    }
    // Remembered so that the next rows from the same source row can be copied.
    previous = static_cast<const Uint8*>(to->pixels) + y * to->pitch + x0 * 4;
    previousSy = sy;
  }
  if (lockTo) SDL_UnlockSurface(to);
  if (lockFrom) SDL_UnlockSurface(from);
  return true;
}

void Surface::SetClip(const Rect& r) {
  if (!s_) return;
  SDL_Rect c{r.x, r.y, r.w, r.h};
  // SDL keeps the clip inside the surface.
  SDL_SetClipRect(s_.get(), &c);
}

void Surface::ClearClip() {
  if (s_) SDL_SetClipRect(s_.get(), nullptr);
}

Color Surface::Pixel(int x, int y) const {
  // A point outside the picture, or an empty surface, gives a default Color.
  if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return {};
  SDL_Surface* s = s_.get();
  const bool lock = SDL_MUSTLOCK(s);
  if (lock) SDL_LockSurface(s);
  const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  // Only BytesPerPixel bytes are read into the 32-bit value, then decoded through the surface's
  // own format.
  SDL_memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  if (lock) SDL_UnlockSurface(s);
  Color c;
  SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
  return c;
}

// Goes through FillRect, so the clip rectangle applies.
void Surface::SetPixel(int x, int y, Color c) { FillRect(Rect{x, y, 1, 1}, c); }

bool Surface::SaveBmp(const std::string& path) const { return s_ && SDL_SaveBMP(s_.get(), path.c_str()) == 0; }

Surface Surface::Widened() const {
  if (!s_) return {};
  // A picture already 32 bits wide is simply copied, keeping its key state.
  if (!Paletted()) return Copy();
  return Adopt(SDL_ConvertSurfaceFormat(s_.get(), kFormat, 0));
}

Surface Surface::Copy() const {
  if (!s_) return {};
  Surface out = Adopt(SDL_DuplicateSurface(s_.get()));
  // The key state is carried over with the pixels.
  out.keyed_ = keyed_;
  return out;
}

}  // namespace plat
