// The file options.txt: the loudness of music and effects, and whether the game window is fullscreen.
#include "frontend/Options.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "files/FileIo.h"
#include "files/Folders.h"
#include "files/TextFields.h"
#include "game/packs/CavePack.h"
#include "platform/Basics.h"
#include "platform/Basics.h"
#include "game/packs/CavePack.h"
#include "files/FileIo.h"
#include "play/KeyBindings.h"
#include "audio/MuSol.h"
#include "audio/MuSolVar.h"

namespace frontend {

namespace {

// Each volume keeps this value unless a line of its own gives an accepted one.
constexpr int16_t kDefaultVolume = 100;

// Carriage returns count as blanks, so lines ended by CR LF, as OptionsText writes them, read back
// without a stray CR in the value.
std::string_view Trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A volume in percent; one written by hand between the steps goes to the
// nearest step.
std::optional<int16_t> Volume(std::string_view s) {
  const auto v = files::WholeNumber<int>(s);
  if (!v || *v < 0 || *v > 100) return std::nullopt;
  // Rounds to the nearest ten, halves going up: 45 gives (45 + 5) / 10 * 10 = 50, and 44 gives 49
  // / 10 * 10 = 40; anything outside 0..100 is refused.
  return static_cast<int16_t>((*v + 5) / 10 * 10);
}

}  // namespace

std::string OptionsPath() { return files::PlayerFile("options.txt"); }

std::string& CavesChoice() {
  static std::string pack;
  return pack;
}

void ApplyOptionsText(std::string_view text) {
  int16_t music = kDefaultVolume, sound = kDefaultVolume;
  bool fullscreen = false;
  std::string caves;
  quarrow::KeyBindings keys;  // each action its default until a line of its own says otherwise
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // A last line without a line break is used whole, and the loop then ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const size_t eq = line.find('=');
    // A line without '=' is skipped.
    if (eq == std::string_view::npos) continue;
    const std::string_view name = Trimmed(line.substr(0, eq)), value = Trimmed(line.substr(eq + 1));
    if (name == "music-volume") {
      if (auto v = Volume(value)) music = *v;
    } else if (name == "sound-volume") {
      if (auto v = Volume(value)) sound = *v;
    } else if (name == "fullscreen") {
      // Any value other than 1 or 0 leaves what an earlier line or the default set; a later line
      // of the same name wins.
      if (value == "1") fullscreen = true;
      if (value == "0") fullscreen = false;
    } else if (name == "caves") {
      // A value that is not a plain folder name clears the choice, even if an earlier caves line
      // set one.
      caves = quarrow::packs::PlainPackName(std::string(value)) ? std::string(value) : std::string();
    } else {
      // Every other name is handed to the key bindings.
      quarrow::ApplyBindingLine(keys, name, value);
    }
  }
  quarrow::SettleBindings(keys);
  // Everything is read into locals first and only stored here, after the whole text, so the shared
  // values never hold half a file.
  quarrow::Bindings() = keys;
  MuSolVar::MusicVolume = music;
  MuSolVar::SoundVolume = sound;
  MuSolVar::GameFullscreen = fullscreen;
  CavesChoice() = caves;
  // The device is told only after MuSolVar holds the new volumes.
  quarrow::MuSol().ApplyVolumes();
}

void LoadOptions() {
  // A pipe, a device or a file far too long in its place gives the defaults,
  // never a hang.
  std::string text;
  // Any result but Ok, a missing file included, leaves the text empty, and an empty text gives
  // every default.
  if (files::ReadWholeFile(OptionsPath(), files::FileKind::Options, &text, nullptr) != files::ReadResult::Ok)
    text.clear();
  ApplyOptionsText(text);
}

std::string OptionsText() {
  // Clamped so that a volume out of range in memory is written as a value Volume accepts when the
  // file is read back.
  return "music-volume=" + std::to_string(std::clamp<int>(MuSolVar::MusicVolume, 0, 100)) + "\r\n" +
         "sound-volume=" + std::to_string(std::clamp<int>(MuSolVar::SoundVolume, 0, 100)) + "\r\n" +
         "fullscreen=" + (MuSolVar::GameFullscreen ? "1" : "0") + "\r\n" +
         (CavesChoice().empty() ? std::string() : "caves=" + CavesChoice() + "\r\n") +
         quarrow::BindingsText(quarrow::Bindings());
}

bool SaveOptions(std::string* error) {
  return files::ReplaceFile(OptionsPath(), OptionsText(), error, files::IsPlayerFileName);
}

int16_t StepVolume(int16_t volume, int steps) {
  // Rounds to a step first, then moves: 47 with +1 gives 50 + 10 = 60, and 95 with +1 gives 110,
  // clamped to 100.
  const int v = std::clamp((std::clamp<int>(volume, 0, 100) + 5) / 10 * 10 + steps * 10, 0, 100);
  return static_cast<int16_t>(v);
}

}  // namespace frontend
