// Canon in D (Johann Pachelbel), our own arrangement for the echoing caves.
// Over the eight-note ground, a flute plays the variations and two more
// voices repeat each of them two bars later, softer and from the other side,
// like the cave answering. The ground plays alone at the start of every
// pass, so the loop begins as the canon does.
#include "tools/assetgen/audio_arrange.h"
#include "tools/assetgen/audio_songs.h"

namespace assetgen::audio {
namespace {

// D major (two sharps). Every entry is two bars, over the ground
// D A B F# G D G A, one chord a beat.
constexpr const char* kGround = "o3 d4 o2 a4 b4 f4 | g4 d4 g4 a4 | ";
constexpr const char* kGroundChords = "D,A,Bm,F#m G,D,G,A ";
constexpr const char* kRest = "r1 | r1 | ";
// The variations: falling crotchets, then quavers, then semiquavers, and an
// arpeggio of our own before the line comes home.
constexpr const char* kV1 = "o5 f4 e4 d4 c4 | <b4 a4 b4 >c4 | ";
constexpr const char* kV2 = "o5 d4 c4 <b4 a4 | g4 f4 g4 e4 | ";
constexpr const char* kV3 = "o4 d8 f8 a8 g8 f8 d8 f8 e8 | d8 <b8 >d8 a8 g8 b8 a8 g8 | ";
constexpr const char* kV4 = "o4 f8 d8 e8 >c8 d8 f8 a8 <a8 | b8 g8 a8 f8 d8 >d8 d8. c16 | ";
constexpr const char* kV5 =
    "o5 d16 c16 d16 <a16 >c16 <a16 >c16 e16 d16 f16 d16 <b16 >c16 f16 a16 f16 | "
    "g16 f16 e16 g16 f16 e16 d16 c16 <b16 a16 g16 f16 e16 g16 f16 e16 | ";
constexpr const char* kV6 = "o5 f8 f8 e8 e8 d8 d8 c8 c8 | <b8 b8 a8 a8 b8 b8 >c8 c8 | ";
constexpr const char* kV7 = "o4 a8 >d8 c8 e8 d8 f8 c8 <a8 | b8 >d8 <a8 f8 g8 b8 a8 >c8 | ";

// Thirteen passes of the ground: 26 bars.
const char* const kLead[] = {kRest, kV1, kV2, kV3, kV4, kV5, kV6, kV7, kV3, kV2, kV1, kRest, kRest};
constexpr int kPasses = 13;

// The lead line, entering `delay` passes late and cut off at the end.
std::string Voice(int delay) {
  std::string out = "k2 ";
  for (int i = 0; i < kPasses; ++i) out += i < delay ? kRest : kLead[i - delay];
  return out;
}

}  // namespace

Song CanonInD() {
  Song s;
  s.title = "Canon in D";
  s.tempo = 66;
  const std::string cello = "k2 q7 v92 " + Repeat(kGround, kPasses);
  const std::string harp = "q8 v70 " + Accompany(Repeat(kGroundChords, kPasses), {{4, "X8 Z8"}}, {38, 62});
  const std::string drums = RestBars(4) + "v56 " + Repeat("D4 r4 N4 r4 | D4 r8 D8 N4 r4 | ", 9) + "v48 " +
                            Repeat("D2 r2 | r1 | ", 2);
  s.parts = {
      {"Flute", 0, 73, 100, 40, 80, "q7 v96 " + Voice(0)},
      {"Echo", 1, 73, 84, 92, 100, "q7 v76 " + Voice(1)},
      {"Far echo", 2, 11, 80, 64, 110, "q8 v68 " + Voice(2)},
      {"Cello", 3, 42, 96, 64, 70, cello},
      {"Harp", 4, 46, 84, 76, 80, harp},
      {"Drums", 9, 0, 70, 64, 80, drums},
  };
  return s;
}

}  // namespace assetgen::audio
