// The settings file data/settings.txt: music, sound effects and difficulty on
// one line, as 0/1, 0/1 and 0..2, ended by CR LF.
#pragma once
#include <string>
#include <string_view>

namespace frontend {

std::string SettingsPath();

// Reads the file into MuSolVar. A flag field other than 0 or 1 leaves its
// flag as it was; a difficulty outside 0..2 is taken as 1; a missing, empty
// or short file, or a field that is no whole number, leaves the values in
// memory as they are. A file that exists but is refused by the reading rule
// (a named pipe, a device, far too large...) leaves them too and returns
// false with *problem set to the message for the player.
bool LoadSettings(std::string* problem = nullptr);
// The same for the text of a settings file.
void ApplySettingsText(std::string_view text);

// Writes the one line. Returns false (old file untouched, *error set) when
// the file could not be written.
bool SaveSettings(std::string* error = nullptr);

// The difficulty the options screen shows: a value outside 0..2 shows as
// "Normal".
int DifficultyShown(int difficulty);

}  // namespace frontend
