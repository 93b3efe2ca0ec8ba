// A stand-in for the game window: it records what the rules ask of it, serves
// held keys (now, or by a script over time) and a folder of level files.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/GameUi.h"
#include "game/Rules.h"
#include "tests/game/TestLevels.h"
#include "tests/support/TempFolder.h"

namespace quarrow::test {

using testing_support::TempFolder;

class FakeUi : public GameUi {
 public:
  struct Hold {
    GameKey Key;
    int64_t From;  // held while From <= Now < To
    int64_t To;
  };

  // Everything asked for, in order: "hear 3", "info 8 0", "timer 4 off",
  // "help", "initials", "loading", "unload loading", "events", "clear",
  // "draw", "sounds cave.mid", "pictures", "failed <message>".
  std::vector<std::string> Log;
  std::vector<int16_t> Sounds;
  std::map<int, std::string> Info;
  std::array<bool, 5> Timers{false, true, true, true, false};  // [1]..[4]: a fresh game window
  bool ClockRed = false;
  int ClockColourWrites = 0;
  std::vector<std::string> Failures;
  std::string Folder;
  bool PicturesLoad = true;
  std::set<GameKey> Held;
  std::vector<Hold> Script;
  int64_t Now = 0;
  std::function<void()> DuringHelp;
  std::function<void()> DuringInitials;
  int Last = 50;  // the cave whose portal wins: 50, or a pack's last

  int LastLevel() override { return Last; }
  void Hear(Sound sound) override {
    const int16_t slot = Slot(sound);
    Sounds.push_back(slot);
    Log.push_back("hear " + std::to_string(slot));
  }
  void SetInfo(StatusLabel label, const std::string& text) override {
    const int index = static_cast<int>(label);
    Info[index] = text;
    Log.push_back("info " + std::to_string(index) + " " + text);
  }
  void SetClockRed(bool red) override {
    ClockRed = red;
    ++ClockColourWrites;
  }
  void SetTimerEnabled(int timer, bool enabled) override {
    EXPECT_TRUE(timer >= 1 && timer <= 4) << timer;
    if (timer >= 1 && timer <= 4) Timers[static_cast<size_t>(timer)] = enabled;
    Log.push_back("timer " + std::to_string(timer) + (enabled ? " on" : " off"));
  }
  bool KeyHeld(GameKey key) override {
    if (Held.count(key) != 0) return true;
    for (const Hold& h : Script) {
      if (h.Key == key && h.From <= Now && Now < h.To) return true;
    }
    return false;
  }
  void ShowHelp() override {
    Log.push_back("help");
    if (DuringHelp) DuringHelp();
  }
  void ShowInitials() override {
    Log.push_back("initials");
    if (DuringInitials) DuringInitials();
  }
  void ShowLoading() override { Log.push_back("loading"); }
  void UnloadLoading() override { Log.push_back("unload loading"); }
  void DoEvents() override { Log.push_back("events"); }
  void ClearArena() override { Log.push_back("clear"); }
  void DrawArena() override { Log.push_back("draw"); }
  std::string LevelFolder() override { return Folder; }
  void LoadSounds(const std::string& musicFile) override { Log.push_back("sounds " + musicFile); }
  bool LoadPictures() override {
    Log.push_back("pictures");
    return PicturesLoad;
  }
  void LevelFailed(const std::string& message) override {
    Failures.push_back(message);
    Log.push_back("failed " + message);
  }

  void Forget() {
    Log.clear();
    Sounds.clear();
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const std::string& e : Log) n += (e == entry) ? 1 : 0;
    return n;
  }
  // The log entries that start with one of the prefixes, in order.
  std::vector<std::string> Only(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> out;
    for (const std::string& e : Log) {
      for (const char* p : prefixes) {
        if (e.rfind(p, 0) == 0) {
          out.push_back(e);
          break;
        }
      }
    }
    return out;
  }
};

// A game in a folder of fixture levels, on "Normal", with a fixed seed.
class RulesTest : public testing::Test {
 protected:
  void SetUp() override {
    ui.Folder = dir.Path();
    s.Difficulty = 1;
    SeedRandom(20240611);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir.Path() + "/" + name + ".lvl", std::ios::binary) << text;
  }
  void Write(const std::string& name, const LevelSpec& level) { Write(name, Render(level)); }

  // Starts a game on the given first level and forgets what the start did.
  void Start(const LevelSpec& level) {
    Write("m1", level);
    ASSERT_TRUE(StartGame(s, ui)) << (ui.Failures.empty() ? "" : ui.Failures.front());
    ui.Forget();
  }

  // Puts Tamrek on cell (c, r), standing.
  void PlaceTamrek(int c, int r) {
    s.PlayerX = static_cast<int16_t>((c - 1) * kCellPx);
    s.PlayerY = static_cast<int16_t>((r - 1) * kCellPx);
    s.PlayerStep = 17;
    s.PlayerMoving = kFalse;
  }

  static Actor ActorAt(int x, int y, int dir, int step = 1) {
    Actor a;
    a.X = static_cast<int16_t>(x);
    a.Y = static_cast<int16_t>(y);
    a.StartX = a.X;
    a.StartY = a.Y;
    a.Dir = static_cast<int16_t>(dir);
    a.Step = static_cast<int16_t>(step);
    return a;
  }

  TempFolder dir;
  FakeUi ui;
  GameState s;
};

}  // namespace quarrow::test
