// Two traditional tunes in our own arrangements: "Drunken Sailor", a hauling
// shanty that swings a pick just as well as a rope, and "Greensleeves", for
// the quiet lantern-lit caves.
#include "tools/assetgen/audio_arrange.h"
#include "tools/assetgen/audio_songs.h"

namespace assetgen::audio {

// Drunken Sailor, D dorian (no sharps or flats), 4/4. Verse and chorus share
// their chords: D minor, C, D minor, C to D minor.
Song DrunkenSailor() {
  Song s;
  s.title = "Drunken Sailor";
  s.tempo = 150;
  s.volumeScale = 0.95;
  const std::string verse =
      "o4 a4 a8 a8 a4 a8 a8 | a4 d4 f4 a4 | g4 g8 g8 g4 g8 g8 | g4 c4 e4 g4 | "
      "a4 a8 a8 a4 a8 a8 | a4 b4 >c4 d4< | >c4< a4 g4 e4 | d2 d2 | ";
  const std::string chorus =
      "o4 a2 a2 | a4 d4 f4 a4 | g2 g2 | g4 c4 e4 g4 | "
      "a2 a2 | a4 b4 >c4 d4< | >c4< a4 g4 e4 | d2 d2 | ";
  const std::string chords = "Dm Dm C C Dm Dm C Dm ";
  const std::string intro = "Dm Dm C Dm ";
  // Intro, verse, chorus, verse, chorus, a break on the xylophone, verse and
  // two choruses: 68 bars.
  const std::string all = intro + Repeat(chords, 8);
  const std::string rest8 = RestBars(8), rest4 = RestBars(4);

  const std::string accordion = "q7 " + rest4 + "v96 " + verse + chorus + rest8 + "v104 " + chorus + rest8 +
                                "v100 " + verse + "v108 " + chorus + "v112 " + chorus;
  const std::string fiddle = "q6 " + rest4 + rest8 + "v88 s12 " + chorus + "s0 v100 " + verse + "s12 v96 " + chorus +
                             rest8 + rest8 + "v100 " + chorus + "v108 " + chorus;
  const std::string xylophone = "q4 " + rest4 + Repeat(rest8, 4) + "v100 s12 " + verse + "s0 " + Repeat(rest8, 3);
  const std::string banjo = "q5 v80 " + Accompany(all, {{1, "r4 C4 r4 C4"}}, {36, 55});
  const std::string tuba = "q5 v100 " + Accompany(all, {{1, "R4 r4 F4 r4"}}, {36, 55});

  const std::string groove = "{KG}8 G8 {SG}8 G8 {KG}8 G8 {SG}8 G8 | ";
  const std::string section = "{KCG}8 G8 {SG}8 G8 {KG}8 G8 {SG}8 G8 | " + Repeat(groove, 6) +
                              "{KG}8 G8 {SG}8 G8 S16 S16 S16 S16 S8 S8 | ";
  const std::string picks = Repeat("K4 B4 K4 B4 | ", 3) + "S8 S8 S8 S8 T8 T8 M8 L8 | ";
  const std::string drums = "v88 " + picks + "v96 " + Repeat(section, 4) + "v92 " + picks + picks + "v100 " +
                            Repeat(section, 3);

  s.parts = {
      {"Accordion", 0, 21, 100, 56, 40, accordion},
      {"Fiddle", 1, 110, 92, 80, 50, fiddle},
      {"Xylophone", 2, 13, 100, 64, 50, xylophone},
      {"Banjo", 3, 105, 80, 40, 30, banjo},
      {"Tuba", 4, 58, 100, 64, 30, tuba},
      {"Drums", 9, 0, 96, 64, 30, drums},
  };
  return s;
}

// Greensleeves, A minor, 3/4. The verse starts on an up-beat, so the bar
// before each verse carries its first note.
Song Greensleeves() {
  Song s;
  s.title = "Greensleeves";
  s.beatsPerBar = 3;
  s.tempo = 104;
  const std::string verse =
      "o4 >c2 d4 | e4. f8 e4 | d2 <b4 | g4. a8 b4 | >c2 <a4 | a4. g+8 a4 | b2 g+4 | e2 a4 | "
      ">c2 d4 | e4. f8 e4 | d2 <b4 | g4. a8 b4 | >c4. <b8 a4 | g+4. f+8 g+4 | a2. | a2. | ";
  const std::string chorusBody =
      "o4 >g2. | g4. f+8 e4 | d2 <b4 | g4. a8 b4 | >c2 <a4 | a4. g+8 a4 | b2 g+4 | e2. | "
      ">g2. | g4. f+8 e4 | d2 <b4 | g4. a8 b4 | >c4. <b8 a4 | g+4. f+8 g+4 | a2. | ";
  const std::string chorusToVerse = chorusBody + "a2 a4 | ";
  const std::string chorusLast = chorusBody + "a2. | ";
  const std::string introMelody = "r2. | r2. | r2. | r2 o4 a4 | ";

  const std::string introChords = "Am G Am E ";
  const std::string verseChords = "Am C G Em Am E E Am Am C G Em Am E Am Am ";
  const std::string chorusChords = "C C G Em Am E E E C C G Em Am E Am Am ";
  const std::string all = introChords + verseChords + chorusChords + verseChords + chorusChords;
  auto rest = [](int bars) { return RestBars(bars, "r2."); };

  // Intro, verse and chorus on the flute; again with the clarinet an octave
  // below, strings and a celesta glinting like a lantern: 68 bars.
  const std::string flute = "q7 v84 " + introMelody + verse + chorusToVerse + "v92 " + verse + chorusLast;
  const std::string clarinet = "q7 " + rest(36) + "v76 s-12 " + verse + chorusLast;
  const std::string harp = "q8 v76 " + Accompany(all, {{1, "R8 F8 X8 Y8 Z8 Y8"}}, {45, 57});
  const std::string cello = "q8 v80 " + Accompany(all, {{1, "R2."}}, {40, 55});
  const std::string pad = rest(36) + "v64 " + Accompany(verseChords + chorusChords, {{1, "C2."}}, {40, 55});
  const std::string celesta = rest(36) + "v72 s12 " + Accompany(verseChords + chorusChords, {{1, "r4 Z8 r8 r4"}}, {40, 57});
  const std::string drums = rest(4) + "v52 " + Repeat("K4 r4 N4 | ", 32) + "v60 " + Repeat("{KG}4 N4 {NG}4 | ", 32);

  s.parts = {
      {"Flute", 0, 73, 100, 60, 60, flute},
      {"Clarinet", 1, 71, 84, 72, 60, clarinet},
      {"Harp", 2, 46, 90, 44, 60, harp},
      {"Cello", 3, 42, 80, 70, 50, cello},
      {"Strings", 4, 49, 70, 84, 70, pad},
      {"Celesta", 5, 8, 70, 96, 80, celesta},
      {"Drums", 9, 0, 70, 64, 50, drums},
  };
  return s;
}

}  // namespace assetgen::audio
