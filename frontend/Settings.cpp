// The settings file settings.txt: music, sound effects and difficulty on one line.
#include "frontend/Settings.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "audio/MuSolVar.h"
#include "files/FileIo.h"
#include "files/Folders.h"
#include "files/TextFields.h"

namespace frontend {

namespace {

// Splits the text into fields the way the file is read: a field ends at a
// comma or a line break, blanks and line breaks before a field are skipped,
// blanks after it are dropped.
std::vector<std::string_view> Fields(std::string_view text, size_t wanted) {
  std::vector<std::string_view> out;
  size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  auto lineBreak = [](char c) { return c == '\r' || c == '\n'; };
  while (out.size() < wanted) {
    while (i < text.size() && (blank(text[i]) || lineBreak(text[i]))) ++i;
    if (i >= text.size()) break;
    const size_t start = i;
    while (i < text.size() && text[i] != ',' && !lineBreak(text[i])) ++i;
    size_t end = i;
    while (end > start && blank(text[end - 1])) --end;
    out.push_back(text.substr(start, end - start));
    if (i < text.size() && text[i] == ',') ++i;
  }
  return out;
}

void ApplyFlag(std::optional<long long> field, int16_t& flag) {
  if (!field) return;
  if (*field == 0) flag = 0;
  if (*field == 1) flag = -1;
}

}  // namespace

std::string SettingsPath() { return files::PlayerFile("settings.txt"); }

bool LoadSettings(std::string* problem) {
  std::string text, why;
  switch (files::ReadWholeFile(SettingsPath(), files::FileKind::Settings, &text, &why)) {
    case files::ReadResult::Missing: return true;
    case files::ReadResult::Failed:
      if (problem) *problem = "The settings could not be read from " + SettingsPath() + ": " + why + ".";
      return false;
    case files::ReadResult::Ok: break;
  }
  ApplySettingsText(text);
  return true;
}

void ApplySettingsText(std::string_view text) {
  const auto fields = Fields(text, 3);
  if (fields.size() < 3) return;
  const auto music = files::WholeNumber<long long>(fields[0]);
  const auto sound = files::WholeNumber<long long>(fields[1]);
  const auto difficulty = files::WholeNumber<long long>(fields[2]);
  // A difficulty the options screen cannot show is taken as the one it does
  // show, "Normal": kept as read, it would give swigs that last no time and
  // trolls that never chase.
  if (difficulty && *difficulty >= INT16_MIN && *difficulty <= INT16_MAX)
    MuSolVar::Difficulty = static_cast<int16_t>(DifficultyShown(static_cast<int>(*difficulty)));
  // Sound first, then music, as the file has always been applied.
  ApplyFlag(sound, MuSolVar::SoundOn);
  ApplyFlag(music, MuSolVar::MusicOn);
}

bool SaveSettings(std::string* error) {
  const int music = MuSolVar::MusicOn == -1 ? 1 : 0;
  const int sound = MuSolVar::SoundOn == -1 ? 1 : 0;
  const std::string line =
      std::to_string(music) + "," + std::to_string(sound) + "," + std::to_string(MuSolVar::Difficulty) + "\r\n";
  return files::ReplaceFile(SettingsPath(), line, error, files::IsPlayerFileName);
}

int DifficultyShown(int difficulty) { return difficulty >= 0 && difficulty <= 2 ? difficulty : 1; }

}  // namespace frontend
