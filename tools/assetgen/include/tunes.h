// The game's tunes: file, title and composer. The asset program writes them;
// the credits screen names them.
#pragma once

namespace quarrow_tunes {
struct Tune {
  const char* file;
  const char* title;
  const char* composer;
};
// Filled in by the music of the asset program.
inline constexpr Tune kTunes[] = {
    {"theme.mid", "Title theme", "Quarrow team"},
};
}  // namespace quarrow_tunes
