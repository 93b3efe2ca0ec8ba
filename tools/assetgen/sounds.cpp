// The sixteen effects of the game, built from the little synthesiser in
// audio_synth. Each is short, bright enough to cut through the music and
// different enough from the others to be told apart without looking.
#include <iterator>
#include <string>

#include "game/Sounds.h"
#include "tools/assetgen/audio_synth.h"
#include "tools/assetgen/parts.h"

namespace assetgen {
namespace {

using audio::Effect;
using audio::Voice;
using audio::Wave;
using audio::Held;
using audio::Hz;
using audio::NoiseBurst;
using audio::Pluck;

Effect ButtonRoll() {  // the cursor rolling over a button: soft and quick
  Effect fx;
  Voice a = Pluck(Wave::Triangle, Hz(72), 0.0, 0.07, 0.8);
  a.arpeggio = {{0.03, 4}};
  a.cutoff = 3000;
  Voice b = Pluck(Wave::Sine, Hz(84), 0.03, 0.05, 0.25);
  fx.voices = {a, b};
  return fx;
}

Effect ButtonPress() {  // a firm, short click
  Effect fx;
  Voice tick = Pluck(Wave::Square, 1500, 0.0, 0.022, 0.5);
  tick.slide = -6;
  tick.cutoff = 5000;
  Voice snap = NoiseBurst(0.0, 0.008, 8000, 0.5);
  snap.highpass = 2000;
  Voice thump = Pluck(Wave::Sine, 180, 0.0, 0.058, 0.8);
  thump.slide = -3;
  fx.voices = {tick, snap, thump};
  fx.seed = 11;
  return fx;
}

Effect Gem() {  // the coin chime: a quick step up a fourth, ringing out
  Effect fx;
  Voice v;
  v.wave = Wave::Square;
  v.freq = Hz(83);  // B5, then E6
  v.arpeggio = {{0.07, 5}};
  v.attack = 0.001;
  v.decay = 0.03;
  v.punch = 0.3;
  v.sustain = 0.6;
  v.hold = 0.06;
  v.release = 0.3;
  v.cutoff = 7000;
  Voice sparkle = Pluck(Wave::Sine, Hz(100), 0.07, 0.28, 0.3);  // E7
  fx.voices = {v, sparkle};
  return fx;
}

Effect AlePickup() {  // a heavy mug set down on stone, with a little slosh
  Effect fx;
  Voice body = Pluck(Wave::Sine, 220, 0.0, 0.12, 1.0);
  body.slide = -2.5;
  Voice knock = NoiseBurst(0.0, 0.05, 1800, 0.6);
  knock.resonance = 0.5;
  Voice wood1 = Pluck(Wave::Sine, 420, 0.0, 0.09, 0.5);
  Voice wood2 = Pluck(Wave::Sine, 1130, 0.0, 0.04, 0.3);
  Voice slosh = NoiseBurst(0.06, 0.15, 900, 0.25);
  slosh.attack = 0.03;
  slosh.resonance = 0.7;
  slosh.tremoloDepth = 0.7;
  slosh.tremoloRate = 18;
  fx.voices = {body, knock, wood1, wood2, slosh};
  fx.seed = 23;
  return fx;
}

Effect DrinkAction() {  // the swig: four rising bubbles over a liquid hiss
  Effect fx;
  const double at[] = {0.0, 0.13, 0.26, 0.40};
  const double base[] = {170, 190, 160, 205};
  for (int i = 0; i < 4; ++i) {
    Voice b = Pluck(Wave::Sine, base[i], at[i], 0.09, 1.0);
    b.attack = 0.005;
    b.slide = 3.5;
    b.slideAccel = -10;
    b.release = 0.02;
    Voice under = b;
    under.wave = Wave::Triangle;
    under.freq = base[i] / 2;
    under.gain = 0.35;
    under.cutoff = 1200;
    fx.voices.push_back(b);
    fx.voices.push_back(under);
  }
  Voice pour = Held(Wave::Noise, audio::kSampleRate, 0.0, 0.4, 0.12, 0.15);
  pour.cutoff = 600;
  pour.tremoloDepth = 0.8;
  pour.tremoloRate = 7.7;
  fx.voices.push_back(pour);
  fx.seed = 37;
  return fx;
}

Effect NoAle() {  // the swig wears off: a wobbling tone sags like a bellows
  Effect fx;
  Voice v = Held(Wave::Square, Hz(67), 0.0, 0.6, 0.3);
  v.attack = 0.01;
  v.duty = 0.35;
  v.dutySweep = 0.3;
  v.slide = -1.5;
  v.vibratoDepth = 0.6;
  v.vibratoRate = 7;
  v.cutoff = 2500;
  v.cutoffEnd = 500;
  Voice low = v;
  low.wave = Wave::Saw;
  low.freq = Hz(55);
  low.gain = 0.4;
  Voice air = Pluck(Wave::Noise, audio::kSampleRate, 0.0, 0.5, 0.12);
  air.highpass = 3000;
  fx.voices = {v, low, air};
  fx.seed = 41;
  return fx;
}

Effect DwarfDie() {  // a whistle down that speeds up, then the thud of landing
  Effect fx;
  Voice fall = Held(Wave::Square, 880, 0.0, 0.6, 0.1, 0.7);
  fall.duty = 0.25;
  fall.slide = -1;
  fall.slideAccel = -5;
  fall.vibratoDepth = 0.3;
  fall.vibratoRate = 12;
  fall.cutoff = 4000;
  Voice thud = Pluck(Wave::Sine, 110, 0.72, 0.25, 1.2);
  thud.slide = -3;
  Voice dust = NoiseBurst(0.72, 0.2, 400, 0.8);
  fx.voices = {fall, thud, dust};
  fx.seed = 53;
  return fx;
}

Effect DwarfStart() {  // "ready!": a soft rising call in G, like a horn far off
  Effect fx;
  Voice v = Held(Wave::Triangle, Hz(67), 0.0, 0.32, 0.16, 0.9);  // G4, D5, G5
  v.arpeggio = {{0.1, 7}, {0.2, 12}};
  v.vibratoDepth = 0.15;
  v.vibratoRate = 5.5;
  Voice body = v;
  body.wave = Wave::Sine;
  body.freq = Hz(55);
  body.gain = 0.4;
  Voice bell = Pluck(Wave::Sine, Hz(91), 0.2, 0.3, 0.15);
  fx.voices = {v, body, bell};
  return fx;
}

Effect Portal() {  // a whoosh that opens and closes, with a rising shimmer
  Effect fx;
  Voice in = Held(Wave::Noise, audio::kSampleRate, 0.0, 0.05, 0.25, 1.0);
  in.attack = 0.35;
  in.cutoff = 250;
  in.cutoffEnd = 4000;
  in.resonance = 0.6;
  Voice out = Held(Wave::Noise, audio::kSampleRate, 0.4, 0.1, 0.4, 0.8);
  out.attack = 0.05;
  out.cutoff = 4000;
  out.cutoffEnd = 300;
  out.resonance = 0.6;
  Voice shimmer = Held(Wave::Sine, 440, 0.0, 0.3, 0.3, 0.3);
  shimmer.attack = 0.2;
  shimmer.slide = 2;
  shimmer.vibratoDepth = 0.5;
  shimmer.vibratoRate = 9;
  Voice shimmer2 = shimmer;
  shimmer2.wave = Wave::Triangle;
  shimmer2.freq = 660;
  shimmer2.gain = 0.2;
  fx.voices = {in, out, shimmer, shimmer2};
  fx.seed = 67;
  return fx;
}

Effect Stolen() {  // a quick swipe, then a sly little falling "heh-heh-heh"
  Effect fx;
  Voice swipe = Pluck(Wave::Noise, audio::kSampleRate, 0.0, 0.08, 1.6);
  swipe.attack = 0.02;
  swipe.highpass = 2500;
  swipe.cutoff = 3000;
  swipe.cutoffEnd = 9000;
  Voice sly = Held(Wave::Triangle, Hz(76), 0.1, 0.38, 0.12, 0.9);  // E5, C5, A4
  sly.arpeggio = {{0.1, -4}, {0.2, -7}};
  sly.slide = -0.3;
  sly.vibratoDepth = 0.4;
  sly.vibratoRate = 6;
  sly.tremoloDepth = 0.6;
  sly.tremoloRate = 10;  // the stutter of a snigger
  Voice nasal = sly;
  nasal.wave = Wave::Square;
  nasal.duty = 0.125;
  nasal.cutoff = 2500;
  nasal.gain = 0.35;
  fx.voices = {swipe, sly, nasal};
  fx.seed = 71;
  return fx;
}

Effect RogueDie() {  // light and hissing: a squeak that falls away in steam
  Effect fx;
  Voice hiss = Pluck(Wave::Noise, audio::kSampleRate, 0.0, 0.45, 0.8);
  hiss.attack = 0.005;
  hiss.highpass = 3000;
  hiss.cutoff = 9000;
  hiss.cutoffEnd = 3000;
  Voice squeak = Pluck(Wave::Square, 660, 0.0, 0.25, 0.6);
  squeak.duty = 0.3;
  squeak.slide = -2.5;
  squeak.cutoff = 4000;
  Voice squeak2 = Pluck(Wave::Triangle, 990, 0.0, 0.2, 0.3);
  squeak2.slide = -3;
  fx.voices = {hiss, squeak, squeak2};
  fx.seed = 83;
  return fx;
}

Effect TrollDie() {  // low and heavy: a groan sinking under a falling boulder
  Effect fx;
  Voice groan;
  groan.wave = Wave::Saw;
  groan.freq = 110;
  groan.slide = -1.2;
  groan.cutoff = 1200;
  groan.cutoffEnd = 200;
  groan.resonance = 0.4;
  groan.attack = 0.01;
  groan.decay = 0.1;
  groan.punch = 0.3;
  groan.sustain = 0.7;
  groan.hold = 0.5;
  groan.release = 0.3;
  groan.vibratoDepth = 0.5;
  groan.vibratoRate = 5;
  groan.gain = 1.3;
  Voice under = groan;
  under.wave = Wave::Square;
  under.freq = 55;
  under.cutoff = 500;
  under.cutoffEnd = 150;
  under.gain = 0.6;
  Voice thud = Pluck(Wave::Sine, 70, 0.0, 0.35, 0.9);
  thud.slide = -2;
  Voice rumble = NoiseBurst(0.0, 0.6, 250, 0.6);
  fx.voices = {groan, under, thud, rumble};
  fx.seed = 97;
  return fx;
}

Effect Drink() {  // a gulp: a throaty chirp up, then the swallow
  Effect fx;
  Voice chirp = Pluck(Wave::Sine, 140, 0.0, 0.12, 1.0);
  chirp.slide = 8;
  chirp.slideAccel = -60;
  Voice swallow = Pluck(Wave::Triangle, 95, 0.1, 0.15, 0.9);
  swallow.attack = 0.01;
  swallow.slide = -1.5;
  swallow.cutoff = 600;
  Voice click = NoiseBurst(0.09, 0.02, 1500, 0.4);
  fx.voices = {chirp, swallow, click};
  fx.seed = 101;
  return fx;
}

Effect Drink2() {  // a hearty burp: rough, low and wobbling
  Effect fx;
  Voice burp;
  burp.wave = Wave::Saw;
  burp.freq = 85;
  burp.slide = -0.4;
  burp.cutoff = 700;
  burp.resonance = 0.5;
  burp.vibratoDepth = 1.2;
  burp.vibratoRate = 23;
  burp.tremoloDepth = 0.5;
  burp.tremoloRate = 17;
  burp.attack = 0.03;
  burp.decay = 0.1;
  burp.sustain = 0.8;
  burp.hold = 0.25;
  burp.release = 0.15;
  Voice throat = burp;
  throat.wave = Wave::Square;
  throat.freq = 170;
  throat.cutoff = 900;
  throat.gain = 0.3;
  Voice breath = Held(Wave::Noise, audio::kSampleRate, 0.0, 0.3, 0.15, 0.2);
  breath.cutoff = 500;
  fx.voices = {burp, throat, breath};
  fx.seed = 103;
  return fx;
}

Effect GameOver() {  // four falling semitones, the last one long and sagging
  Effect fx;
  const int notes[] = {70, 69, 68, 67};  // B flat, A, A flat, G
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    Voice v = Held(Wave::Square, Hz(notes[i]), 0.3 * i, last ? 0.3 : 0.2, last ? 0.25 : 0.06, 0.8);
    v.attack = 0.01;
    v.duty = 0.35;
    v.cutoff = 2200;
    v.cutoffEnd = last ? 700 : 1600;
    v.vibratoDepth = last ? 0.5 : 0.25;
    v.vibratoRate = last ? 6 : 5;
    if (last) v.slide = -0.2;
    Voice low = v;
    low.wave = Wave::Saw;
    low.freq = Hz(notes[i] - 12);
    low.gain = 0.45;
    fx.voices.push_back(v);
    fx.voices.push_back(low);
  }
  Voice drum = Pluck(Wave::Sine, 98, 0.9, 0.4, 0.9);
  drum.slide = -0.5;
  fx.voices.push_back(drum);
  return fx;
}

Effect Life() {  // a brass fanfare: three quick C's, then up to a ringing C
  Effect fx;
  struct Note {
    int midi;
    double at, hold;
  };
  const Note notes[] = {{72, 0.0, 0.05}, {72, 0.08, 0.05}, {72, 0.16, 0.05},
                        {76, 0.24, 0.08}, {79, 0.36, 0.08}, {84, 0.48, 0.32}};
  for (const Note& n : notes) {
    Voice v = Held(Wave::Square, Hz(n.midi), n.at, n.hold, 0.06, 0.7);
    v.duty = 0.3;
    v.decay = 0.03;
    v.punch = 0.4;
    v.sustain = 0.8;
    v.cutoff = 3500;
    if (n.midi == 84) {
      v.vibratoDepth = 0.25;
      v.vibratoRate = 6;
      v.release = 0.15;
    }
    Voice brass = v;
    brass.wave = Wave::Saw;
    brass.gain = 0.35;
    brass.cutoff = 2500;
    fx.voices.push_back(v);
    fx.voices.push_back(brass);
  }
  Voice sparkle = Pluck(Wave::Sine, Hz(96), 0.48, 0.35, 0.15);
  fx.voices.push_back(sparkle);
  return fx;
}

// Every effect of the game's list (game/Sounds.h), by its slot; its file is
// the one the game loads for that slot.
struct Maker {
  quarrow::Sound sound;
  Effect (*make)();
};
constexpr Maker kMakers[] = {
    {quarrow::Sound::ButtonRoll, ButtonRoll}, {quarrow::Sound::ButtonPress, ButtonPress},
    {quarrow::Sound::Gem, Gem},               {quarrow::Sound::AlePickup, AlePickup},
    {quarrow::Sound::DrinkAction, DrinkAction}, {quarrow::Sound::NoAle, NoAle},
    {quarrow::Sound::DwarfDie, DwarfDie},     {quarrow::Sound::DwarfStart, DwarfStart},
    {quarrow::Sound::Portal, Portal},         {quarrow::Sound::Stolen, Stolen},
    {quarrow::Sound::RogueDie, RogueDie},     {quarrow::Sound::TrollDie, TrollDie},
    {quarrow::Sound::Drink, Drink},           {quarrow::Sound::Drink2, Drink2},
    {quarrow::Sound::GameOver, GameOver},     {quarrow::Sound::Life, Life},
};

// Each slot of the list made exactly once: an effect added to the game's
// list without a maker here stops the build.
constexpr bool EveryEffectMadeOnce() {
  for (int slot = 1; slot <= quarrow::kEffectCount; ++slot) {
    int made = 0;
    for (const Maker& m : kMakers) made += quarrow::Slot(m.sound) == slot ? 1 : 0;
    if (made != 1) return false;
  }
  return std::size(kMakers) == static_cast<size_t>(quarrow::kEffectCount);
}
static_assert(EveryEffectMadeOnce(), "every effect of game/Sounds.h needs one maker in kMakers");

}  // namespace

void MakeSounds(AssetWriter& out) {
  for (const Maker& m : kMakers)
    out.File("SOMU/" + quarrow::EffectFile(m.sound), audio::EncodeWav(audio::Render(m.make())));
}

}  // namespace assetgen
