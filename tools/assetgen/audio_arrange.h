// Helpers for writing tunes: repeats, bars of rest, and accompaniment figures
// (bass lines, chords, arpeggios) spelled out from chord symbols, so that the
// note data of a tune holds the melody and the harmony, not every chord tone.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/audio_midi.h"

namespace assetgen::audio {

std::string Repeat(const std::string& text, int times);

// `bars` bars of rest, each closed by a bar line; barRest is "r1" in 4/4,
// "r2." in 3/4.
std::string RestBars(int bars, const std::string& barRest = "r1");

// Where accompaniment sits: the bass notes from bassLow up to an octave above
// it, the chord notes from padLow up to an octave above it (MIDI numbers).
struct Register {
  int bassLow = 38;  // D2
  int padLow = 55;   // G3
};

// chords: one symbol per bar, separated by spaces; commas split a bar into
// equal parts ("Gm,A" is half a bar of each). Symbols: root A..G, then # or b,
// then nothing (major), m, 7, m7, dim or sus4.
// figures[n] is the voice text for a chord lasting 1/n of a bar, in which
// these letters stand for notes of the chord:
//   R root, T third, F fifth, S seventh (the octave when there is none),
//   O the root an octave up  -- all in the bass register;
//   C the whole chord, X Y Z its lowest, middle and highest note -- in the
//   chord register.
// Every other character is copied as it is. Each bar ends with a bar line.
std::string Accompany(const std::string& chords, const std::map<int, std::string>& figures,
                      Register reg = {});

// The absolute voice text of a MIDI note, e.g. 62 -> "o4d=".
std::string NoteText(int midi);

}  // namespace assetgen::audio
