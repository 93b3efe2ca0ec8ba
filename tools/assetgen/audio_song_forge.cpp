// Two tunes of our own: "Hammer and Anvil", for the forge caves, and "March
// of the Delvers", a brass-band march for the deep roads.
#include "tools/assetgen/audio_arrange.h"
#include "tools/assetgen/audio_songs.h"

namespace assetgen::audio {

// E minor (one sharp), 4/4. Anvils ring on the off-beats, low toms pound like
// hammers, and the tune is sung by brass over a driving string ostinato.
Song HammerAndAnvil() {
  Song s;
  s.title = "Hammer and Anvil";
  s.tempo = 132;
  // Hammer and Anvil is built on a 56-bar plan, and every voice below adds up to 56 bars so all of
  // them end together on a bar line.
  s.volumeScale = 0.64;
  const std::string a =
      "o4 e4 b4 b8 a8 g8 f8 | e4. f8 g4 a4 | g4. f8 e4 c4 | f2 d2 | "
      "e4 b4 b8 >c8 d8 c8< | b4. a8 g4 e4 | g4 a4 b4 >c4< | b1 | ";
  // Strain B: the d+4 in bar seven raises D to D sharp, the leading note back to E minor, under
  // the two B7 bars.
  const std::string b =
      "o4 >c4. <b8 a4 e4 | g4. a8 b2 | >c4. d8 e4 c4 | d2 <a2 | "
      ">c4 <b4 a4 g4 | f4 g4 e2 | f4 g4 a4 d+4 | f1 | ";
  const std::string aChords = "Em Em C D Em Em C B ";
  const std::string bChords = "Am Em C D Am Em B7 B7 ";
  const std::string introChords = "Em Em C B ";
  const std::string breakChords = "Em Em Em B ";
  // Intro, A, A, B, A, break, B, A: 56 bars.
  const std::string all = introChords + aChords + aChords + bChords + aChords + breakChords + bChords + aChords;
  // Eight and four bars of rest, used to line each voice up with the plan: intro 4, A 8, A 8, B 8,
  // A 8, break 4, B 8, A 8.
  const std::string r8 = RestBars(8), r4 = RestBars(4);

  // Brass rests through the intro, the first B and the break: 4+8+8+8+8+4+8+8 = 56 bars.
  const std::string brass = "k1 q7 " + r4 + "v96 " + a + a + r8 + "v108 " + a + r4 + "v104 " + b + "v112 " + a;
  // Strings enter at bar 12, taking A an octave up with s12 and dropping back with s0 for each B.
  const std::string strings = "k1 q7 " + r4 + r8 + "v88 s12 " + a + "s0 v96 " + b + "s12 v104 " + a + "s0 " + r4 +
                              "v104 " + b + "s12 v112 " + a;
  // Horns stab on each A chord and hold whole bars on B. Their pieces add up to 4+16+8+8+4+8+8 =
  // 56 bars.
  const std::string horns = r4 + "v84 " + Accompany(aChords + aChords, {{1, "C4. C8 r2"}}, {40, 52}) +
                            Accompany(bChords, {{1, "C1"}}, {40, 52}) +
                            Accompany(aChords, {{1, "C4. C8 r2"}}, {40, 52}) + r4 +
                            Accompany(bChords, {{1, "C1"}}, {40, 52}) +
                            Accompany(aChords, {{1, "C4. C8 r2"}}, {40, 52});
  // The rests put the choir in only over the two B sections, at bar 20 and bar 40.
  const std::string choir = r4 + r8 + r8 + "v80 " + Accompany(bChords, {{1, "C1"}}, {40, 50}) + r8 + r4 + "v92 " +
                            Accompany(bChords, {{1, "C1"}}, {40, 50}) + r8;
  const std::string tuba = "q6 v100 " + Accompany(all, {{1, "R2. F4"}}, {40, 52});
  const std::string ostinato = "q5 v88 " + Accompany(all, {{1, "R8 R8 O8 R8 F8 R8 O8 R8"}}, {40, 52});
  // 4+8+8+8 = 28 bars of rest bring the timpani in on the break at bar 28. The last 28 chords then
  // fill out the 56.
  const std::string timpani = "q4 " + r4 + r8 + r8 + r8 + "v100 " +
                              Accompany(aChords + breakChords + bChords + aChords, {{1, "R4 r4 R4 r8 R8"}}, {40, 52});

  const std::string groove = "K8 K8 S4 K8 K8 S4 | ";
  const std::string fill = "K8 K8 S8 S8 T16 T16 M16 M16 L8 L8 | ";
  const std::string section = "{CK}8 K8 S4 K8 K8 S4 | " + Repeat(groove, 6) + fill;
  const std::string toms = Repeat("L4 L8 L8 L4 L8 L8 | ", 3) + "L8 L8 M8 M8 T8 T8 U8 U8 | ";
  // The 4-bar tom run plus four 8-bar sections makes 36 bars. This puts the second tom run on the
  // break, and two more sections end it at 56.
  const std::string kit = "v92 " + toms + "v100 " + Repeat(section, 4) + "v108 " + toms + Repeat(section, 2);
  const std::string clang = "r4 B4 r4 B8 B8 | ";
  // After 36 bars of clang comes a busier figure for 4 bars, which also falls on the break (bars
  // 36 to 39). Then 16 more bars make 56.
  const std::string anvil = "v96 " + Repeat(clang, 36) + Repeat("B8 B8 r8 B8 B8 B8 r8 B8 | ", 4) + Repeat(clang, 16);

  // Drums and Anvils share drum channel 9 and carry the same volume, pan and reverb.
  s.parts = {
      {"Brass", 0, 61, 104, 60, 50, brass},
      {"Strings", 1, 48, 92, 76, 60, strings},
      {"Horns", 2, 60, 84, 44, 50, horns},
      {"Choir", 3, 52, 88, 64, 70, choir},
      {"Tuba", 4, 58, 100, 64, 40, tuba},
      {"Low strings", 5, 42, 84, 72, 40, ostinato},
      {"Timpani", 6, 47, 96, 64, 50, timpani},
      {"Drums", 9, 0, 100, 64, 40, kit},
      {"Anvils", 9, 0, 100, 64, 40, anvil},
  };
  return s;
}

// B flat major, 4/4: a drum-and-trumpet call, a first strain, a second strain
// that leans on G minor, the first strain again with glockenspiel, and a
// singing trio in E flat whose last chord leads home to B flat.
Song DelversMarch() {
  Song s;
  s.title = "March of the Delvers";
  s.tempo = 120;
  s.volumeScale = 0.9;
  const std::string call =
      "o4 f8 f8 f8 f8 b4 r4 | f8 f8 f8 f8 >d4 r4< | f8 f8 f8 f8 >f4 e8 d8 | c2 r2< | ";
  const std::string first =
      "o4 f4 r8 f8 b4 >d4< | >f4. e8 d4 <b4 | >c4. d8 e4 c4< | a2 f2 | "
      ">c4 <a8 >c8 f4 e4< | >d4. c8 <b4 a4 | b2 >d4 f4< | >b2. r4< | "
      "f4 r8 f8 b4 >d4< | >f4. g8 f4 d4< | >e4. d8 e4 g4< | >b2 g2< | "
      ">f4 d4 <b4 >d4< | >c4 e4< a4 >c4< | b4 f4 d4 f4 | b2 r2 | ";
  // e=4 plays E natural against the E flat of k-2, for the C7 bar.
  const std::string second =
      "o4 >d2 <b4 g4 | >d4. e8 d4 <b4 | >c2 e4 g4< | >f4. e8 c2< | "
      ">d4 f4 b4 f4< | >g4 e4 <b4 g4 | >e=4 g4 b4 g4< | >f2 r4 c4< | "
      ">d2 <b4 g4 | >d4. e8 d4 <b4 | >c4 e4 g4 e4< | >c4 f4 a4 f4< | "
      ">f4. e8 d4 <b4 | >e4 g4 f4< a4 | b4 >d4 f4 d4< | b2. r4 | ";
  // The trio is in E flat: three flats, so A is flat unless marked.
  const std::string trio =
      "k-3 o4 g2 b4 >e4< | >e2. d4< | >f2 d4< b4 | b2 f2 | "
      "a4 b4 >c4 d4< | >e4 d4 c4< a4 | g2. b4 | e2 r2 | "
      "g2 b4 >e4< | >g2. f4< | >e4 c4< a4 >c4< | >f2 e4 c4< | "
      "b4 >e4 g4 e4< | >f4 d4< b4 >d4< | >e2< g2 | f4 a=4 >c4 e4< | k-2 ";
  // Each chord string has one entry per bar. Eb,F puts two chords in one bar, and the patterns
  // keyed 2 below last two beats, so each chord fills half a bar.
  const std::string callChords = "Bb Bb Bb F ";
  const std::string firstChords = "Bb Bb F7 F F7 F7 Bb Bb Bb Bb Eb Eb Bb F7 Bb Bb ";
  const std::string secondChords = "Gm Gm Cm F7 Bb Eb C7 F Gm Gm Cm F Bb Eb,F Bb Bb ";
  const std::string trioChords = "Eb Eb Bb Bb Bb7 Bb7 Eb Eb Eb Eb Ab Fm Eb Bb Eb F7 ";
  // Call, first, second, first, trio: 68 bars.
  const std::string all = callChords + firstChords + secondChords + firstChords + trioChords;
  const std::string r16 = RestBars(16);

  // The trumpets' parts add up to 4+16+16+16+16 = 68 bars, resting through the second strain and
  // the trio.
  const std::string trumpet = "k-2 q6 v100 " + call + "v104 " + first + r16 + "v112 " + first + r16;
  // The horns enter after 20 bars, play the second strain, rest through the repeated first strain
  // and end with the trio.
  const std::string horn = "k-2 q7 " + RestBars(4) + r16 + "v104 " + second + r16 + "v100 " + trio;
  // The glockenspiel sounds only in the repeated first strain, bars 36 to 51, an octave up.
  const std::string glock = "k-2 q4 " + RestBars(4) + r16 + r16 + "v90 s12 " + first + "s0 " + r16;
  const std::string trombones = "q4 v88 " + Accompany(all, {{1, "r4 C4 r4 C4"}, {2, "r4 C4"}}, {38, 50});
  const std::string tuba = "q5 v104 " + Accompany(all, {{1, "R4 r4 F4 r4"}, {2, "R4 r4"}}, {38, 50});

  const std::string march = "K4 S8. S16 K4 S8 S8 | ";
  const std::string fill = "K4 S16 S16 S16 S16 S16 S16 S16 S16 S8 S8 | ";
  // A strain is 1+14+1 = 16 bars, with a crash on its first beat.
  const std::string strain = "{KC}4 S8. S16 K4 S8 S8 | " + Repeat(march, 14) + fill;
  // A 4-bar call figure, three 16-bar strains, and a lighter 16-bar trio on N: 68 bars.
  const std::string drums = "v96 " + Repeat("K4 S8. S16 K4 S4 | ", 3) +
                            "S16 S16 S16 S16 S16 S16 S16 S16 S8 S8 S8 S8 | " + "v100 " + strain + "v96 " + strain +
                            "v108 " + strain + "v88 {KC}4 N4 K4 N4 | " + Repeat("K4 N4 K4 N4 | ", 14) + fill;

  s.parts = {
      {"Trumpets", 0, 56, 100, 56, 40, trumpet},
      {"Horns", 1, 60, 104, 72, 50, horn},
      {"Glockenspiel", 2, 9, 76, 80, 50, glock},
      {"Trombones", 3, 57, 84, 44, 40, trombones},
      {"Tuba", 4, 58, 104, 64, 30, tuba},
      {"Drums", 9, 0, 100, 64, 30, drums},
  };
  return s;
}

}  // namespace assetgen::audio
