// Bits every screen of the front end shares: building labels and buttons
// from twips, the panel they stand on, loading pictures with one message for
// what is missing.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Theme.h"

namespace frontend {

// Every screen's colours and fonts are the theme's roles; the menu's own
// picture has its words in white on black.
namespace theme = plat::theme;
using palette::kBlack;
using palette::kWhite;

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

// A button of a screen (the imgButton array), 2400 by 450 twips; the caller
// sets its click handler.
plat::CommandButton& AddButton(plat::Form& form, int index, int left, int top, const std::string& caption);

// The theme's panel as the screen's ground: dark stone in a wooden edge,
// the size of its client area.
void StandOnPanel(plat::Form& form);

// The button-press sound of the sound set loaded now.
void ButtonSound();

}  // namespace frontend
