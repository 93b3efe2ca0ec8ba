// "Tamrek's Oath", the title music: a horn call in D minor over drums of the
// deep, then the oath itself, sung again by a low choir, a brighter middle in
// F major, and the oath once more with everyone in. It ends on D minor and
// the horn call begins again, so the loop closes like a verse.
#include "tools/assetgen/audio_arrange.h"
#include "tools/assetgen/audio_songs.h"

namespace assetgen::audio {
namespace {

// Chords, bar by bar, of the four sections.
constexpr const char* kIntroChords = "Dm Dm C A";
constexpr const char* kOathChords = "Dm F Bb C Bb Dm Gm,A Dm";
constexpr const char* kOath2Chords = "Dm F Bb C Bb F Gm,A7 Dm";
constexpr const char* kBridgeChords = "Bb F C Dm Bb F Gm A";

// The melody, in D minor (one flat). The call climbs D-A-D and falls to the
// leading note; the oath rises a fifth, sweeps down, and answers itself.
constexpr const char* kCall = "o4 d2 a2 | >d1< | c2 g2 | a2 c+2 | ";
constexpr const char* kOath =
    "o4 d2 a4. a8 | >d4 c4 <a4 f4 | b4. a8 g4 f4 | g2. r4 | "
    "d4. e8 f4 g4 | a2 >d2< | g4 f4 e4 c+4 | d1 | ";
constexpr const char* kOath2 =
    "o4 d2 a4. a8 | >d4 c4 <a4 f4 | b4. a8 g4 f4 | g2. r4 | "
    "f4. g8 a4 b4 | >c2 <a2 | b4. a8 g4 e4 | d1 | ";
constexpr const char* kBridge =
    "o5 d2. c4 | <a1 | g2 e4 g4 | a2 f2 | >f2. d4 | c2 <a2 | b2 g4 b4 | a1 | ";

std::string AllChords(const std::string& figureWhole, const std::string& figureHalf, Register reg,
                      bool withIntro) {
  const std::map<int, std::string> f{{1, figureWhole}, {2, figureHalf}};
  std::string out = withIntro ? Accompany(kIntroChords, f, reg) : RestBars(4);
  out += Accompany(kOathChords, f, reg) + Accompany(kOath2Chords, f, reg) +
         Accompany(kBridgeChords, f, reg) + Accompany(kOath2Chords, f, reg);
  return out;
}

}  // namespace

Song TitleTheme() {
  Song s;
  s.title = "Tamrek's Oath";
  s.tempo = 104;
  s.volumeScale = 0.68;

  const std::string horn = std::string("k-1 v84 ") + kCall + "v96 " + kOath + "v104 " + kOath2 +
                           kBridge + "v112 " + kOath2;
  // The choir sings the second oath an octave down, like dwarves in a hall,
  // holds the chords of the bridge, and joins the last oath.
  const std::string choir = "k-1 " + RestBars(12) + "v90 s-12 " + kOath2 + "s0 v80 " +
                            Accompany(kBridgeChords, {{1, "C1"}}, {38, 50}) + "v96 s-12 " + kOath2 + "s0 ";
  const std::string trumpet = "k-1 " + RestBars(28) + "v100 " + kOath2;

  const std::string strings = "v72 " + AllChords("C1", "C2", {38, 50}, true);
  const std::string tuba = "q6 v100 " + AllChords("R4. R8 F4 R4", "R4 F4", {38, 55}, true);
  const std::string cellos = "q5 " + RestBars(12) + "v84 " +
                             Accompany(kOath2Chords, {{1, "R8 R8 F8 R8 O8 R8 F8 R8"}, {2, "R8 R8 F8 R8"}},
                                       {50, 55}) +
                             Accompany(kBridgeChords, {{1, "R8 R8 F8 R8 O8 R8 F8 R8"}}, {50, 55}) +
                             "v96 " +
                             Accompany(kOath2Chords, {{1, "R8 R8 F8 R8 O8 R8 F8 R8"}, {2, "R8 R8 F8 R8"}},
                                       {50, 55});
  // Timpani: a growing roll under the horn call, then a stroke on each bar.
  const std::string timpani = "o2 v60 d4 r4 d4 r4 | v70 d4 r4 d8 d8 d4 | v80 c4 r4 c8 c8 c4 | v90 [a16]16 | " +
                              std::string("v84 ") +
                              Accompany(std::string(kOathChords) + " " + kOath2Chords + " " + kBridgeChords +
                                            " " + kOath2Chords,
                                        {{1, "R4 r2 R8 R8"}, {2, "R4 r4"}}, {38, 55});

  const std::string groove = "{KL}4 r8 K8 S4 r8 K8 | ";
  const std::string section = "{CKL}4 r8 K8 S4 r8 K8 | " + Repeat(groove, 6) + "{KL}4 S8 S8 T8 T8 M8 L8 | ";
  const std::string quiet = "{CK}4 R4 {KR}4 R4 | " + Repeat("{KR}4 R4 {KR}4 R4 | ", 6) +
                            "S8 S8 S8 S8 S16 S16 S16 S16 S8 S8 | ";
  const std::string drums = "v76 L4 r4 L4 L8 L8 | L4 r4 L4 L8 L8 | L4 r4 L4 L8 L8 | v90 L8 L8 M8 M8 T8 T8 U8 U8 | " +
                            std::string("v96 ") + section + section + "v80 " + quiet + "v108 " + section;

  s.parts = {
      {"French horns", 0, 60, 110, 64, 50, horn},
      {"Choir", 1, 52, 96, 50, 70, choir},
      {"Strings", 2, 48, 84, 78, 60, strings},
      {"Tuba", 3, 58, 100, 60, 40, tuba},
      {"Cellos", 4, 42, 80, 70, 50, cellos},
      {"Timpani", 5, 47, 100, 64, 50, timpani},
      {"Trumpet", 6, 56, 90, 56, 50, trumpet},
      {"Drums", 9, 0, 100, 64, 50, drums},
  };
  return s;
}

}  // namespace assetgen::audio
