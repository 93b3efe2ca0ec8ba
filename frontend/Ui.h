// Bits every screen of the front end shares: building labels and picture
// buttons from twips, loading pictures with one message for what is missing.
#pragma once
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"

namespace frontend {

inline constexpr plat::Color kWhite{255, 255, 255};
inline constexpr plat::Color kBlack{0, 0, 0};
inline constexpr plat::Color kGrey{128, 128, 128};
inline constexpr plat::Color kLightGrey{192, 192, 192};
inline constexpr plat::Color kPaleGrey{224, 224, 224};
inline constexpr plat::Color kDarkBlue{0, 0, 192};
inline constexpr plat::Color kDarkRed{192, 0, 0};
inline constexpr plat::Color kBlue{0, 0, 255};
inline constexpr plat::Color kPurple{128, 0, 128};

// A transparent label placed in twips.
plat::Label& AddLabel(plat::Form& form, const std::string& name, int index, int left, int top, int width,
                      int height, const std::string& caption, plat::FontSpec font, plat::Color color,
                      plat::Align align);

// Loads the pictures of one screen from gfx/. Whatever could not be loaded is
// told to the player in one message box when Report() runs (each file only
// once in the program's life), and the screen goes on without it.
class Pictures {
 public:
  plat::Surface Load(const std::string& file);
  void Report();
  // Tests start afresh.
  static void ForgetReported();

 private:
  std::vector<std::string> missing_;
};

// A picture button of a screen (the imgButton array), 2400 by 450 twips;
// the caller sets its click handler.
plat::Image& AddButton(plat::Form& form, Pictures& pictures, int index, int left, int top,
                       const std::string& file);

// The button-press sound of the sound set loaded now.
void ButtonSound();

}  // namespace frontend
