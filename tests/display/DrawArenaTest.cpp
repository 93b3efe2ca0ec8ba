// Frame composition from fixture states and fixture pictures: each set of
// sprites is a block of one colour on its transparent background, so a pixel
// of the composed frame tells which picture ended on top.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/ModDirectDraw.h"
#include "files/FileRead.h"
#include "files/Folders.h"
#include "platform/Basics.h"
#include "platform/ui/Controls.h"
#include "tests/support/Bytes.h"
#include "tests/support/Headless.h"
#include "tests/support/TempFolder.h"

using namespace quarrow;
using plat::Color;
using plat::Surface;

namespace {

namespace fs = std::filesystem;

// Tests the arena drawing by writing every picture the display loads as a BMP into a temporary
// `gfx` folder, then composing frames from hand-built `GameState`s and reading pixels back.
// `SetUp` does the work in a fixed order: write the pictures, point the base path at the folder,
// create the 576x576 picture box, call `InitDisplay`, and only then call `LoadCave` and
// `LoadSprites`. Each test changes `s`, calls `DrawArena`, and checks colours through `At` or the
// 1-based `Cell`. Several tests also check how much a frame redraws: an idle tick, a single step,
// a cleared arena, or a frame that cannot be drawn. `TearDown` releases the arena and its
// pictures, then clears the base path.
constexpr Color kBlack{0, 0, 0}, kWhite{255, 255, 255};
constexpr Color kBackground{10, 20, 30}, kWall{90, 60, 40};
constexpr Color cRuby{200, 0, 0}, kEmerald{0, 200, 0}, kAle{220, 160, 0};
constexpr Color kTroll{0, 120, 0}, kTrollDown{0, 160, 40}, kRogue{60, 60, 120}, kDwarf{200, 200, 200};
constexpr Color kDying{250, 100, 250}, kKey1{255, 215, 0}, kKey2{255, 140, 0}, kPortal{100, 0, 255};

// A 32x32 picture of the key colour with a centred square of `size` in `c`.
Surface Block(Color key, Color c, int size) {
  Surface s(32, 32, key);
  // The square starts at 16 - size/2. For size 16 it covers 8..23 and for size 8 it covers 12..19,
  // so pixel 16 is inside both, 10 is inside only the larger one, and 1 is inside neither. The
  // pixel checks in the tests rely on this.
  s.FillRect(plat::Rect{16 - size / 2, 16 - size / 2, size, size}, c);
  return s;
}

// Fixture shared by every test below. Each test starts with cave 1 and the full sprite set loaded,
// and with Tamrek alone at (288, 320).
class DisplayTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    root = temp.Path();
    fs::create_directories(root / "gfx");
    // The loaders resolve `gfx/...` against this base path, so it must be set before `LoadCave` or
    // `LoadSprites`.
    files::SetBasePath(root.string());
    auto save = [&](const std::string& name, const Surface& s) { ASSERT_TRUE(s.SaveBmp((root / "gfx" / name).string())); };
    save("cavewall1.bmp", Surface(32, 32, kWall));
    save("background1.bmp", Surface(576, 576, kBackground));
    const char* dirs[4] = {"up", "dn", "lt", "rt"};
    // Tamrek has walking frames 1..17 in each of four directions and dying frames 1..16. Trolls
    // and rogues have frames 1..16 only, so a troll step of 17 or more has no picture.
    for (int i = 1; i <= 17; ++i) {
      for (auto d : dirs) save("dwarf_" + std::string(d) + "_" + std::to_string(i) + ".bmp", Block(kBlack, kDwarf, 8));
      if (i <= 16) save("dwarf_die_" + std::to_string(i) + ".bmp", Block(kBlack, kDying, 8));
    }
    for (int i = 1; i <= 16; ++i)
      for (auto d : dirs) {
        // Trolls fill their whole picture with no key-coloured border. The "dn" set gets its own
        // colour so a test can tell which direction was drawn.
        Surface troll(32, 32, std::string(d) == "dn" ? kTrollDown : kTroll);
        troll.SetPixel(1, 1, kWhite);  // white inside an actor is drawn
        save("troll_" + std::string(d) + "_" + std::to_string(i) + ".bmp", troll);
        save("rogue_" + std::string(d) + "_" + std::to_string(i) + ".bmp", Block(kBlack, kRogue, 16));
      }
    for (int i = 1; i <= 8; ++i) {
      // Gems, the key gem, the portal and the mug are keyed on white, unlike actors, which are
      // keyed on black.
      Surface ruby = Block(kWhite, cRuby, 16);
      save("ruby" + std::to_string(i) + ".bmp", ruby);
      save("emerald" + std::to_string(i) + ".bmp", Block(kWhite, kEmerald, 16));
      save("amethyst" + std::to_string(i) + ".bmp", Block(kWhite, kEmerald, 16));
      save("diamond" + std::to_string(i) + ".bmp", Block(kWhite, kEmerald, 16));
      save("keygem" + std::to_string(i) + ".bmp", Block(kWhite, i == 1 ? kKey1 : kKey2, 16));
      save("portal" + std::to_string(i) + ".bmp", Block(kWhite, kPortal, 16));
    }
    save("dwarvenale.bmp", Block(kWhite, kAle, 8));

    // A 576-pixel side holds 18 cells of 32 pixels.
    arena = std::make_unique<plat::PictureBox>("Arena", -1, plat::Rect{0, 0, 576, 576});
    InitDisplay(*arena);
    std::string error;
    ASSERT_TRUE(LoadCave(1, &error)) << error;
    ASSERT_TRUE(LoadSprites(&error)) << error;
    s = GameState{};
    // Position (288, 320) lies in cell (10, 11), because 288/32 + 1 = 10 and 320/32 + 1 = 11. Step
    // 17 is the last walking frame written for Tamrek.
    s.PlayerX = 288;
    s.PlayerY = 320;
    s.PlayerDir = 2;
    s.PlayerStep = 17;
  }
  void TearDown() override {
    ReleaseArena();
    files::SetBasePath("");
    HeadlessTest::TearDown();
  }
  Color At(int x, int y) { return arena->Picture().Pixel(x, y); }
  // Pixel of cell (c, r) at offset (dx, dy) from its top-left corner.
  Color Cell(int c, int r, int dx, int dy) { return At((c - 1) * 32 + dx, (r - 1) * 32 + dy); }

  testing_support::TempFolder temp;
  fs::path root;
  std::unique_ptr<plat::PictureBox> arena;
  GameState s;
};

TEST_F(DisplayTest, CellStacksWallThenGemThenAle) {
  s.WallMap(3, 4) = 1;
  s.GemMap(3, 4) = GemCell{static_cast<uint8_t>(GemKind::kRuby), 1};
  s.AleMap(3, 4) = 1;
  DrawArena(s);
  EXPECT_EQ(Cell(3, 4, 16, 16), kAle);   // the mug on top
  // Pixel 10 is inside the ruby's 16-pixel square but outside the mug's 8-pixel square.
  EXPECT_EQ(Cell(3, 4, 10, 10), cRuby);  // the gem around it
  EXPECT_EQ(Cell(3, 4, 1, 1), kWall);    // the wall where both are transparent
  EXPECT_EQ(Cell(5, 4, 1, 1), kBackground);
}

TEST_F(DisplayTest, AnyNonZeroWallValueIsDrawnAsWall) {
  s.WallMap(1, 1) = 1;
  s.WallMap(2, 1) = 2;
  // The wall map is tested with a negative value as well as 1 and 2.
  s.WallMap(3, 1) = -7;
  DrawArena(s);
  EXPECT_EQ(Cell(1, 1, 5, 5), kWall);
  EXPECT_EQ(Cell(2, 1, 5, 5), kWall);
  EXPECT_EQ(Cell(3, 1, 5, 5), kWall);
}

TEST_F(DisplayTest, ActorsStackTrollsThenRoguesThenTamrek) {
  s.Trolls.push_back(Actor{4, 3, 288, 320, 288, 320});
  s.Rogues.push_back(Actor{4, 3, 288, 320, 288, 320});
  DrawArena(s);
  // All three actors share a top-left corner. The centre shows Tamrek's 8-pixel square, offset 10
  // shows the rogue's 16-pixel square, and offset 3 shows the troll's full picture.
  EXPECT_EQ(At(288 + 16, 320 + 16), kDwarf);
  EXPECT_EQ(At(288 + 10, 320 + 10), kRogue);
  EXPECT_EQ(At(288 + 3, 320 + 3), kTroll);
}

TEST_F(DisplayTest, TransparentColoursFollowTheKindOfPicture) {
  s.Trolls.push_back(Actor{4, 1, 64, 64, 64, 64});
  s.GemMap(5, 5) = GemCell{static_cast<uint8_t>(GemKind::kRuby), 1};
  DrawArena(s);
  EXPECT_EQ(At(64 + 1, 64 + 1), kWhite);        // white inside a troll is drawn
  EXPECT_EQ(Cell(5, 5, 1, 1), kBackground);     // white around a gem is not
  // Cell (10, 11) is Tamrek's cell, and its corner lies outside his square.
  EXPECT_EQ(Cell(10, 11, 1, 1), kBackground);   // black around Tamrek is not
}

TEST_F(DisplayTest, FreshTrollHiddenDirectionlessFacesDown) {
  // The actor at 64 has step 0 and is expected not to be drawn. The one at 128 has direction 0 and
  // step 5 and is expected to show the "dn" picture.
  s.Trolls.push_back(Actor{4, 0, 64, 64, 64, 64});
  s.Trolls.push_back(Actor{0, 5, 128, 64, 128, 64});
  DrawArena(s);
  EXPECT_EQ(At(64 + 5, 64 + 5), kBackground);
  EXPECT_EQ(At(128 + 5, 64 + 5), kTrollDown);
}

TEST_F(DisplayTest, DyingTamrekIsHiddenFromStepSeventeen) {
  s.PlayerDying = kTrue;
  // Dying frames exist only for steps 1..16, so step 17 must draw nothing while step 5 draws the
  // dying picture.
  s.PlayerStep = 17;
  DrawArena(s);
  EXPECT_EQ(At(288 + 16, 320 + 16), kBackground);
  s.PlayerStep = 5;
  DrawArena(s);
  EXPECT_EQ(At(288 + 16, 320 + 16), kDying);
}

TEST_F(DisplayTest, KeyGemFrameZeroIsDrawnAsOneAndBecomesOne) {
  s.KeyGemShown = kTrue;
  s.KeyGemFrame = 0;
  s.KeyGemX = 512;
  s.KeyGemY = 32;
  s.PortalShown = kTrue;
  s.PortalFrame = 0;
  s.PortalX = 32;
  s.PortalY = 512;
  // `DrawArena` takes the state by non-const reference. This snapshot is used to prove that only
  // the two frame counters change, with frame 0 drawn as frame 1 and stored back as 1.
  const GameState before = s;
  DrawArena(s);
  EXPECT_EQ(At(512 + 16, 32 + 16), kKey1);
  EXPECT_EQ(s.KeyGemFrame, 1);
  EXPECT_EQ(At(32 + 16, 512 + 16), kPortal);
  EXPECT_EQ(s.PortalFrame, 1);
  GameState rest = s;
  rest.KeyGemFrame = before.KeyGemFrame;
  rest.PortalFrame = before.PortalFrame;
  EXPECT_TRUE(rest == before);  // drawing changes nothing else
  s.KeyGemFrame = 2;
  DrawArena(s);
  EXPECT_EQ(At(512 + 16, 32 + 16), kKey2);
}

TEST_F(DisplayTest, MissingPictureNamedOldSpritesKept) {
  fs::remove(root / "gfx" / "troll_lt_9.bmp");
  std::string error;
  // A failed reload reports the missing file by name and keeps the previously loaded set in use.
  // The troll at direction 3 and step 9 below uses exactly the deleted picture.
  EXPECT_FALSE(LoadSprites(&error));
  EXPECT_NE(error.find("troll_lt_9.bmp"), std::string::npos) << error;
  s.Trolls.push_back(Actor{3, 9, 64, 64, 64, 64});
  DrawArena(s);
  EXPECT_EQ(At(64 + 5, 64 + 5), kTroll);  // still drawn from the set loaded before

  fs::remove(root / "gfx" / "background1.bmp");
  EXPECT_FALSE(LoadCave(1, &error));
  EXPECT_NE(error.find("background1.bmp"), std::string::npos) << error;
}

TEST_F(DisplayTest, PicturesOfOtherSizesAreScaledToTheirPlace) {
  Surface big(64, 48, kEmerald);
  ASSERT_TRUE(big.SaveBmp((root / "gfx" / "cavewall2.bmp").string()));
  ASSERT_TRUE(Surface(100, 100, cRuby).SaveBmp((root / "gfx" / "background2.bmp").string()));
  std::string error;
  ASSERT_TRUE(LoadCave(2, &error)) << error;
  // Pictures are scaled to their place when loaded: the 64x48 wall becomes 32x32 and the 100x100
  // background becomes 576x576. Pixel (575, 575) therefore shows the ruby background.
  EXPECT_EQ(modDX().WallTile.Width(), 32);
  EXPECT_EQ(modDX().WallTile.Height(), 32);
  EXPECT_EQ(modDX().BackgroundSurface.Width(), 576);
  DrawArena(s);
  EXPECT_EQ(At(575, 575), cRuby);
}

// Every pixel of two pictures of the same size that differ, up to a few.
std::vector<std::string> Differences(const Surface& a, const Surface& b) {
  std::vector<std::string> out;
  for (int y = 0; y < a.Height() && out.size() < 5; ++y)
    for (int x = 0; x < a.Width() && out.size() < 5; ++x)
      if (!(a.Pixel(x, y) == b.Pixel(x, y))) out.push_back(std::to_string(x) + "," + std::to_string(y));
  return out;
}

// The changes build on each other because `s` carries over from step to step. After each step the
// drawn frame, which may have redrawn only part of the picture, is compared with a full redraw of
// the same state. `ForgetShownFrame` forces that full redraw.
TEST_F(DisplayTest, ChangedCellsFrameEqualsWholeFrame) {
  s.Trolls.push_back(Actor{4, 0, 64, 64, 64, 64});
  s.Rogues.push_back(Actor{3, 2, 200, 96, 200, 96});
  s.GemMap(3, 3) = GemCell{static_cast<uint8_t>(GemKind::kRuby), 1};
  s.GemMap(9, 12) = GemCell{static_cast<uint8_t>(GemKind::kEmerald), 4};
  s.WallMap(2, 2) = 1;
  const struct {
    const char* what;
    void (*change)(GameState&);
  } steps[] = {
      {"first frame", [](GameState&) {}},
      {"nothing moved", [](GameState&) {}},
      {"the troll takes its first step", [](GameState& g) { g.Trolls[0].Step = 1; }},
      {"the troll walks across a cell edge", [](GameState& g) { g.Trolls[0].X = 94; g.Trolls[0].Step = 16; }},
      {"the troll steps across a cell corner", [](GameState& g) { g.Trolls[0].X = 98; g.Trolls[0].Y = 70; }},
      {"the rogue walks into the troll's trail", [](GameState& g) { g.Rogues[0].X = 100; g.Rogues[0].Y = 72; }},
      {"both walk apart on a gem that turns", [](GameState& g) {
         g.Trolls[0].X = 66;
         g.Rogues[0].Y = 100;
         g.GemMap(3, 3).Frame = 3;
       }},
      {"the troll stands 2 pixels into a wall's cell", [](GameState& g) { g.Trolls[0].X = 2; g.Trolls[0].Y = 32; }},
      {"and steps back off the wall", [](GameState& g) { g.Trolls[0].X = 0; }},
      {"Tamrek walks onto the rogue", [](GameState& g) { g.PlayerX = 202; g.PlayerY = 96; g.PlayerStep = 3; }},
      {"every gem turns", [](GameState& g) { g.GemMap(3, 3).Frame = 2; g.GemMap(9, 12).Frame = 5; }},
      {"a gem is taken and a mug lies there", [](GameState& g) { g.GemMap(3, 3).Kind = 0; g.AleMap(3, 3) = 1; }},
      {"the mug is drunk", [](GameState& g) { g.AleMap(3, 3) = 0; }},
      {"the key gem and the portal show", [](GameState& g) {
         g.KeyGemShown = g.PortalShown = kTrue;
         g.KeyGemX = g.KeyGemY = 32;
         g.PortalX = g.PortalY = 512;
       }},
      {"a wall appears under the troll", [](GameState& g) { g.WallMap(3, 3) = 1; }},
      {"the wall goes again", [](GameState& g) { g.WallMap(3, 3) = 0; }},
      {"a monster half outside the field", [](GameState& g) { g.Rogues[0].X = -10; g.Rogues[0].Y = 560; }},
      {"the troll is gone from the list", [](GameState& g) { g.Trolls.clear(); }},
      {"Tamrek dies", [](GameState& g) { g.PlayerDying = kTrue; g.PlayerStep = 2; }},
      {"and is hidden", [](GameState& g) { g.PlayerStep = 17; }},
  };
  for (const auto& step : steps) {
    step.change(s);
    DrawArena(s);
    const Surface drawn = arena->Picture().Copy();
    ForgetShownFrame();
    GameState again = s;
    DrawArena(again);
    // A full redraw of a copy of the state must not change it beyond what the partial draw already
    // changed, such as gem or key frames.
    EXPECT_TRUE(again == s) << step.what;
    EXPECT_EQ(Differences(drawn, arena->Picture()), std::vector<std::string>{}) << step.what;
  }
}

// A cave background of 8 bits a pixel, as the shipped ones are, shows pixel
// for pixel wherever no picture covers it: drawn whole, and redrawn in part
// when a troll moves on; a wall stands on it in its cell.
TEST_F(DisplayTest, AnEightBitBackgroundShowsPixelForPixel) {
  const std::vector<uint32_t> palette = {0x0A141E, 0x2A3B4C, 0x5A6B7C, 0x8A9BAC, 0x102030};
  // Each pixel gets a palette index from 0 to 4 that varies along rows, columns and 7x5 blocks, so
  // any shift or wrong row in the background shows up as a colour mismatch.
  auto index = [](int x, int y) { return (x + 2 * y + (x / 7) * (y / 5)) % 5; };
  std::ofstream((root / "gfx" / "background3.bmp").string(), std::ios::binary)
      << testing_support::Bmp8(576, 576, palette, index);
  ASSERT_TRUE(Surface(32, 32, kWall).SaveBmp((root / "gfx" / "cavewall3.bmp").string()));
  std::string error;
  ASSERT_TRUE(LoadCave(3, &error)) << error;
  EXPECT_TRUE(modDX().BackgroundSurface.Paletted());
  s.WallMap(2, 2) = 1;
  s.Trolls.push_back(Actor{4, 1, 128, 128, 128, 128});
  auto inside = [](int x, int y, int left, int top, int size) {
    return x >= left && x < left + size && y >= top && y < top + size;
  };
  auto check = [&](int trollX, const char* when) {
    std::vector<std::string> wrong;
    for (int y = 0; y < 576; ++y)
      for (int x = 0; x < 576; ++x) {
        // Skips the places that pictures cover: the wall cell at 32..63, the troll's 32-pixel
        // square, and Tamrek's 8-pixel square at 300..307 by 332..339.
        if (inside(x, y, 32, 32, 32) || inside(x, y, trollX, 128, 32) || inside(x, y, 288 + 12, 320 + 12, 8)) continue;
        const uint32_t c = palette[static_cast<size_t>(index(x, y))];
        // Unpacks each 0xRRGGBB palette entry into a `Color` for comparison.
        const Color want{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
        if (!(At(x, y) == want) && wrong.size() < 5) wrong.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    EXPECT_EQ(wrong, std::vector<std::string>{}) << when;
    EXPECT_EQ(Cell(2, 2, 5, 5), kWall) << when;
    EXPECT_EQ(At(trollX + 5, 140), kTroll) << when;
  };
  DrawArena(s);
  check(128, "drawn whole");
  s.Trolls[0].X = 150;
  DrawArena(s);
  check(150, "redrawn where the troll was and is");
}

// A tick where nothing changed draws nothing; a troll's step draws where it
// was and where it is, not the rest of the cells it stands in.
TEST_F(DisplayTest, IdleTickDrawsNothingAStepDrawsItsTrail) {
  s.Trolls.push_back(Actor{4, 1, 128, 128, 128, 128});
  DrawArena(s);
  const Color mark{1, 2, 3};
  // Column 170 lies in cell column 6 (160..191) and row 140 in cell row 5. The troll at 128..159
  // stays in column 5.
  arena->Picture().SetPixel(170, 140, mark);  // in cell (6, 5), beside the troll
  arena->Picture().SetPixel(500, 40, mark);   // far from anything
  arena->Picture().SetPixel(128, 140, mark);  // on the troll's first column
  // With nothing changed, none of the three marks may be painted over.
  DrawArena(s);
  EXPECT_EQ(At(170, 140), mark);
  EXPECT_EQ(At(128, 140), mark);
  // At X = 130 the troll covers columns 130..161. Column 128 must be cleared back to the
  // background, pixel 161 must show the troll, and pixel 170 in the same cell must keep its mark.
  s.Trolls[0].X = 130;  // the troll's 32 pixels now reach into cell (6, 5)
  DrawArena(s);
  EXPECT_EQ(At(128, 140), kBackground);
  EXPECT_EQ(At(161, 140), kTroll);
  EXPECT_EQ(At(170, 140), mark);
  EXPECT_EQ(At(500, 40), mark);
}

TEST_F(DisplayTest, ClearedArenaIsNextDrawnWhole) {
  DrawArena(s);
  // `Cls` leaves the picture black. The next `DrawArena` must repaint all of it, not just what
  // changed in the state.
  arena->Cls();
  EXPECT_EQ(At(500, 40), kBlack);
  DrawArena(s);
  EXPECT_EQ(At(500, 40), kBackground);
  EXPECT_EQ(At(288 + 16, 320 + 16), kDwarf);
}

TEST_F(DisplayTest, UndrawableFrameLeavesTheLastOne) {
  s.Trolls.push_back(Actor{4, 1, 128, 128, 128, 128});
  DrawArena(s);
  const Surface before = arena->Picture().Copy();
  s.PlayerX = 64;          // Tamrek moves...
  s.Trolls[0].Step = 20;   // ...but a troll has a frame no set holds
  // Step 20 has no troll picture, so the frame is abandoned and the picture is left exactly as it
  // was, including Tamrek's move.
  DrawArena(s);
  EXPECT_EQ(Differences(before, arena->Picture()), std::vector<std::string>{});
  s.Trolls[0].Step = 2;
  DrawArena(s);
  EXPECT_EQ(At(64 + 16, 320 + 16), kDwarf);
  // The next drawable frame must still clear Tamrek's old place, so changes from an abandoned
  // frame are not lost.
  EXPECT_EQ(At(288 + 16, 320 + 16), kBackground);
}


TEST_F(DisplayTest, LevelChangeReadsOnlyPicturesThatChanged) {
  ASSERT_TRUE(Surface(32, 32, kEmerald).SaveBmp((root / "gfx" / "cavewall2.bmp").string()));
  ASSERT_TRUE(Surface(576, 576, cRuby).SaveBmp((root / "gfx" / "background2.bmp").string()));
  std::string error;
  // The same cave style again: no file at all.
  uint64_t before = files::FilesRead();
  ASSERT_TRUE(LoadLevelPictures(1, &error)) << error;
  // Cave 1 is already loaded from `SetUp`, so asking for it again must read no file.
  EXPECT_EQ(files::FilesRead() - before, 0u);
  // Another style: its two pictures, the sprites stay.
  before = files::FilesRead();
  ASSERT_TRUE(LoadLevelPictures(2, &error)) << error;
  // A new cave style reads only its wall and background pictures, which is 2 files.
  EXPECT_EQ(files::FilesRead() - before, 2u);
  DrawArena(s);
  EXPECT_EQ(At(5, 5), cRuby);
  // The play field gone, every picture goes with it; the next reads all.
  ReleaseArena();
  EXPECT_TRUE(modDX().Sprites.RubySprites[0].Empty());
  EXPECT_TRUE(modDX().BackgroundSurface.Empty());
  InitDisplay(*arena);
  before = files::FilesRead();
  ASSERT_TRUE(LoadLevelPictures(2, &error)) << error;
  // After `ReleaseArena` every picture must be read again: 68 walking, 16 dying, 64 troll, 64
  // rogue, 48 gem-type and 1 mug picture make 261 sprites, plus the wall and background give 263.
  EXPECT_EQ(files::FilesRead() - before, 263u);
}

}  // namespace

