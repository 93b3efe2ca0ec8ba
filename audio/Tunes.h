// The game's tunes: file, title and composer. The credits screen names them;
// the asset program, which writes them into SOMU/, takes its list from here,
// so that the game builds without the tools.
#pragma once

namespace quarrow_tunes {
struct Tune {
  const char* file;
  const char* title;
  const char* composer;
};
// The title music first, then the level tunes in the order the caves meet them.
inline constexpr Tune kTunes[] = {
    {"theme.mid", "Tamrek's Oath", "Quarrow team"},
    {"hall.mid", "In the Hall of the Mountain King", "Edvard Grieg"},
    {"delve.mid", "Drunken Sailor", "Traditional"},
    {"lantern.mid", "Greensleeves", "Traditional"},
    {"forge.mid", "Hammer and Anvil", "Quarrow team"},
    {"echoes.mid", "Canon in D", "Johann Pachelbel"},
    {"march.mid", "March of the Delvers", "Quarrow team"},
};
}  // namespace quarrow_tunes
