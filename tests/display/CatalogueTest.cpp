// The asset program wrote every picture the game reads, at the size it is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/Folders.h"
#include "platform/ui/Surface.h"

namespace {

struct Expected {
  std::string name;
  int w, h;
};

std::vector<Expected> Catalogue() {
  std::vector<Expected> all;
  const char* dirs[4] = {"up", "dn", "lt", "rt"};
  for (int i = 1; i <= 17; ++i)
    for (auto d : dirs) all.push_back({"dwarf_" + std::string(d) + "_" + std::to_string(i) + ".bmp", 32, 32});
  for (int i = 1; i <= 16; ++i) {
    all.push_back({"dwarf_die_" + std::to_string(i) + ".bmp", 32, 32});
    for (auto d : dirs) {
      all.push_back({"troll_" + std::string(d) + "_" + std::to_string(i) + ".bmp", 32, 32});
      all.push_back({"rogue_" + std::string(d) + "_" + std::to_string(i) + ".bmp", 32, 32});
    }
  }
  for (const char* set : {"ruby", "diamond", "emerald", "amethyst", "keygem", "portal"})
    for (int i = 1; i <= 8; ++i) all.push_back({set + std::to_string(i) + ".bmp", 32, 32});
  all.push_back({"dwarvenale.bmp", 32, 32});
  for (int n = 1; n <= 6; ++n) {
    all.push_back({"cavewall" + std::to_string(n) + ".bmp", 32, 32});
    all.push_back({"background" + std::to_string(n) + ".bmp", 576, 576});
  }
  all.push_back({"panel.bmp", 220, 600});
  for (const char* icon : {"icon_amethyst", "icon_diamond", "icon_emerald", "icon_ruby"})
    all.push_back({std::string(icon) + ".bmp", 32, 32});
  return all;
}

TEST(Catalogue, EveryPictureOfThePlayFieldIsThereAtItsSize) {
  const std::string gfx = files::BasePath() + "/gfx/";
  const auto all = Catalogue();
  EXPECT_EQ(all.size(), 261u + 12u + 1u + 4u);
  for (const Expected& e : all) {
    std::string error;
    plat::Surface s = plat::Surface::LoadBmp(gfx + e.name, &error);
    ASSERT_FALSE(s.Empty()) << e.name << ": " << error;
    EXPECT_EQ(s.Width(), e.w) << e.name;
    EXPECT_EQ(s.Height(), e.h) << e.name;
  }
}

// The strip of small gems between the counters and the gem box shows the
// game's four kinds only: none of it is the yellow of a gem the game has not.
TEST(Catalogue, ThePanelsGemStripShowsOnlyTheGamesGems) {
  std::string error;
  const plat::Surface panel = plat::Surface::LoadBmp(files::BasePath() + "/gfx/panel.bmp", &error);
  ASSERT_FALSE(panel.Empty()) << error;
  int yellow = 0;
  for (int y = 370; y < 400; ++y)
    for (int x = 0; x < panel.Width(); ++x) {
      const plat::Color c = panel.Pixel(x, y);
      if (c.r == 251 && c.g == 242 && c.b == 54) ++yellow;
    }
  EXPECT_EQ(yellow, 0);
}

}  // namespace
