// Text for labels and screens, in Liberation Sans (the metrics of Arial).
#pragma once
#include <string>

#include "platform/Basics.h"
#include "platform/ui/Surface.h"

namespace plat {

struct FontSpec {
  double points = 8.25;  // at 96 dots per inch, like the screens' layout
  bool bold = false;
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

// The same face at k times the size, for a window painted at scale k: text is
// drawn at the size it is shown at, never enlarged as a picture.
inline FontSpec ScaledFont(FontSpec f, int k) {
  f.points *= k;
  return f;
}

enum class Align { Left, Center, Right };

// Renders text with a transparent background, wrapped at wrapWidth pixels
// (0: one line). Returns an empty surface when there is nothing to draw or
// no font could be opened. Both this and TextWidth lay out at most
// kMaxLayoutChars characters (files/TextBounds.h); a longer text ends in an ellipsis.
Surface RenderText(const std::string& text, const FontSpec& font, Color color, int wrapWidth, Align align);
int TextWidth(const std::string& text, const FontSpec& font);
int LineHeight(const FontSpec& font);

// Closes every font opened so far (at the end of the program).
void CloseFonts();
// Closes the fonts and lets go of the text library, if it was loaded.
void QuitText();

}  // namespace plat
