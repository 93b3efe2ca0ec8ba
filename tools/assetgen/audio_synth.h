// A small retro sound-effect generator: a few oscillators with envelopes,
// pitch slides, vibrato, arpeggio steps and a resonant low-pass, mixed into
// one mono buffer and written as 16-bit PCM WAV. Everything is computed from
// the parameters and a seeded noise generator, so a sound is the same bytes on
// every run.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen::audio {

inline constexpr int kSampleRate = 44100;

enum class Wave { Square, Saw, Triangle, Sine, Noise };

// One voice of an effect. Times are in seconds, pitches in hertz.
struct Voice {
  Wave wave = Wave::Square;
  double start = 0.0;  // when the voice begins, from the start of the effect
  double freq = 440.0;
  // Pitch slide in octaves per second, and its own change per second, so a
  // slide can speed up (a fall) or ease off (a bubble).
  double slide = 0.0;
  double slideAccel = 0.0;
  double minFreq = 20.0;  // a slide stops here instead of going inaudible
  double duty = 0.5;      // square only
  double dutySweep = 0.0; // per second
  double vibratoDepth = 0.0;  // in semitones
  double vibratoRate = 0.0;   // in hertz
  // Arpeggio: at each time the pitch jumps to freq times 2^(semitones/12);
  // the slide keeps running from there.
  struct Step {
    double at;
    double semitones;
  };
  std::vector<Step> arpeggio;
  // ADSR: attack up to 1, decay down to sustain, held, then release to 0.
  double attack = 0.002, decay = 0.0, sustain = 1.0, hold = 0.1, release = 0.05;
  double punch = 0.0;  // extra level at the start of the decay, sfxr style
  // Tremolo: amplitude wobble, depth 0..1.
  double tremoloDepth = 0.0, tremoloRate = 0.0;
  // Resonant low-pass: cutoff in hertz (0 = open), moving exponentially from
  // cutoff to cutoffEnd over the voice; resonance 0..0.95.
  double cutoff = 0.0, cutoffEnd = -1.0, resonance = 0.0;
  double highpass = 0.0;  // one-pole high-pass cutoff in hertz (0 = none)
  double gain = 1.0;

  double Length() const { return attack + decay + hold + release; }
};

struct Effect {
  std::vector<Voice> voices;
  uint32_t seed = 1;
};

// Mixes every voice, then normalises the peak to about -3 dBFS and fades the
// first and last milliseconds so the effect starts and ends without a click.
std::vector<float> Render(const Effect& fx);

// Shorthands for building effects.
inline double Hz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// A voice that sounds once and dies away: attack, then decay to silence.
inline Voice Pluck(Wave w, double freq, double start, double decay, double gain = 1.0) {
  Voice v;
  v.wave = w;
  v.freq = freq;
  v.start = start;
  v.attack = 0.002;
  v.decay = decay;
  v.sustain = 0.0;
  v.hold = 0.0;
  v.release = 0.0;
  v.gain = gain;
  return v;
}

// A voice that holds its level, then lets go.
inline Voice Held(Wave w, double freq, double start, double hold, double release, double gain = 1.0) {
  Voice v;
  v.wave = w;
  v.freq = freq;
  v.start = start;
  v.attack = 0.005;
  v.hold = hold;
  v.release = release;
  v.gain = gain;
  return v;
}

inline Voice NoiseBurst(double start, double decay, double cutoff, double gain) {
  Voice v = Pluck(Wave::Noise, kSampleRate, start, decay, gain);
  v.cutoff = cutoff;
  return v;
}

// 16-bit PCM mono RIFF/WAVE.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate = kSampleRate);

}  // namespace assetgen::audio
