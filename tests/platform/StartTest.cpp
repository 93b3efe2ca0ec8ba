// Starting SDL where the display cannot be opened at first: the program's own
// rules (closing the last window does not end the program, no SDL signal
// handlers) still hold after the display has been asked again. A program of
// its own: SDL must not have been started by another test before.
#include <gtest/gtest.h>
#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/Basics.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

TEST(Start, ADisplayAskedAgainKeepsTheProgramsRules) {
  // A display number nobody serves: each try falls back on a driver that
  // draws into memory, which is given up and the display asked again.
  std::string display;
  for (int n = 700; n < 800 && display.empty(); ++n)
    if (!Exists("/tmp/.X11-unix/X" + std::to_string(n)) && !Exists("/tmp/.X" + std::to_string(n) + "-lock"))
      display = ":" + std::to_string(n);
  if (display.empty()) GTEST_SKIP() << "no free display number between 700 and 799";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  setenv("DISPLAY", display.c_str(), 1);
  std::string error;
  ASSERT_FALSE(plat::Init(&error));
  EXPECT_NE(error.find("\"" + display + "\" cannot be opened"), std::string::npos) << error;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // Had the tries forgotten these, the game window closed with no other
  // window open would end the program instead of bringing the menu back.
  const char* quit = SDL_GetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE);
  ASSERT_NE(quit, nullptr);
  EXPECT_STREQ(quit, "0");
  const char* signals = SDL_GetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
  ASSERT_NE(signals, nullptr);
  EXPECT_STREQ(signals, "1");
}

}  // namespace
