// The sounds of the game, by the slot of the sound manager each plays from:
// the level's music in slot 0, the sixteen effects in slots 1..16. The rules
// ask for them by name; the sound manager loads the effects' files, and the
// asset program writes them, from the one list below.
#pragma once
#include <cstdint>
#include <string>

namespace quarrow {

enum class Sound : int16_t {
  Music = 0,        // the level's tune, started when its cave is loaded
  ButtonRoll = 1,   // loaded with the others, never played; slot 1 of the menus too
  ButtonPress = 2,  // a button pressed on a screen; slot 2 of the menus too
  Gem = 3,          // a gem or the key gem taken; the carried gems paid at the portal
  AlePickup = 4,    // a mug of ale taken
  DrinkAction = 5,  // a swig begins
  NoAle = 6,        // the swig wears off
  DwarfDie = 7,     // Tamrek caught, or out of time
  DwarfStart = 8,   // loaded with the others; no rule plays it
  Portal = 9,       // the next cave loaded after the portal, play going on
  Stolen = 10,      // a rogue takes the carried gems
  RogueDie = 11,    // a rogue met during a swig
  TrollDie = 12,    // a troll met during a swig
  Drink = 13,       // a gulp now and then while the swig runs
  Drink2 = 14,      // a burp now and then while the swig runs
  GameOver = 15,    // the last life lost
  Life = 16,        // a life won
};

inline constexpr int kEffectCount = 16;

// The effects' files in SOMU/, by slot: kEffectFiles[0] is slot 1.
inline constexpr const char* kEffectFiles[kEffectCount] = {
    "buttonroll.wav", "buttonpress.wav", "gem.wav",    "alepickup.wav", "drinkaction.wav", "noale.wav",
    "dwarfdie.wav",   "dwarfstart.wav",  "portal.wav", "stolen.wav",    "roguedie.wav",    "trolldie.wav",
    "drink.wav",      "drink2.wav",      "gameover.wav", "life.wav"};

inline constexpr int16_t Slot(Sound s) { return static_cast<int16_t>(s); }

// The file of an effect; the music's file is the level's own.
inline std::string EffectFile(Sound s) {
  const int16_t slot = Slot(s);
  return slot >= 1 && slot <= kEffectCount ? kEffectFiles[slot - 1] : std::string();
}

}  // namespace quarrow
