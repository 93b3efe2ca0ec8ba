// Small level files for the rules' tests, written the way a level author
// would: one header value per line, one entry per line, one grid row per line.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/LevelFile.h"

namespace quarrow::test {

// Grids are drawn as 18 strings of 18 characters: '.' is 0, '#' is 1 and a
// digit is its own value.
using Picture = std::array<std::string, 18>;

inline Picture EmptyPicture() {
  Picture p;
  p.fill(std::string(18, '.'));
  return p;
}

// The outer ring walled, the inside open.
inline Picture RingPicture() {
  Picture p = EmptyPicture();
  for (int i = 0; i < 18; ++i) {
    p[0][i] = p[17][i] = '#';
    p[i][0] = p[i][17] = '#';
  }
  return p;
}

// Puts value v at cell (column c, row r), both from 1.
inline void Put(Picture& p, int c, int r, char v) { p[r - 1][c - 1] = v; }

struct LevelSpec {
  std::string Title = "Test Cave";
  std::string Number = "1";
  std::string Music = "cave.mid";
  std::string Style = "1";
  std::string LevelTime = "300";
  std::string TimeLeft = "300";
  std::vector<ActorEntry> Trolls;
  std::vector<ActorEntry> Rogues;
  std::vector<ActorEntry> Extras;
  Picture Walls = RingPicture();
  Picture Gems = EmptyPicture();
  Picture Ale = EmptyPicture();
};

inline int CellValue(char ch) {
  if (ch == '#') return 1;
  if (ch >= '0' && ch <= '9') return ch - '0';
  return 0;
}

inline std::string Render(const LevelSpec& l, const std::string& eol = "\n") {
  std::string t;
  auto line = [&](const std::string& s) { t += s + eol; };
  auto entries = [&](const std::vector<ActorEntry>& list) {
    line(std::to_string(list.size()));
    for (const ActorEntry& e : list) {
      line(std::to_string(e.X) + "," + std::to_string(e.Y) + "," + std::to_string(e.Dir));
    }
  };
  auto grid = [&](const char* heading, const Picture& p) {
    line(heading);
    for (const std::string& row : p) {
      std::string s;
      for (size_t c = 0; c < row.size(); ++c) {
        if (c > 0) s += ",";
        s += std::to_string(CellValue(row[c]));
      }
      line(s);
    }
  };
  line(l.Title);
  line(l.Number);
  line(l.Music);
  line(l.Style);
  line(l.LevelTime);
  line(l.TimeLeft);
  entries(l.Trolls);
  entries(l.Rogues);
  entries(l.Extras);
  grid("Walls", l.Walls);
  grid("Gems", l.Gems);
  grid("Ale", l.Ale);
  return t;
}

// "Deep Hall": every item of a level file with a value of its own, grids
// with cells off their diagonal (so that rows and columns cannot be swapped
// unseen) and a value that is no kind of gem (5).
inline LevelSpec SampleLevel() {
  LevelSpec l;
  l.Title = "Deep Hall";
  l.Number = "7";
  l.Music = "deep.mid";
  l.Style = "3";
  l.LevelTime = "250";
  l.TimeLeft = "240";
  l.Trolls = {{64, 96, 4}, {160, 224, 1}};
  l.Rogues = {{320, 32, 3}};
  l.Extras = {{1, 2, 3}};
  Put(l.Walls, 5, 6, '2');
  Put(l.Gems, 2, 3, '1');
  Put(l.Gems, 17, 16, '4');
  Put(l.Gems, 9, 9, '5');
  Put(l.Ale, 4, 12, '1');
  return l;
}

// The level the reader makes of the text, which it must accept.
inline LevelData MustParse(const std::string& text) {
  LevelData d;
  std::string error;
  EXPECT_TRUE(ParseLevel(text, d, error)) << error;
  return d;
}

// A cave as the editor starts one: "New Cave", number 1, "hall.mid", style 1,
// 300 units of time, walled round and empty inside.
inline LevelData WalledCave() {
  LevelData d;
  d.LevelName = "New Cave";
  d.LevelNumber = 1;
  d.MusicFile = "hall.mid";
  d.CaveStyle = 1;
  d.LevelTime = d.TimeLeft = 300;
  for (int r = 1; r <= 18; ++r)
    for (int c = 1; c <= 18; ++c) d.Walls(c, r) = (r == 1 || r == 18 || c == 1 || c == 18) ? 1 : 0;
  return d;
}

}  // namespace quarrow::test
