// Tunes are written as note text, one voice per string, in a small music
// macro language, and turned into General MIDI files (SMF type 1).
//
// Voice text:
//   c d e f g a b   a note; then + or # (sharp), - (flat), = (natural, against
//                   the key), a length (1 whole, 2, 4, 8, 16, 32; 3, 6, 12, 24
//                   for triplets) and dots; no length means the default.
//   r               a rest, with a length like a note
//   &               between two notes of the same pitch: tie them
//   {ceg}4          a chord: the notes sound together for the length after }
//                   (octave changes inside the braces end with them)
//   o4  < >         octave (o4 holds middle C), one octave down, up
//   l8              default length       v96   velocity (1..127)
//   q7              sound 7/8 of each note (q8 legato, q4 staccato)
//   k2  k-3         key signature: 2 sharps, 3 flats (applied to every note)
//   s-12            transpose by semitones
//   t120            tempo in quarter notes a minute, at this moment of the tune
//   @48             change instrument (General MIDI program, from 0)
//   x100            expression (controller 11), for swells
//   [ ... ]4        repeat four times (may nest)
//   |               bar line: checked, the voice must be exactly on a bar here
//   K S H O P C R B L M T U D X W Z A N G   drums (see kDrums in the .cpp)
// Every voice of a tune must end at the same moment, on a bar line, so the
// tune loops without a hitch.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::audio {

struct Part {
  std::string name;
  int channel = 0;  // 0..15; 9 is the drum channel
  int program = 0;  // General MIDI program, from 0
  int volume = 100;
  int pan = 64;
  int reverb = 40;
  std::string notes;
};

struct Song {
  std::string title;
  int beatsPerBar = 4;
  int beatUnit = 4;
  int tempo = 120;  // quarter notes a minute at the start
  // Optional tempo voice: only t, r, [ ] and | count; for tempo changes that
  // belong to no single instrument, such as an accelerando bar by bar.
  std::string conductor;
  // Scales every part's volume, to level the tunes against each other and
  // keep the loud ones from clipping in the synthesiser.
  double volumeScale = 1.0;
  std::vector<Part> parts;
};

struct SongFacts {
  double seconds = 0;  // one pass, before it loops
  int bars = 0;
};

// Throws std::runtime_error naming the tune, voice and place of a mistake.
std::vector<uint8_t> BuildMidi(const Song& song, SongFacts* facts = nullptr);

}  // namespace assetgen::audio
