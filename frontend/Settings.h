// The settings file data/settings.txt: music, sound effects and difficulty on
// one line, as 0/1, 0/1 and 0..2, ended by CR LF.
#pragma once
#include <string>
#include <string_view>

namespace frontend {

std::string SettingsPath();

// Reads the file into MuSolVar. A flag field other than 0 or 1 leaves its
// flag as it was; a missing, empty or short file, or a field that is no
// whole number, leaves the values in memory as they are.
void LoadSettings();
// The same for the text of a settings file.
void ApplySettingsText(std::string_view text);

// Writes the one line. Returns false (old file untouched, *error set) when
// the file could not be written.
bool SaveSettings(std::string* error = nullptr);

// The difficulty the options screen shows: a value outside 0..2 shows as
// "Normal".
int DifficultyShown(int difficulty);

}  // namespace frontend
