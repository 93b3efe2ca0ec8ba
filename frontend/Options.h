// The file data/options.txt, beside the settings: the loudness of the music
// and of the effects, whether the game window is fullscreen, and the keys and
// pad buttons the player chose for play (those not the game's own). A file of
// its own, so that settings.txt keeps the one line other copies of the game
// read; also the caves the menu plays. Lines of name=value; names it does
// not know are passed over.
#pragma once
#include <string>
#include <string_view>

namespace frontend {

std::string OptionsPath();

// The caves= line: the folder name of the cave pack chosen on the Caves
// screen, which the menu plays from the next start on; empty for the
// shipped caves. A name that is no plain folder name reads as empty.
std::string& CavesChoice();

// Reads the file into MuSolVar and sets the sound device to its volumes.
// Whatever is missing or cannot be read (no file, a strange value, a file
// that is no plain file or far too long) is the default: 100 %, 100 %,
// windowed, and for each action of play its own key and button, whatever
// the other lines hold. Never an error.
void LoadOptions();
void ApplyOptionsText(std::string_view text);

// The file's text for the values in memory, and writing it. Returns false
// (old file untouched, *error set) when it could not be written.
std::string OptionsText();
bool SaveOptions(std::string* error = nullptr);

// One step of the volume lines: the volume goes by tens, from 0 to 100.
int16_t StepVolume(int16_t volume, int steps);

}  // namespace frontend
