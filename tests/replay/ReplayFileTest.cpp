// The replay file: what is written reads back the same, and the reader takes
// nothing it has not checked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Replay.h"

namespace quarrow::replay {
namespace {

Replay Sample() {
  Replay r;
  r.program = {1, 0, 0};
  r.difficulty = 2;
  r.seed = 18446744073709551615ull;
  r.carried.ClockTicks = 7;
  r.carried.PlayerMoving = -1;
  r.carried.PlayerPrevX = -2;
  r.carried.AleDuration = 10;
  r.carried.KeyGemFrame = 8;
  for (size_t i = 0; i < r.carried.Frames.size(); ++i) r.carried.Frames[i] = static_cast<int16_t>(i % 9);
  r.levels = {{1, 0x0123456789abcdefull}, {2, 0xfedcba9876543210ull}};
  r.keys = {{0, kRight}, {16, kRight | kSpace}, {17, 0}, {400, kF1 | kUp | kDown | kLeft}};
  r.ending = Ending::Over;
  r.delivered = 1200;
  r.result = {-5, 2, 0, 500, 0xdeadbeef00c0ffeeull};
  return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  for (Ending e : {Ending::Closed, Ending::Over, Ending::Won}) {
    Replay r = Sample();
    r.ending = e;
    const std::string text = Write(r);
    Replay back;
    std::string error;
    ASSERT_TRUE(Parse(text, back, error)) << error << "\n" << text;
    EXPECT_EQ(back, r);
    EXPECT_EQ(Write(back), text);
  }
}

TEST(ReplayFile, TheTextIsPlain) {
  const std::string text = Write(Sample());
  EXPECT_NE(text.find("\nkeys 16 SR\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nkeys 17 -\n"), std::string::npos);
  EXPECT_NE(text.find("\nlevel 2 fedcba9876543210\n"), std::string::npos);
  EXPECT_NE(text.find("\nresult score=-5 level=2 lives=0 ticks=500 state=deadbeef00c0ffee\n"), std::string::npos);
}

// Replaces the first occurrence of from with to.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "no " << from;
  else text.replace(at, from.size(), to);
  return text;
}

TEST(ReplayFile, EveryFaultIsRefusedAndNamed) {
  const std::string good = Write(Sample());
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    const char* says;
  } cases[] = {
      {"empty", [](const std::string&) { return std::string(); }, "ends too early"},
      {"another file", [](const std::string&) { return std::string("score,level\n"); }, "not a Quarrow replay"},
      {"newer kind", [](const std::string& t) { return Edit(t, "quarrow replay 1", "quarrow replay 2"); }, "newer kind"},
      {"cut short", [](const std::string& t) { return t.substr(0, t.find("keys")); }, "line 9: the replay ends too early"},
      {"no last line break", [](const std::string& t) { return t.substr(0, t.size() - 1); }, "no line break"},
      {"carriage return", [](const std::string& t) { return Edit(t, "difficulty 2\n", "difficulty 2\r\n"); },
       "character"},
      {"version", [](const std::string& t) { return Edit(t, "program 1.0.0", "program 1.0"); }, "version"},
      {"version too big", [](const std::string& t) { return Edit(t, "program 1.0.0", "program 1.65536.0"); },
       "version"},
      {"difficulty out of range", [](const std::string& t) { return Edit(t, "difficulty 2", "difficulty 32768"); },
       "difficulty"},
      {"leading zero", [](const std::string& t) { return Edit(t, "difficulty 2", "difficulty 02"); }, "difficulty"},
      {"minus zero", [](const std::string& t) { return Edit(t, "difficulty 2", "difficulty -0"); }, "difficulty"},
      {"plus sign", [](const std::string& t) { return Edit(t, "difficulty 2", "difficulty +2"); }, "difficulty"},
      {"seed too big", [](const std::string& t) { return Edit(t, "seed 18446744073709551615", "seed 18446744073709551616"); },
       "seed"},
      {"two blanks", [](const std::string& t) { return Edit(t, "seed 1", "seed  1"); }, "seed"},
      {"clock unit", [](const std::string& t) { return Edit(t, "clock=7", "clock=21"); }, "took over"},
      {"flag", [](const std::string& t) { return Edit(t, "moving=-1", "moving=1"); }, "took over"},
      {"frame of the key gem", [](const std::string& t) { return Edit(t, "keyframe=8", "keyframe=9"); }, "took over"},
      {"fields swapped", [](const std::string& t) { return Edit(t, "clock=7 moving=-1", "moving=-1 clock=7"); },
       "took over"},
      {"a cell's frame", [](const std::string& t) { return Edit(t, "frames 0", "frames 9"); }, "0 to 8"},
      {"frames short", [](const std::string& t) { return Edit(t, "frames 0", "frames "); }, "324"},
      {"no level", [](const std::string& t) { return Edit(Edit(t, "level 1 0123456789abcdef\n", ""), "level 2 fedcba9876543210\n", ""); },
       "no level"},
      {"level out of order", [](const std::string& t) { return Edit(t, "level 1 ", "level 3 "); }, "level 1 was expected"},
      {"level 51", [](const std::string& t) { return Edit(t, "level 2 ", "level 51 "); }, "level's number"},
      {"hash in capitals", [](const std::string& t) { return Edit(t, "0123456789abcdef", "0123456789ABCDEF"); },
       "level's number"},
      {"short hash", [](const std::string& t) { return Edit(t, "0123456789abcdef", "0123456789abcde"); },
       "level's number"},
      {"ticks out of order", [](const std::string& t) { return Edit(t, "keys 17 -", "keys 16 -"); }, "in order"},
      {"no change", [](const std::string& t) { return Edit(t, "keys 17 -", "keys 17 SR"); }, "do not change"},
      {"nothing at first", [](const std::string& t) { return Edit(t, "keys 0 R", "keys 0 -"); }, "do not change"},
      {"letters out of order", [](const std::string& t) { return Edit(t, "keys 16 SR", "keys 16 RS"); }, "its keys"},
      {"a letter twice", [](const std::string& t) { return Edit(t, "keys 16 SR", "keys 16 SRR"); }, "its keys"},
      {"unknown key", [](const std::string& t) { return Edit(t, "keys 16 SR", "keys 16 SX"); }, "its keys"},
      {"keys after the end", [](const std::string& t) { return Edit(t, "keys 400 ", "keys 500 "); }, "after the last"},
      {"unknown ending", [](const std::string& t) { return Edit(t, "end over", "end lost"); }, "no known way"},
      {"more input ticks than ticks", [](const std::string& t) { return Edit(t, "end over 1200", "end over 499"); },
       "more input ticks"},
      {"result field missing", [](const std::string& t) { return Edit(t, " lives=0", ""); }, "result"},
      {"state not hex", [](const std::string& t) { return Edit(t, "state=deadbeef00c0ffee", "state=deadbeef00c0ffeg"); },
       "result"},
      {"too many ticks", [](const std::string& t) { return Edit(t, "ticks=500", "ticks=10000001"); }, "result"},
      {"more after the result", [](const std::string& t) { return t + "keys 600 U\n"; }, "more after"},
      {"a very long line", [](const std::string& t) { return Edit(t, "seed 1", "seed 1" + std::string(500, '1')); },
       "too long"},
      {"unknown line", [](const std::string& t) { return Edit(t, "keys 0 R\n", "pause 3\nkeys 0 R\n"); }, "how the game ended"},
  };
  for (const Case& c : cases) {
    const std::string text = c.damage(good);
    Replay r;
    std::string error;
    EXPECT_FALSE(Parse(text, r, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

// A game of a cave pack names the pack (any folder name, written in one
// word) and its number of caves; a replay without the line, as every older
// one, is of the shipped caves.
TEST(ReplayFile, APackIsNamedInOneWord) {
  Replay r = Sample();
  EXPECT_EQ(Write(r).find("\npack "), std::string::npos);
  EXPECT_EQ(LastLevelOf(r), 50);
  r.pack = "Ann's caves 100%";
  r.packCaves = 3;
  const std::string text = Write(r);
  EXPECT_NE(text.find("\nframes "), std::string::npos);
  EXPECT_NE(text.find("\npack Ann%27s%20caves%20100%25 3\nlevel 1 "), std::string::npos) << text;
  Replay back;
  std::string error;
  ASSERT_TRUE(Parse(text, back, error)) << error;
  EXPECT_EQ(back, r);
  EXPECT_EQ(LastLevelOf(back), 3);
}

TEST(ReplayFile, APackNameLeadsToOneFolderOnly) {
  Replay r = Sample();
  r.pack = "mine";
  r.packCaves = 3;
  const std::string good = Write(r);
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"pack ..%2Fup 3", "folder"},    {"pack a%2Fb 3", "folder"},  {"pack %2E%2E 3", "folder"},
      {"pack %2E 3", "folder"},        {"pack a%5Cb 3", "folder"},  {"pack a%0Ab 3", "folder"},
      {"pack %6Dine 3", "folder"},     {"pack mine%2 3", "folder"}, {"pack mine%2f 3", "folder"},
      {"pack mine%zz 3", "folder"},    {"pack  3", "folder"},       {"pack mine", "folder"},
      {"pack mine 0", "1 to 50"},      {"pack mine 51", "1 to 50"}, {"pack mine 1", "more caves than"},
  };
  for (const auto& c : cases) {
    const std::string text = Edit(good, "pack mine 3", c.line);
    Replay back;
    std::string error;
    EXPECT_FALSE(Parse(text, back, error)) << c.line;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.line << ": " << error;
  }
}

TEST(ReplayFile, AReplayFarTooLargeIsNotRead) {
  std::string huge = Write(Sample());
  huge.resize(kMaxReplayBytes + 1, 'x');
  Replay r;
  std::string error;
  EXPECT_FALSE(Parse(huge, r, error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(ReplayFile, TheStateHashSeesEveryKindOfField) {
  GameState a;
  const uint64_t base = StateHash(a);
  const std::function<void(GameState&)> changes[] = {
      [](GameState& s) { s.WallMap(18, 18) = 1; },  [](GameState& s) { s.GemMap(1, 1).Frame = 3; },
      [](GameState& s) { s.AleMap(5, 9) = 1; },     [](GameState& s) { s.Trolls.push_back({}); },
      [](GameState& s) { s.Rogues.push_back({}); }, [](GameState& s) { s.Score = 5; },
      [](GameState& s) { s.LevelName = "x"; },      [](GameState& s) { s.MusicFile = "x"; },
      [](GameState& s) { s.ClockTicks = 1; },       [](GameState& s) { s.GameWon = -1; },
      [](GameState& s) { s.PortalFrame = 2; },     [](GameState& s) { s.PlayerPrevY = 2; },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    GameState b;
    changes[i](b);
    EXPECT_NE(StateHash(b), base) << i;
  }
}

}  // namespace
}  // namespace quarrow::replay
