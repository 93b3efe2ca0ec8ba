// The sound-effect synthesiser: oscillators, envelopes and filters into 16-bit WAV.
#include "tools/assetgen/audio_synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {
namespace {

constexpr double kPi = 3.14159265358979323846;

// xorshift32: small, fast and the same on every machine.
class Noise {
 public:
  // A zero seed would keep xorshift at zero forever, so it is swapped for a fixed nonzero
  // constant.
  explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  double Next() {  // -1..1
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The state is never zero, so dividing by 2^31 and subtracting 1 gives values above -1 and
    // below 1.
    return static_cast<double>(s_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t s_;
};

// PolyBLEP softens the jump of a square or saw edge so that high notes do
// not fold back as harsh aliasing.
double PolyBlep(double t, double dt) {
  // t is the phase and dt the phase step per sample; just after an edge it returns -1 rising to 0,
  // and just before one it returns 0 rising to 1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Example: attack 0.01, punch 0.5, decay 0.1, sustain 0.4; at t 0.06 the decay x is 0.5, so the
// level is 0.4 + 1.1 × 0.25 = 0.675.
double Envelope(const Voice& v, double t) {
  if (t < 0) return 0;
  if (t < v.attack) return t / v.attack;
  t -= v.attack;
  const double top = 1.0 + v.punch;
  if (t < v.decay) {
    const double x = 1.0 - t / v.decay;
    return v.sustain + (top - v.sustain) * x * x;
  }
  t -= v.decay;
  if (t < v.hold) return v.sustain;
  t -= v.hold;
  if (t < v.release) {
    const double x = 1.0 - t / v.release;
    return v.sustain * x * x;
  }
  return 0;
}

// Zero-delay-feedback state-variable low-pass: stays stable at any cutoff.
class LowPass {
 public:
  double Run(double in, double cutoff, double resonance) {
    // Clamping the cutoff keeps tan finite; the damping k runs from 1.434 at resonance 0 down to
    // about 0.09 at 0.95, never zero.
    const double fc = std::clamp(cutoff, 10.0, kSampleRate * 0.45);
    const double g = std::tan(kPi * fc / kSampleRate);
    const double k = 1.414 * (1.0 - std::clamp(resonance, 0.0, 0.95)) + 0.02;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    // ic1_ and ic2_ are the two integrator states, updated trapezoidally after each sample; v2 is
    // the low-pass output.
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return v2;
  }

 private:
  double ic1_ = 0, ic2_ = 0;
};

class HighPass {
 public:
  // One-pole RC filter with the cutoff floored at 1 Hz; at 15 Hz, rc is about 0.0106 and a_ about
  // 0.998.
  explicit HighPass(double cutoff) {
    const double rc = 1.0 / (2 * kPi * std::max(cutoff, 1.0));
    a_ = rc / (rc + 1.0 / kSampleRate);
  }
  double Run(double x) {
    y_ = a_ * (y_ + x - x_);
    x_ = x;
    return y_;
  }

 private:
  double a_ = 0, x_ = 0, y_ = 0;
};

void RenderVoice(const Voice& v, Noise& rng, std::vector<double>& out) {
  // Start and length truncate to whole samples; the shared mix grows to fit, so voices may overlap
  // or leave silent gaps.
  const size_t first = static_cast<size_t>(v.start * kSampleRate);
  const size_t count = static_cast<size_t>(v.Length() * kSampleRate);
  if (out.size() < first + count) out.resize(first + count, 0.0);
  LowPass lp;
  HighPass hp(v.highpass);
  // Filters are fresh per voice, but rng is shared, so reordering voices changes every voice's
  // noise.
  double phase = 0.0, noiseValue = rng.Next();
  const double len = std::max(v.Length(), 1e-6);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double semis = 0.0;
    // Later steps in the list override earlier ones whose time has passed.
    for (const auto& step : v.arpeggio)
      if (t >= step.at) semis = step.semitones;
    if (v.vibratoDepth > 0) semis += v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * t);
    // Example: 440 Hz with slide -1 is at 220 Hz after half a second.
    const double octaves = v.slide * t + 0.5 * v.slideAccel * t * t + semis / 12.0;
    const double freq = std::max(v.freq * std::pow(2.0, octaves), v.minFreq);
    // The cap at 0.5 keeps the two PolyBLEP windows from overlapping.
    const double dt = std::min(freq / kSampleRate, 0.5);
    double s = 0.0;
    switch (v.wave) {
      case Wave::Square: {
        const double duty = std::clamp(v.duty + v.dutySweep * t, 0.05, 0.95);
        s = phase < duty ? 1.0 : -1.0;
        s += PolyBlep(phase, dt);
        // Shifting the phase by 1 - duty puts the falling edge at zero, so it gets a negative
        // correction.
        s -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        break;
      }
      case Wave::Saw:
        s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::Triangle:
        s = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        break;
      case Wave::Sine:
        s = std::sin(2 * kPi * phase);
        break;
      case Wave::Noise:
        s = noiseValue;
        break;
    }
    phase += freq / kSampleRate;
    // Noise is held between wraps, so a noise voice's pitch sets how often its value changes.
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      noiseValue = rng.Next();
    }
    if (v.wave == Wave::Noise && freq >= kSampleRate) noiseValue = rng.Next();
    if (v.cutoff > 0) {
      const double end = v.cutoffEnd > 0 ? v.cutoffEnd : v.cutoff;
      // Exponential sweep: from 4000 Hz to 1000 Hz, the cutoff is 2000 Hz halfway through.
      s = lp.Run(s, v.cutoff * std::pow(end / v.cutoff, t / len), v.resonance);
    }
    if (v.highpass > 0) s = hp.Run(s);
    double amp = Envelope(v, t) * v.gain;
    if (v.tremoloDepth > 0)
      amp *= 1.0 - v.tremoloDepth * 0.5 * (1.0 - std::cos(2 * kPi * v.tremoloRate * t));
    out[first + i] += s * amp;
  }
}

}  // namespace

std::vector<float> Render(const Effect& fx) {
  Noise rng(fx.seed);
  std::vector<double> mix;
  for (const auto& v : fx.voices) RenderVoice(v, rng, mix);
  // A square of uneven duty carries a DC offset; take it out before scaling.
  HighPass dc(15.0);
  // The tiny starting peak keeps an empty or silent mix from dividing by zero.
  double peak = 1e-9;
  for (double& s : mix) {
    s = dc.Run(s);
    peak = std::max(peak, std::abs(s));
  }
  // 10^(-3/20) is about 0.708 of full scale.
  const double scale = std::pow(10.0, -3.0 / 20.0) / peak;
  // At 44100 Hz these are 88 and 529 samples.
  const size_t fadeIn = kSampleRate * 2 / 1000, fadeOut = kSampleRate * 12 / 1000;
  std::vector<float> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    double g = scale;
    if (i < fadeIn) g *= static_cast<double>(i) / fadeIn;
    // The first and last samples both get a gain of 0.
    const size_t left = mix.size() - 1 - i;
    if (left < fadeOut) g *= static_cast<double>(left) / fadeOut;
    out[i] = static_cast<float>(mix[i] * g);
  }
  return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  b.reserve(44 + dataBytes);
  tag("RIFF");
  // The RIFF size counts everything after these eight bytes: 36 header bytes plus the data.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  // The byte rate is rate × 2 because a mono 16-bit frame is 2 bytes; the two u16 values that
  // follow are the block align and the bits per sample.
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  for (float s : samples) {
    // Scaling by 32767 maps -1 to -32767, so -32768 is never written.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return b;
}

}  // namespace assetgen::audio
