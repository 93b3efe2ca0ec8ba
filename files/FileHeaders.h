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

// The most tracks a MIDI tune may have: as many as the synthesiser plays.
inline constexpr int kMaxTuneTracks = 128;
// Music loops without end; a tune shorter than this would be started again
// and again without rest.
inline constexpr int kMinTuneMilliseconds = 100;

// Whether bytes are a standard MIDI file (format 0 or 1, time in ticks a
// beat) that a synthesiser reads to its end without a fault: its tracks follow
// its header with no chunk of another kind between them, each lies within the
// file, every event of every track is whole, each track ends with its
// end-of-track event, and the tune lasts at least kMinTuneMilliseconds.
// A synthesiser that meets a damaged tune complains at every pass of its
// loop, and loops at once.
bool CheckMidiFile(const void* bytes, std::size_t size, std::string* why);

// Whether bytes are meant as a MIDI tune (a synthesiser would take them), so
// that they must pass CheckMidiFile before one sees them.
bool LooksLikeMidi(const void* bytes, std::size_t size);

}  // namespace files
