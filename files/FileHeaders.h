// Checks of a picture's or a sound's header, made on the bytes read from the
// file before any decoder sees them: a header may claim any size, and a
// decoder allocates what the header claims. Plain C++, no SDL.
#pragma once
#include <cstddef>
#include <string>

namespace files {

// No picture the game uses is larger than its start-up picture (798 by 598);
// none may declare more than this a side.
inline constexpr int kMaxPictureSide = 2048;
// A picture scaled to a given size may declare at most this many times that
// size in each direction (a 32 by 32 sprite at most 256 by 256).
inline constexpr int kMaxPictureEnlargement = 8;
// The longest sound effect is under two seconds; an effect is decoded whole.
inline constexpr int kMaxEffectSeconds = 30;

// The largest BMP file a picture of at most maxWidth by maxHeight pixels can
// be: 32 bits a pixel, the largest header and palette, and room for the
// colour profile some editors add.
std::size_t MaxBmpFileBytes(int maxWidth, int maxHeight);

// Whether bytes start like a BMP that declares at most maxWidth by maxHeight
// pixels and, when its pixels are not compressed, holds them all. On refusal
// *why says what is wrong ("it declares 60000 by 60000 pixels; ...").
bool CheckBmpHeader(const void* bytes, std::size_t size, int maxWidth, int maxHeight, std::string* why);

// Whether bytes are a RIFF WAVE sound whose samples last at most maxSeconds.
bool CheckWavHeader(const void* bytes, std::size_t size, int maxSeconds, std::string* why);

}  // namespace files
