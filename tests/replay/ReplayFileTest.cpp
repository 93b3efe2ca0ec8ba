// The replay file: what is written reads back the same, and the reader takes
// nothing it has not checked.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace quarrow::replay {
namespace {

// A replay of the given format with every line in use: in format 1 the
// carried line names every field, in format 2 only the clock's ticks, and a
// closed game says in which message loop of its last tick it was closed.
Replay Sample(int format = kReplayFormat) {
  // Builds a replay in which every line of the given format has a value worth checking, so both
  // the round trip and each damage case start from text the reader accepts.
  Replay r;
  r.format = format;
  r.program = {1, 0, 0};
  r.difficulty = 2;
  // The largest 64-bit unsigned value, so the written seed has twenty digits; the "seed too big"
  // case adds one to it and must be refused.
  r.seed = 18446744073709551615ull;
  r.carried.ClockTicks = 7;
  // Only format 1 writes these carried fields; format 2 writes only the clock's ticks, so setting
  // them there would not survive a round trip.
  if (format == 1) {
    r.carried.PlayerMoving = -1;
    r.carried.PlayerPrevX = -2;
    r.carried.AleDuration = 10;
    r.carried.KeyGemFrame = 8;
    // Frames cycle through 0 to 8 by cell index, so the written frames line begins "012345678012",
    // as the plain-text case expects, and every value stays inside the range the reader checks.
    for (size_t i = 0; i < r.carried.Frames.size(); ++i) r.carried.Frames[i] = static_cast<int16_t>(i % 9);
  }
  // One hash per level the game reached, in level order starting at 1; the reader refuses a gap, a
  // number past the last level, or a hash that is not sixteen lower-case hex digits.
  r.levels = {{1, 0x0123456789abcdefull}, {2, 0xfedcba9876543210ull}};
  // Each entry is the input tick at which the held keys change: ticks rise, the keys differ from
  // the entry before, and the first entry holds at least one key. Entry 17 releases everything and
  // is written as "-".
  r.keys = {{0, kRight}, {16, kRight | kSpace}, {17, 0}, {400, kF1 | kUp | kDown | kLeft}};
  r.ending = Ending::Over;
  // Delivered ticks, 1200, must be at least the 500 input ticks of the result; the damage case
  // that writes 499 is refused.
  r.delivered = 1200;
  // Score, level, lives, input ticks and state hash; the last keys entry, at tick 400, lies before
  // these 500 ticks, so moving it to 500 is refused.
  r.result = {-5, 2, 0, 500, 0xdeadbeef00c0ffeeull};
  return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  for (int format : {1, 2}) {
    for (Ending e : {Ending::Closed, Ending::Over, Ending::Won}) {
      for (uint16_t closedIn : {0, 2}) {
        // A closing message loop is written only for a game of format 2 that ended closed; every
        // other combination has to keep 0.
        if (closedIn != 0 && (format == 1 || e != Ending::Closed)) continue;  // only a closed game of format 2 says it
        Replay r = Sample(format);
        r.ending = e;
        r.closedIn = closedIn;
        const std::string text = Write(r);
        Replay back;
        std::string error;
        ASSERT_TRUE(Parse(text, back, error)) << error << "\n" << text;
        // Equality covers every field, so a field the writer drops or the reader misreads fails
        // here.
        EXPECT_EQ(back, r) << text;
        // Writing the read-back replay again must give the same bytes, so each replay has exactly
        // one text.
        EXPECT_EQ(Write(back), text);
      }
    }
  }
}

// Looks for fragments rather than whole files, so the test holds however the lines around them are
// ordered.
TEST(ReplayFile, TheTextIsPlain) {
  Replay closed = Sample();
  closed.ending = Ending::Closed;
  // A closed game names its message loop after the delivered count, giving "end closed 1200 1".
  closed.closedIn = 1;
  const struct Case {
    Replay replay;
    std::vector<std::string> lines;
  } cases[] = {
      {Sample(),
       {"quarrow replay 2\n", "\ncarried clock=7\nlevel 1 ", "\nkeys 16 SR\n", "\nkeys 17 -\n",
        "\nlevel 2 fedcba9876543210\n", "\nend over 1200\n",
        "\nresult score=-5 level=2 lives=0 ticks=500 state=deadbeef00c0ffee\n"}},
      {closed, {"\nend closed 1200 1\n"}},
      {Sample(1),
       {"quarrow replay 1\n",
        "\ncarried clock=7 moving=-1 dying=0 prevx=-2 prevy=0 ale=10 keyframe=8 portalframe=0 won=0\nframes 012345678012",
        "\nend over 1200\n"}},
  };
  // Each expected fragment includes its neighbouring line breaks, so a match proves those lines
  // are adjacent.
  for (const Case& c : cases) {
    const std::string text = Write(c.replay);
    for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  // A format 2 replay carries no cell frames at all, so the word must not appear anywhere in its
  // text.
  EXPECT_EQ(Write(Sample()).find("frames"), std::string::npos);
}

// Replaces the first occurrence of from with to.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
  // Only the first occurrence is replaced, so an edit aimed at one key line leaves the other lines
  // alone.
  const size_t at = text.find(from);
  // A missing target fails the test but still returns the text unchanged, so a case whose edit
  // missed cannot pass by accident.
  if (at == std::string::npos) ADD_FAILURE() << "no " << from;
  else text.replace(at, from.size(), to);
  // Takes the text by value and returns the edited copy, so one written sample can be damaged in
  // many ways.
  return text;
}

// Each case damages freshly written valid text in one way and expects Parse to refuse it with a
// message containing the given words.
TEST(ReplayFile, EveryFaultIsRefusedAndNamed) {
  // Most faults are made in a replay of today's format; those of the lines
  // only the first format has are made in one of that.
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    const char* says;
    // Cases on lines that only format 1 writes, such as the frames line or the full carried line,
    // set 1 here; the others use the current format.
    int format = kReplayFormat;
  } cases[] = {
      {"empty", [](const std::string&) { return std::string(); }, "ends too early"},
      {"another file", [](const std::string&) { return std::string("score,level\n"); }, "not a Quarrow replay"},
      {"newer kind", [](const std::string& t) { return Edit(t, "quarrow replay 2", "quarrow replay 3"); }, "newer kind"},
      {"format 0", [](const std::string& t) { return Edit(t, "quarrow replay 2", "quarrow replay 0"); },
       "not a Quarrow replay"},
      {"cut short", [](const std::string& t) { return t.substr(0, t.find("keys")); }, "line 8: the replay ends too early"},
      {"cut short, format 1", [](const std::string& t) { return t.substr(0, t.find("keys")); },
       "line 9: the replay ends too early", 1},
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
      {"clock unit, format 1", [](const std::string& t) { return Edit(t, "clock=7", "clock=21"); }, "took over", 1},
      {"no clock", [](const std::string& t) { return Edit(t, "carried clock=7", "carried"); }, "took over"},
      {"a field format 2 does not carry", [](const std::string& t) { return Edit(t, "clock=7", "clock=7 moving=0"); },
       "took over"},
      {"flag", [](const std::string& t) { return Edit(t, "moving=-1", "moving=1"); }, "took over", 1},
      {"frame of the key gem", [](const std::string& t) { return Edit(t, "keyframe=8", "keyframe=9"); }, "took over", 1},
      {"fields swapped", [](const std::string& t) { return Edit(t, "clock=7 moving=-1", "moving=-1 clock=7"); },
       "took over", 1},
      {"a field missing, format 1", [](const std::string& t) { return Edit(t, " won=0", ""); }, "took over", 1},
      {"a cell's frame", [](const std::string& t) { return Edit(t, "frames 0", "frames 9"); }, "0 to 8", 1},
      {"frames short", [](const std::string& t) { return Edit(t, "frames 0", "frames "); }, "324", 1},
      {"frames in format 2",
       [](const std::string& t) { return Edit(t, "level 1 ", "frames " + std::string(324, '0') + "\nlevel 1 "); },
       "names no level", 2},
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
      {"a loop of a game not closed", [](const std::string& t) { return Edit(t, "end over 1200", "end over 1200 1"); },
       "message loop"},
      {"loop 0", [](const std::string& t) { return Edit(t, "end over 1200", "end closed 1200 0"); }, "message loop"},
      {"loop 256", [](const std::string& t) { return Edit(t, "end over 1200", "end closed 1200 256"); },
       "message loop"},
      {"a loop in format 1", [](const std::string& t) { return Edit(t, "end over 1200", "end closed 1200 1"); },
       "message loop", 1},
      {"five words", [](const std::string& t) { return Edit(t, "end over 1200", "end closed 1200 1 1"); },
       "how the game ended"},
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
    const std::string text = c.damage(Write(Sample(c.format)));
    Replay r;
    std::string error;
    // Refusal alone is not enough; the next line also checks that the message names this fault.
    EXPECT_FALSE(Parse(text, r, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

// A game of a cave pack names the pack (any folder name, written in one
// word) and its number of caves; a replay without the line, as every older
// one, is of the shipped caves.
TEST(ReplayFile, APackIsNamedInOneWord) {
  // Without a pack the writer emits no pack line, and the last level defaults to 50.
  Replay r = Sample();
  EXPECT_EQ(Write(r).find("\npack "), std::string::npos);
  EXPECT_EQ(LastLevelOf(r), 50);
  // An apostrophe, blanks and a percent sign test the escaping: each is written as a percent sign
  // and two upper-case hex digits, keeping the name one word.
  r.pack = "Ann's caves 100%";
  r.packCaves = 3;
  const std::string text = Write(r);
  // The pack line goes after the carried line and just before the first level line.
  EXPECT_LT(text.find("\ncarried "), text.find("\npack "));
  EXPECT_NE(text.find("\npack Ann%27s%20caves%20100%25 3\nlevel 1 "), std::string::npos) << text;
  Replay back;
  std::string error;
  ASSERT_TRUE(Parse(text, back, error)) << error;
  EXPECT_EQ(back, r);
  // With a pack, the last level is the pack's cave count, here 3, instead of 50.
  EXPECT_EQ(LastLevelOf(back), 3);
}

// Each case swaps the pack line of valid text; names that decode to a path step, a separator or a
// line break are refused, and so is any escape other than upper-case hex for a character that
// needs one ("%6Dine" decodes to "mine" but is refused), so one folder has one spelling.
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
  // "pack mine 1" is refused because the sample names level 2, more caves than the pack claims;
  // counts outside 1 to 50 get their own message.
  for (const auto& c : cases) {
    const std::string text = Edit(good, "pack mine 3", c.line);
    Replay back;
    std::string error;
    EXPECT_FALSE(Parse(text, back, error)) << c.line;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.line << ": " << error;
  }
}

TEST(ReplayFile, AReplayFarTooLargeIsNotRead) {
  // Starts from valid text and pads it one byte past the limit, so the size alone accounts for the
  // refusal.
  std::string huge = Write(Sample());
  huge.resize(kMaxReplayBytes + 1, 'x');
  Replay r;
  std::string error;
  // The size check comes first, so the error says "too large" rather than naming the first bad
  // line.
  EXPECT_FALSE(Parse(huge, r, error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

// The number of fields of an aggregate: the most initializers it takes.
struct AnyField {
  // Converts to any type, so one AnyField can stand in for a field of any type in a brace
  // initializer.
  template <class T>
  operator T() const;  // only asked whether it would convert, never called
};
// Adds one AnyField at a time while T can still be brace-initialized from that many, then returns
// the count; for a struct of three fields, four initializers fail and the result is 3.
template <class T, class... Fields>
constexpr size_t FieldCount() {
  // The requires expression only checks that the initialization would compile; nothing is built or
  // run.
  if constexpr (requires { T{Fields{}..., AnyField{}}; }) return FieldCount<T, Fields..., AnyField>();
  else return sizeof...(Fields);
}

// Each case changes one part of a state with one troll and one rogue, then checks that the hash
// changes; fields with inner parts, such as the maps and monsters, get one case per part.
TEST(ReplayFile, TheStateHashSeesEveryField) {
  // One change for every field of the state (and for every part of a cell
  // and of a monster), made to a state that holds a troll and a rogue.
  using Change = std::function<void(GameState&)>;
  const struct Case {
    const char* field;
    Change change;
  } cases[] = {
      {"WallMap", [](GameState& s) { s.WallMap(18, 18) = 1; }},
      {"WallMap", [](GameState& s) { s.WallMap(1, 1) = 2; }},
      {"GemMap", [](GameState& s) { s.GemMap(7, 3).Kind = kDiamond; }},
      {"GemMap", [](GameState& s) { s.GemMap(18, 18).Frame = 3; }},
      {"AleMap", [](GameState& s) { s.AleMap(5, 9) = 1; }},
      {"Trolls", [](GameState& s) { s.Trolls.push_back({}); }},
      {"Trolls", [](GameState& s) { s.Trolls[0].Dir = 4; }},
      {"Trolls", [](GameState& s) { s.Trolls[0].Step = 5; }},
      {"Trolls", [](GameState& s) { s.Trolls[0].X = 64; }},
      {"Trolls", [](GameState& s) { s.Trolls[0].Y = 64; }},
      {"Trolls", [](GameState& s) { s.Trolls[0].StartX = 64; }},
      {"Trolls", [](GameState& s) { s.Trolls[0].StartY = 64; }},
      {"Rogues", [](GameState& s) { s.Rogues.clear(); }},
      {"Rogues", [](GameState& s) { s.Rogues[0].Dir = 4; }},
      {"Rogues", [](GameState& s) { s.Rogues[0].Step = 5; }},
      {"Rogues", [](GameState& s) { s.Rogues[0].X = 64; }},
      {"Rogues", [](GameState& s) { s.Rogues[0].Y = 64; }},
      {"Rogues", [](GameState& s) { s.Rogues[0].StartX = 64; }},
      {"Rogues", [](GameState& s) { s.Rogues[0].StartY = 64; }},
      {"PlayerX", [](GameState& s) { s.PlayerX = 2; }},
      {"PlayerY", [](GameState& s) { s.PlayerY = 2; }},
      {"PlayerDir", [](GameState& s) { s.PlayerDir = 2; }},
      {"PlayerStep", [](GameState& s) { s.PlayerStep = 17; }},
      {"PlayerMoving", [](GameState& s) { s.PlayerMoving = kTrue; }},
      {"PlayerDying", [](GameState& s) { s.PlayerDying = kTrue; }},
      {"PlayerPrevX", [](GameState& s) { s.PlayerPrevX = 2; }},
      {"PlayerPrevY", [](GameState& s) { s.PlayerPrevY = 2; }},
      {"Score", [](GameState& s) { s.Score = 5; }},
      {"LifeProgress", [](GameState& s) { s.LifeProgress = 5; }},
      {"Lives", [](GameState& s) { s.Lives = 3; }},
      {"AleCount", [](GameState& s) { s.AleCount = 1; }},
      {"AleTimer", [](GameState& s) { s.AleTimer = 1; }},
      {"AleDuration", [](GameState& s) { s.AleDuration = 20; }},
      {"TimeLeft", [](GameState& s) { s.TimeLeft = 1; }},
      {"LevelTime", [](GameState& s) { s.LevelTime = 1; }},
      {"RubyCount", [](GameState& s) { s.RubyCount = 1; }},
      {"EmeraldCount", [](GameState& s) { s.EmeraldCount = 1; }},
      {"AmethystCount", [](GameState& s) { s.AmethystCount = 1; }},
      {"DiamondCount", [](GameState& s) { s.DiamondCount = 1; }},
      {"GemsInLevel", [](GameState& s) { s.GemsInLevel = 1; }},
      {"GemsTaken", [](GameState& s) { s.GemsTaken = 1; }},
      {"KeyGemX", [](GameState& s) { s.KeyGemX = 32; }},
      {"KeyGemY", [](GameState& s) { s.KeyGemY = 32; }},
      {"KeyGemShown", [](GameState& s) { s.KeyGemShown = kTrue; }},
      {"KeyGemFrame", [](GameState& s) { s.KeyGemFrame = 1; }},
      {"KeyGemTaken", [](GameState& s) { s.KeyGemTaken = kTrue; }},
      {"PortalX", [](GameState& s) { s.PortalX = 32; }},
      {"PortalY", [](GameState& s) { s.PortalY = 32; }},
      {"PortalShown", [](GameState& s) { s.PortalShown = kTrue; }},
      {"PortalFrame", [](GameState& s) { s.PortalFrame = 2; }},
      {"LevelIndex", [](GameState& s) { s.LevelIndex = 1; }},
      {"LevelNumber", [](GameState& s) { s.LevelNumber = 1; }},
      {"LevelName", [](GameState& s) { s.LevelName = "x"; }},
      {"MusicFile", [](GameState& s) { s.MusicFile = "x"; }},
      {"CaveStyle", [](GameState& s) { s.CaveStyle = 1; }},
      {"GameWon", [](GameState& s) { s.GameWon = kTrue; }},
      {"ClockTicks", [](GameState& s) { s.ClockTicks = 1; }},
  };
  // One troll and one rogue are added so the cases that index element 0 have something to change,
  // and clearing rogues is a real change.
  GameState base;
  base.Trolls.push_back({});
  base.Rogues.push_back({});
  std::set<std::string> fields;
  for (const Case& c : cases) {
    GameState changed = base;
    c.change(changed);
    // Without this, a change that matches the base value would pass the hash test trivially.
    ASSERT_FALSE(changed == base) << c.field << ": the change changes nothing";
    EXPECT_NE(StateHash(changed), StateHash(base)) << c.field;
    // Several cases share a field name; the set counts each field once for the count check below.
    fields.insert(c.field);
  }
  // The one field the hash leaves out: the difficulty, which the replay
  // holds on a line of its own. Hashing it would change the result of every
  // replay kept so far.
  GameState harder = base;
  harder.Difficulty = 2;
  // The difficulty is left out of the hash, so changing it must leave the hash the same.
  EXPECT_EQ(StateHash(harder), StateHash(base));
  // Counted so the set matches the state's full field count, which FieldCount takes from the
  // aggregate.
  fields.insert("Difficulty");
  // A field added to the state needs a line above.
  EXPECT_EQ(fields.size(), FieldCount<GameState>());
}

TEST(ReplayFile, EveryCarriedFieldIsCopiedWrittenAndRead) {
  // Each field that a game can take over from the last, by its place in the
  // state, with a value of its own that no fresh state has.
  const struct Case {
    const char* field;
    // A pointer to an int16_t member, so one loop can set and read each carried field by place.
    int16_t GameState::*member;
    int16_t value;
  } cases[] = {
      {"ClockTicks", &GameState::ClockTicks, 13},   {"PlayerMoving", &GameState::PlayerMoving, kTrue},
      {"PlayerDying", &GameState::PlayerDying, kTrue}, {"PlayerPrevX", &GameState::PlayerPrevX, -6},
      {"PlayerPrevY", &GameState::PlayerPrevY, 514},  {"AleDuration", &GameState::AleDuration, 33},
      {"KeyGemFrame", &GameState::KeyGemFrame, 5},    {"PortalFrame", &GameState::PortalFrame, 7},
      {"GameWon", &GameState::GameWon, kTrue},
  };
  GameState last;
  // Every value differs from a fresh state's 0, so a field that was never carried fails the check.
  for (const Case& c : cases) last.*c.member = c.value;
  for (int r = 1; r <= kRows; ++r)
    for (int col = 1; col <= kCols; ++col) last.GemMap(col, r).Frame = static_cast<int16_t>((col * 3 + r) % 8 + 1);
  last.Score = 4000;  // not carried: a new game starts from 0

  // What a game that started from them begins with: those, and a fresh state.
  auto startsFrom = [&](const Carried& carried, bool all, const std::string& how) {
    GameState next;
    // Set before StartFrom and expected to be 0 afterwards: apart from the carried fields, the
    // next game begins from a fresh state.
    next.Lives = 2;
    StartFrom(carried, next);
    for (const Case& c : cases) {
      // Format 2 carries only the clock's ticks, so every other field must come back as 0 there.
      const bool kept = all || c.member == &GameState::ClockTicks;
      EXPECT_EQ(next.*c.member, kept ? c.value : 0) << how << ": " << c.field;
    }
    for (int r = 1; r <= kRows; ++r)
      for (int col = 1; col <= kCols; ++col)
        EXPECT_EQ(next.GemMap(col, r).Frame, all ? last.GemMap(col, r).Frame : 0) << how << ": frame " << col << "," << r;
    EXPECT_EQ(next.Score, 0) << how;
    EXPECT_EQ(next.Lives, 0) << how;
  };
  // Takes the carried fields from the finished state, so this pass tests copying alone, with no
  // file in between.
  const Carried carried = CarriedFrom(last);
  startsFrom(carried, true, "copied");

  // Through the file: format 1 names every field, today's only the clock's ticks.
  for (int format : {1, 2}) {
    Replay r = Sample(format);
    r.carried = carried;
    Replay back;
    std::string error;
    // Writes and reads through each format: format 1 must bring back every field and frame, format
    // 2 only the clock's ticks.
    ASSERT_TRUE(Parse(Write(r), back, error)) << error;
    startsFrom(back.carried, format == 1, "format " + std::to_string(format));
  }
}

}  // namespace
}  // namespace quarrow::replay
