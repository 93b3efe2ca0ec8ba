// "In the Hall of the Mountain King" (Edvard Grieg, Peer Gynt), our own
// arrangement. The theme creeps in on bassoon over pizzicato, and each time
// round more of the hall wakes: strings, then brass and drums, then all of
// it with timpani, while the tempo presses on bar by bar. Two hammer blows
// end it, and the loop starts again in the dark at the slow tempo.
#include <cmath>

#include "tools/assetgen/audio_arrange.h"
#include "tools/assetgen/audio_songs.h"

namespace assetgen::audio {
namespace {

// B minor (two sharps: F and C are sharp unless marked). One round is the
// theme twice, the answer on the dominant, and the theme again: 16 bars.
// Each phrase starts and ends in the octave it was entered in.
constexpr const char* kTheme =
    "b8 >c8 d8 e8 f8 d8 f4 | e+8 c8 e+4 e=8 c=8 e=4 | "
    "<b8 >c8 d8 e8 f8 d8 f8 b8 | a8 f8 d8 f8 a2 < | ";
constexpr const char* kAnswer =
    ">f8 g+8 a+8 b8 >c8< a+8 >c4 | d8 <a+8 >d4 c8 <a+8 >c4 | "
    "<f8 g+8 a+8 b8 >c8< a+8 >c8 f8 | e8 c8 <a+8 >c8 e2 << | ";
constexpr const char* kRoundChords = "Bm C#,C Bm D Bm C#,C Bm D F# F# F# F#7 Bm C#,C Bm D";

constexpr int kRounds = 4;
constexpr int kBarsPerRound = 16;
constexpr int kCodaBars = 2;

std::string Round(int octave) {
  return "o" + std::to_string(octave) + " " + kTheme + kTheme + kAnswer + kTheme;
}

std::string Coda(int octave) { return "o" + std::to_string(octave) + " b4 r4 b4 r4 | b2 r2 | "; }

// The bass walks the same way under every round: B and F sharp, then the
// creeping C sharp to C, then D.
std::string BassRound() {
  const std::string theme = "o2 b4 f4 b4 f4 | c4 g+4 c=4 g=4 | b4 f4 b4 f4 | d4 a4 d4 a4 | ";
  const std::string answer = "o2 f4 c4 f4 c4 | f4 c4 f4 c4 | f4 c4 f4 c4 | f4 c4 e4 c4 | ";
  return theme + theme + answer + theme;
}

std::string Rest(int rounds) { return RestBars(rounds * kBarsPerRound); }

// The accelerando: from a creeping 96 to a headlong 200 quarter notes a
// minute, faster and faster towards the end.
std::string TempoVoice() {
  std::string out;
  const int bars = kRounds * kBarsPerRound;
  for (int bar = 0; bar < bars; ++bar) {
    const double x = static_cast<double>(bar) / (bars - 1);
    out += "t" + std::to_string(static_cast<int>(std::lround(96 + 104 * std::pow(x, 1.6)))) + " r1 | ";
  }
  for (int bar = 0; bar < kCodaBars; ++bar) out += "t200 r1 | ";
  return out;
}

}  // namespace

Song MountainKing() {
  Song s;
  s.title = "In the Hall of the Mountain King";
  s.tempo = 96;
  s.volumeScale = 0.66;
  s.conductor = TempoVoice();

  const std::string bassoon = "k2 q6 v84 " + Round(3) + "v92 " + Round(3) + "v100 " + Round(3) + "v108 " + Round(3) + Coda(3);
  const std::string strings = "k2 q6 " + Rest(1) + "v88 " + Round(4) + "v100 " + Round(4) + "v112 " + Round(4) + Coda(4);
  const std::string brass = "k2 q6 " + Rest(2) + "v96 " + Round(3) + "v112 " + Round(3) + Coda(3);
  const std::string pizz = "k2 q3 v88 " + BassRound() + "v96 " + BassRound() + "v104 " + BassRound() + "v112 " +
                           BassRound() + Coda(2);
  const std::string tuba = "k2 q5 " + Rest(2) + "v100 " + BassRound() + "v112 " + BassRound() + Coda(2);
  const std::string timpani = "k2 q4 " + Rest(3) + "v104 " + BassRound() + Coda(2);
  const std::string offbeats = "r8 C8 r8 C8 r8 C8 r8 C8";
  const std::string horns = Rest(2) + "v80 " + Accompany(kRoundChords, {{1, offbeats}, {2, "r8 C8 r8 C8"}}, {38, 54}) +
                            "v96 " + Accompany(kRoundChords, {{1, offbeats}, {2, "r8 C8 r8 C8"}}, {38, 54}) +
                            "r1 | r1 | ";

  const std::string fill = "K4 S8 S8 T8 T8 M8 L8 | ";
  const std::string beat3 = Repeat(Repeat("K4 S4 K4 S4 | ", 3) + fill, 4);
  const std::string busy = "{KH}8 H8 {SH}8 H8 {KH}8 K8 {SH}8 H8 | ";
  const std::string beat4 =
      Repeat("{KCH}8 H8 {SH}8 H8 {KH}8 K8 {SH}8 H8 | " + Repeat(busy, 2) + "{KS}8 S8 S8 S8 T16 T16 T16 T16 M16 M16 L16 L16 | ", 4);
  const std::string drums = Rest(1) + "v64 " + Repeat("K4 r4 K4 r4 | ", 16) + "v92 " + beat3 + "v110 " + beat4 +
                            "{KCL}4 r4 {KCL}4 r4 | {KAL}2 r2 | ";

  s.parts = {
      {"Bassoon", 0, 70, 110, 50, 40, bassoon},
      {"Strings", 1, 48, 100, 76, 50, strings},
      {"Brass", 2, 61, 96, 60, 50, brass},
      {"Pizzicato", 3, 45, 96, 70, 40, pizz},
      {"Tuba", 4, 58, 100, 58, 40, tuba},
      {"Timpani", 5, 47, 100, 64, 50, timpani},
      {"Horns", 6, 60, 80, 88, 50, horns},
      {"Drums", 9, 0, 100, 64, 40, drums},
  };
  return s;
}

}  // namespace assetgen::audio
