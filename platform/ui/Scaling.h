// Where a form's picture goes in its window: at a whole-number scale when it
// fits, so that every pixel becomes a clean square, and centred with black
// bars around it when the window (a full screen) has another shape.
#pragma once
#include "platform/Basics.h"

namespace plat {

struct Fit {
  int scale = 1;  // the scale the form is painted at
  Rect view;      // where the painted picture lands in the window
};

// The largest whole-number scale at which a client area of w by h fits the
// target, centred; a target smaller than the client area gets the client
// area shrunk to the nearest fit of the same shape, painted at scale 1.
Fit FitCanvas(int w, int h, int targetW, int targetH);

// The screens were laid out for a screen of 800 by 600.
inline constexpr int kLayoutScreenW = 800, kLayoutScreenH = 600;

// The scale a window of w by h opens at on a screen of screenW by screenH:
// the largest whole number at which it takes at most 90 percent of the
// screen each way, and never less than 1. A window smaller than the screen
// the program was laid out for is measured as that screen, so that a small
// window (a message, "Loading...") keeps its size beside the large ones.
int WindowScale(int w, int h, int screenW, int screenH);

// A point of the window back into the client area's pixels; false when it
// lies outside the picture (on a black bar).
bool WindowToClient(const Rect& view, int w, int h, int wx, int wy, int* cx, int* cy);

}  // namespace plat
