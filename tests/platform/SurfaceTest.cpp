// Pictures from outside through the surface loader: held to the one reading
// rule and the header checks, so that a hostile picture is refused like a
// missing one, with the reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Surface.h"
#include "tests/support/Bytes.h"
#include "tests/support/Headless.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::Bmp;
using testing_support::TempFolder;

void Write(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class PictureLoading : public testing_support::HeadlessTest {};

// Through the surface loader: a picture scaled to a size may declare at most
// eight times that size a side; one beyond is reported like a missing one.
TEST_F(PictureLoading, AHostilePictureIsRefusedLikeAMissingOne) {
  TempFolder dir;
  const std::string ok = (dir / "ok.bmp").string();
  ASSERT_TRUE(plat::Surface(256, 256, plat::Color{1, 2, 3}).SaveBmp(ok));
  std::string error;
  const plat::Surface sprite = plat::Surface::LoadBmp(ok, 32, 32, &error);
  ASSERT_FALSE(sprite.Empty()) << error;
  EXPECT_EQ(sprite.Width(), 32);
  EXPECT_EQ(sprite.Pixel(5, 5), (plat::Color{1, 2, 3}));

  const std::string wide = (dir / "wide.bmp").string();
  ASSERT_TRUE(plat::Surface(257, 8, plat::Color{1, 2, 3}).SaveBmp(wide));
  EXPECT_TRUE(plat::Surface::LoadBmp(wide, 32, 32, &error).Empty());
  EXPECT_NE(error.find("257 by 8 pixels"), std::string::npos) << error;
  EXPECT_FALSE(plat::Surface::LoadBmp(wide, &error).Empty()) << error;  // at its own size it is no trouble

  const std::string huge = (dir / "huge.bmp").string();
  Write(huge, Bmp(60000, 60000, 24, 0, 64));
  EXPECT_TRUE(plat::Surface::LoadBmp(huge, &error).Empty());
  EXPECT_NE(error.find("60000 by 60000"), std::string::npos) << error;

  const std::string pipe = (dir / "pipe.bmp").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(plat::Surface::LoadBmp(pipe, &error).Empty());
  EXPECT_EQ(error, "it is a named pipe, not a file");

  EXPECT_TRUE(plat::Surface::LoadBmp((dir / "gone.bmp").string(), &error).Empty());
  EXPECT_EQ(error, "the file is missing or cannot be opened");
}

// Every pixel where two pictures of the same size differ, up to a few.
std::string Differences(const plat::Surface& a, const plat::Surface& b) {
  std::string out;
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.Pixel(x, y) == b.Pixel(x, y)) && n++ < 5) out += std::to_string(x) + "," + std::to_string(y) + " ";
  return out;
}

// An 8-bit picture kept as read gives, through every kind of copy and at
// every scale, the very pixels of its 32-bit form.
TEST_F(PictureLoading, AnEightBitPictureCopiesLikeItsWideForm) {
  TempFolder dir;
  const std::string path = (dir / "eight.bmp").string();
  const std::vector<uint32_t> palette = {0x102030, 0xFFFFFF, 0x000000, 0xC83214, 0x29425A, 0x01FE7F, 0x808080};
  Write(path, testing_support::Bmp8(13, 9, palette, [](int x, int y) { return (x * 3 + y * 5 + x * y) % 7; }));
  std::string error;
  const plat::Surface narrow = plat::Surface::LoadBmpAsRead(path, &error);
  ASSERT_FALSE(narrow.Empty()) << error;
  const plat::Surface wide = plat::Surface::LoadBmp(path, &error);
  ASSERT_FALSE(wide.Empty()) << error;
  EXPECT_TRUE(narrow.Paletted());
  EXPECT_FALSE(wide.Paletted());
  EXPECT_EQ(Differences(narrow, wide), "");
  EXPECT_EQ(narrow.Pixel(4, 0), (plat::Color{0x01, 0xFE, 0x7F}));  // palette entry 5
  using Draw = std::function<bool(plat::Surface&, const plat::Surface&)>;
  const std::pair<const char*, Draw> copies[] = {
      {"whole at 1", [](plat::Surface& to, const plat::Surface& from) { return to.Blit(from, 3, 2, false); }},
      {"part at 1", [](plat::Surface& to, const plat::Surface& from) { return to.Blit(from, plat::Rect{2, 1, 7, 5}, 4, 4, false); }},
      {"part at 3",
       [](plat::Surface& to, const plat::Surface& from) { return to.BlitScaled(from, plat::Rect{2, 1, 7, 5}, 5, 3, 3, false); }},
      {"at 3 in a clip",
       [](plat::Surface& to, const plat::Surface& from) {
         to.SetClip(plat::Rect{7, 4, 20, 17});
         const bool ok = to.BlitScaled(from, plat::Rect{0, 0, 13, 9}, 2, 1, 3, false);
         to.ClearClip();
         return ok;
       }},
      {"at 2 over the corner",
       [](plat::Surface& to, const plat::Surface& from) { return to.BlitScaled(from, plat::Rect{0, 0, 13, 9}, -5, -3, 2, false); }},
      {"stretched twice", [](plat::Surface& to, const plat::Surface& from) { return to.BlitStretched(from, plat::Rect{1, 2, 26, 18}); }},
      {"stretched unevenly",
       [](plat::Surface& to, const plat::Surface& from) { return to.BlitStretched(from, plat::Rect{0, 0, 30, 14}); }},
  };
  for (const auto& [what, draw] : copies) {
    plat::Surface a(48, 32, plat::Color{9, 9, 9}), b(48, 32, plat::Color{9, 9, 9});
    ASSERT_TRUE(draw(a, narrow)) << what;
    ASSERT_TRUE(draw(b, wide)) << what;
    EXPECT_EQ(Differences(a, b), "") << what;
  }

  // A transparent colour is a colour: the picture is widened and keyed on
  // black, the palette's entry 2, which leaves the pixel (3, 0) out.
  plat::Surface keyed = narrow.Copy();
  keyed.SetColorKey(plat::Color{0, 0, 0});
  EXPECT_FALSE(keyed.Paletted());
  EXPECT_EQ(Differences(keyed, wide), "");
  plat::Surface under(13, 9, plat::Color{9, 9, 9});
  ASSERT_TRUE(under.Blit(keyed, 0, 0, true));
  EXPECT_EQ(under.Pixel(3, 0), (plat::Color{9, 9, 9}));
  EXPECT_EQ(under.Pixel(4, 0), wide.Pixel(4, 0));

  // A picture of more than 8 bits a pixel is read as ever.
  const std::string full = (dir / "full.bmp").string();
  ASSERT_TRUE(plat::Surface(5, 4, plat::Color{1, 2, 3}).SaveBmp(full));
  const plat::Surface asRead = plat::Surface::LoadBmpAsRead(full, &error);
  ASSERT_FALSE(asRead.Empty()) << error;
  EXPECT_FALSE(asRead.Paletted());
  EXPECT_EQ(asRead.Pixel(4, 3), (plat::Color{1, 2, 3}));
}

// Where a sprite has pixels of its own: the rectangle a figure is drawn
// again in when it moves. Its transparent colour is left out, also after
// the picture was copied keyed once (a keyed picture is then held packed).
TEST_F(PictureLoading, InkBoundsLeaveOutTheTransparentColour) {
  const plat::Color key{0, 0, 0}, ink{200, 10, 10};
  struct Case {
    const char* what;
    bool keyed;
    std::vector<plat::Rect> painted;
    plat::Rect want;
  };
  const Case cases[] = {
      {"no transparent colour: the whole picture", false, {}, {0, 0, 32, 32}},
      {"a block in the middle", true, {{8, 6, 16, 20}}, {8, 6, 16, 20}},
      {"two corners", true, {{0, 31, 1, 1}, {31, 0, 1, 1}}, {0, 0, 32, 32}},
      {"one pixel", true, {{5, 9, 1, 1}}, {5, 9, 1, 1}},
      {"nothing but the transparent colour", true, {}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    plat::Surface s(32, 32, key);
    for (const plat::Rect& r : c.painted) s.FillRect(r, ink);
    if (c.keyed) s.SetColorKey(key);
    EXPECT_EQ(s.InkBounds(), c.want) << c.what;
    plat::Surface under(32, 32, plat::Color{1, 1, 1});
    ASSERT_TRUE(under.Put(s, 0, 0)) << c.what;
    EXPECT_EQ(s.InkBounds(), c.want) << c.what << ", after a copy";
  }
  EXPECT_EQ(plat::Surface().InkBounds(), (plat::Rect{0, 0, 0, 0}));
}

}  // namespace
