// The program's one window, and the screens drawn in it as layers.
//
// The window is opened with the first screen shown and stays until the
// program ends. It is as large as the largest main screen at the whole-number
// scale that fits the desktop; fullscreen, the same picture is enlarged by
// the largest whole number that fits and centred on black. Every form is a
// layer: a main screen (start-up picture, menu, game, editor) is centred in
// the window and hides whatever lies below it; every other screen is drawn
// over it at its own size, centred, in a frame of the game's style that shows
// its caption when it has a title bar. Only what changed is drawn again and
// sent to the window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Basics.h"
#include "platform/ui/Surface.h"

struct SDL_Window;
struct SDL_Surface;

namespace plat {

class Form;

class Screen {
 public:
  Screen() = default;
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The size in client pixels the window is made for (the largest main
  // screen); a larger screen shown later makes it grow.
  void SetSize(int w, int h);
  int Width() const { return w_; }
  int Height() const { return h_; }
  // Opens the window, shown, if it is not open yet; false when it cannot be.
  bool Open(int forcedScale);
  bool IsOpen() const { return window_ != nullptr; }
  // Closes the window (the end of the program).
  void Close();
  // Closed, windowed, and made for no size yet (tests start afresh).
  void Reset();
  uint32_t WindowId() const { return windowId_; }
  SDL_Window* Window() const { return window_; }

  int Scale() const { return scale_; }
  // Where the screen's picture (Width() by Height() at Scale()) lies in the window.
  Rect Area() const { return area_; }
  // Fullscreen on the display the window is on, and back.
  bool SetFullscreen(bool on);
  bool Fullscreen() const { return fullscreen_; }
  // Follows the window's size (a fullscreen change, an expose); true when
  // the scale or the area changed, and every layer is to be placed again.
  bool Refit();

  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }
  void SetIcon(const Surface& icon);

  // Where a form lies in the window: its client area, and that with its frame.
  struct Place {
    int scale = 1;
    Rect view;   // the client area, in window pixels
    Rect outer;  // with the frame (the same as view when it has none)
  };
  Place PlaceOf(const Form& f) const;

  // The window's own picture; null when there is none.
  SDL_Surface* Target();
  // Whether the canvas of a form may live in the window's picture.
  bool CanShare();

  // Draws the layers (bottom first) over r of the window, from `from` up:
  // each one's frame and, but for a canvas that lives in the window's
  // picture, its client area.
  void Compose(const std::vector<Form*>& layers, size_t from, const Rect& r);
  // Black where no layer lies.
  void Clear(const Rect& r);
  // Sends the parts of the window's picture to the display.
  void Update(const std::vector<Rect>& parts, bool everything);
  // A copy of the window's picture.
  Surface Picture();

 private:
  void DrawFrame(const Form& f, const Place& p, const Rect& clip);

  SDL_Window* window_ = nullptr;
  uint32_t windowId_ = 0;
  int w_ = 0, h_ = 0;
  int scale_ = 1;         // what the layers are painted at now
  int windowScale_ = 1;   // what the window has when it is not fullscreen
  Rect area_;
  bool fullscreen_ = false;
  bool coveredByHand_ = false;  // fullscreen where no window manager does it
  Surface icon_;
  std::string title_;
  // The caption of a frame, made once for its text and scale.
  struct Caption {
    std::string text;
    int scale = 0;
    Surface picture;
  };
  std::vector<std::pair<uint64_t, Caption>> captions_;
};

}  // namespace plat
