// Pictures from outside through the surface loader: held to the one reading
// rule and the header checks, so that a hostile picture is refused like a
// missing one, with the reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/Surface.h"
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

}  // namespace
