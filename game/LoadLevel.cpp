// Level loading, the start of a game, and the status labels that both write.
#include <cstdint>
#include <limits>
#include <string>

#include "game/LevelFile.h"
#include "game/Rules.h"

namespace quarrow {

namespace {

// The clock of a level is longer on "Easy" and shorter on "Hard".
int32_t TimeAdjustment(int16_t difficulty) {
  switch (difficulty) {
    case 0: return 100;
    case 2: return -40;
    default: return 0;
  }
}

bool Adjusted(int32_t value, int32_t by, int32_t& out) {
  const int64_t sum = int64_t{value} + by;
  if (sum < std::numeric_limits<int32_t>::min() || sum > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  out = static_cast<int32_t>(sum);
  return true;
}

struct Corners {
  int16_t KeyX, KeyY, PortalX, PortalY;
};

// Key gem and portal in diagonally opposite corner cells of the inner 16 by 16.
constexpr Corners kCorners[4] = {
    {32, 32, 512, 512},
    {512, 32, 32, 512},
    {32, 512, 512, 32},
    {512, 512, 32, 32},
};

template <class T>
void CopyActors(const std::vector<ActorEntry>& from, T& to) {
  to.clear();
  to.reserve(from.size());
  for (const ActorEntry& e : from) {
    Actor a;  // Step 0: fresh from the file, turns on its first tick without moving
    a.X = e.X;
    a.Y = e.Y;
    a.Dir = e.Dir;
    a.StartX = e.X;
    a.StartY = e.Y;
    to.push_back(a);
  }
}

}  // namespace

bool LoadLevel(GameState& s, GameUi& ui, const std::string& name) {
  const std::string path = ui.LevelFolder() + "/" + name + ".lvl";

  // Everything that can be wrong with the file is found before the state is
  // touched: a level is either built whole or not at all.
  LevelData d;
  std::string error;
  if (!ReadLevelFile(path, d, error)) {
    ui.LevelFailed(error);
    return false;
  }
  const int32_t by = TimeAdjustment(s.Difficulty);
  int32_t levelTime = 0;
  int32_t timeLeft = 0;
  if (!Adjusted(d.LevelTime, by, levelTime)) {
    ui.LevelFailed(path + ": level time " + std::to_string(d.LevelTime) +
                   " does not fit a 32-bit number after the difficulty adjustment");
    return false;
  }
  if (!Adjusted(d.TimeLeft, by, timeLeft)) {
    ui.LevelFailed(path + ": starting clock " + std::to_string(d.TimeLeft) +
                   " does not fit a 32-bit number after the difficulty adjustment");
    return false;
  }

  s.KeyGemShown = kFalse;
  s.PortalShown = kFalse;
  s.GemsInLevel = 0;
  s.GemsTaken = 0;
  s.LevelName = d.LevelName;
  s.LevelNumber = d.LevelNumber;
  s.MusicFile = d.MusicFile;
  s.CaveStyle = d.CaveStyle;
  s.LevelTime = levelTime;
  s.TimeLeft = timeLeft;
  CopyActors(d.Trolls, s.Trolls);
  CopyActors(d.Rogues, s.Rogues);
  s.WallMap = d.Walls;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      // Every non-zero value counts, also one that is no gem kind: such a level
      // never shows its key gem, as its author wrote it.
      s.GemMap(c, r).Kind = d.Gems(c, r);
      if (d.Gems(c, r) != 0) ++s.GemsInLevel;
      s.AleMap(c, r) = d.Ale(c, r);
    }
  }

  ui.LoadSounds(s.MusicFile);
  if (ui.Closed()) return false;  // during the sound device's message box
  ui.Hear(Sound::Music);

  // Gem phases column by column, as the draws have always been made.
  for (int c = 1; c <= kCols; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      if (s.GemMap(c, r).Kind != 0) s.GemMap(c, r).Frame = RandomRange(1, 8);
    }
  }

  const int k = RandomRange(1, 4);
  const Corners& corner = kCorners[(k >= 1 && k <= 4 ? k : 1) - 1];
  s.KeyGemX = corner.KeyX;
  s.KeyGemY = corner.KeyY;
  s.PortalX = corner.PortalX;
  s.PortalY = corner.PortalY;

  ui.SetInfo(StatusLabel::Cave, s.LevelName + " - " + std::to_string(s.LevelNumber));
  if (!ui.LoadPictures()) return false;  // the window has told the player
  ShowStatus(s, ui);
  return true;
}

bool StartGame(GameState& s, GameUi& ui) {
  switch (s.Difficulty) {
    case 0: s.AleDuration = 40; break;
    case 1: s.AleDuration = 20; break;
    case 2: s.AleDuration = 10; break;
    default: break;  // keeps whatever it was
  }
  s.LifeProgress = 0;
  NewGame(s);
  s.LevelIndex = 1;
  WriteGemLabels(s, ui);
  return LoadLevel(s, ui, LevelFileName(s.LevelIndex));
}

void ShowStatus(GameState& s, GameUi& ui) {
  ui.SetInfo(StatusLabel::Score, std::to_string(s.Score));
  ui.SetInfo(StatusLabel::Time, std::to_string(s.TimeLeft));
  ui.SetInfo(StatusLabel::Lives, std::to_string(s.Lives));
  ui.SetInfo(StatusLabel::Swig, std::to_string(s.AleTimer));
  ui.SetInfo(StatusLabel::Ale, std::to_string(s.AleCount));
}

void WriteGemLabels(GameState& s, GameUi& ui) {
  ui.SetInfo(StatusLabel::Rubies, std::to_string(s.RubyCount));
  ui.SetInfo(StatusLabel::Emeralds, std::to_string(s.EmeraldCount));
  ui.SetInfo(StatusLabel::Amethysts, std::to_string(s.AmethystCount));
  ui.SetInfo(StatusLabel::Diamonds, std::to_string(s.DiamondCount));
}

void ResetForLevel(GameState& s, GameUi& ui) {
  ResetForLevel(s);
  WriteGemLabels(s, ui);
}

}  // namespace quarrow
