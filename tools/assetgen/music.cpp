// Writes every tune named in the tune table as a General MIDI file. A mistake
// in the note data (a bar that does not add up, a voice that ends early) stops
// the asset program with a message naming the tune, voice and bar, so it can
// never ship as a tune that limps.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "audio/Tunes.h"
#include "tools/assetgen/audio_songs.h"
#include "tools/assetgen/parts.h"

namespace assetgen {

void MakeMusic(AssetWriter& out) {
  const struct {
    const char* file;
    audio::Song (*make)();
  } songs[] = {
      {"theme.mid", audio::TitleTheme},     {"hall.mid", audio::MountainKing},
      {"delve.mid", audio::DrunkenSailor},  {"lantern.mid", audio::Greensleeves},
      {"forge.mid", audio::HammerAndAnvil}, {"echoes.mid", audio::CanonInD},
      {"march.mid", audio::DelversMarch},
  };
  for (const auto& tune : quarrow_tunes::kTunes) {
    const auto* song = std::find_if(std::begin(songs), std::end(songs),
                                    [&](const auto& s) { return std::strcmp(s.file, tune.file) == 0; });
    try {
      if (song == std::end(songs)) throw std::runtime_error("no note data");
      out.File(std::string("SOMU/") + tune.file, audio::BuildMidi(song->make()));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: %s: %s\n", tune.file, e.what());
      std::exit(1);
    }
  }
}

}  // namespace assetgen
