// Fuzz target: the MIDI check, and the synthesiser's own reader on every tune
// the check lets through. Whatever the check accepts, the synthesiser reads
// to its end without a single complaint (a complaint is what it repeats at
// every pass of a looping tune) and is still playing after its first samples;
// whatever it refuses, it says why.
#include <fluidsynth.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/FileHeaders.h"

namespace {

std::atomic<int> complaints{0};

void Complaint(int level, const char* message, void*) {
  if (level > FLUID_ERR) return;  // warnings: a synthesiser without instruments has plenty
  ++complaints;
  std::fprintf(stderr, "synthesiser: %s\n", message);
}

// One synthesiser for the whole run; a player for each tune. The player
// reads the tune when it first runs, which a few samples of output make it do.
fluid_synth_t* Synth() {
  static fluid_synth_t* synth = [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, Complaint, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    return new_fluid_synth(settings);
  }();
  return synth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  if (!files::CheckMidiFile(data, size, &why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  if (!files::LooksLikeMidi(data, size)) __builtin_trap();  // what passes is what the game would have judged
  fluid_synth_t* synth = Synth();
  fluid_player_t* player = new_fluid_player(synth);
  complaints = 0;
  if (fluid_player_add_mem(player, data, size) != FLUID_OK || fluid_player_play(player) != FLUID_OK) __builtin_trap();
  float left[64], right[64];
  fluid_synth_write_float(synth, 64, left, 0, 1, right, 0, 1);
  // A tune the check lets through lasts far longer than these 64 samples:
  // a player that is done already read nothing it could play, and one that
  // loops would start it again and again.
  const int status = fluid_player_get_status(player);
  delete_fluid_player(player);
  if (complaints != 0 || status != FLUID_PLAYER_PLAYING) __builtin_trap();
  return 0;
}
