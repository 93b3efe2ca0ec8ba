// The tunes of the game, one function each, in the voice text of audio_midi.h.
#pragma once
#include "tools/assetgen/audio_midi.h"

namespace assetgen::audio {
Song TitleTheme();     // theme.mid
Song MountainKing();   // hall.mid
Song DrunkenSailor();  // delve.mid
Song Greensleeves();   // lantern.mid
Song HammerAndAnvil(); // forge.mid
Song CanonInD();       // echoes.mid
Song DelversMarch();   // march.mid
}  // namespace assetgen::audio
