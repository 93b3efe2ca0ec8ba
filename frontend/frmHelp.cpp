// The help screen: rules and controls, with a picture beside each thing it
// names. Opened from the menu, and by F1 during play as the pause.
#include <optional>
#include <string>

#include "frontend/Forms.h"
#include "platform/ui/App.h"
#include "platform/ui/Theme.h"
#include "play/KeyBindings.h"

namespace frontend {

namespace {

// The help is laid out in one size: its headings bold, its text plain.
const plat::FontSpec kHeadingFont = plat::theme::kHeadingFont;
// The same plain 9.75-point font is used for the introduction and every body text.
const plat::FontSpec kFont{9.75, false, false};

// A label's place and size in twips, its control name and index, and its caption. For body texts
// the index also picks which captions PlayersText may rewrite.
struct Text {
  const char* name;
  int index, left, top, width, height;
  const char* caption;
};

const Text kHeadings[] = {
    {"Label2", 0, 60, 1140, 3705, 285, "Controlling Tamrek"},
    {"Label2", 1, 60, 5250, 3705, 285, "Additional Keys"},
    {"Label2", 5, 150, 6840, 3585, 285, "Extra Lives"},
    {"Label2", 6, 150, 7800, 3615, 285, "Extra Points"},
    {"Label2", 2, 4830, 1140, 2925, 285, "Good Things"},
    {"Label2", 3, 8760, 1170, 3135, 285, "Bad Things"},
    {"Label2", 4, 8790, 6660, 3075, 285, "Another Bad Thing"},
};

// Indices 0, 5 and 6 name keys, so PlayersText can reword them. The rest are shown as written.
const Text kBody[] = {
    {"Label3", 0, 60, 1470, 3855, 765,
     "To control Tamrek's movements, you will need to use the arrow keys on your keyboard."},
    {"Label3", 1, 840, 2400, 3105, 525, "Moves Tamrek up towards the top of the screen."},
    {"Label3", 2, 840, 3120, 3105, 525, "Moves Tamrek down towards the bottom of the screen."},
    {"Label3", 3, 840, 3960, 3105, 315, "Moves Tamrek to the right."},
    {"Label3", 4, 840, 4680, 3105, 315, "Moves Tamrek to the left."},
    {"Label3", 5, 150, 5610, 3645, 525, "Pressing the SPACEBAR will make Tamrek take a swig of Ale."},
    {"Label3", 6, 150, 6210, 3705, 525, "Pressing the F1 key will make this help screen appear."},
    {"Label3", 17, 150, 7110, 3645, 525, "Tamrek gets an extra life for every 5000 points of gems he picks up."},
    {"Label3", 18, 150, 8070, 3675, 765,
     "When Tamrek finishes a level, he gets extra points for all of the Gems that he is carrying."},
    {"Label3", 11, 4860, 1440, 2955, 1515,
     "Keygem - This will appear after all the gems in a level have been picked up by Tamrek. Picking up this gem "
     "will make the LEVEL PORTAL appear."},
    {"Label3", 12, 4860, 3120, 2955, 795,
     "Level Portal - Moving Tamrek into this will allow him to progress to the next level."},
    {"Label3", 13, 4890, 4050, 2955, 1245,
     "Ale - Dwarves love ale and Tamrek is no exception. Swigging some ale will allow Tamrek to easily dispatch "
     "Trolls and Rogues."},
    {"Label3", 7, 4890, 5460, 2955, 315, "Amethyst "},
    {"Label3", 8, 4890, 6150, 2955, 315, "Diamond "},
    {"Label3", 9, 4890, 6870, 2955, 315, "Emerald"},
    {"Label3", 10, 4920, 7530, 2955, 315, "Ruby"},
    {"Label3", 14, 8760, 1470, 3105, 3135,
     "Rogue - Tamrek is not the only greedy creature looking for riches in Quarrow. Rogues prefer to let others do "
     "the real work, then take everything their target has when he is not looking. Rogues will steal all of "
     "Tamrek's gems if they can catch him. If Tamrek has been swigging ALE, the rogue won't stand a chance against "
     "him."},
    {"Label3", 15, 8760, 4590, 3105, 1995,
     "Troll - Trolls are common in the gem mines. Big, mean, and green. Unless Tamrek has been swigging ALE, he is "
     "defenseless against these monsters and will lose a life if he comes into contact with one."},
    {"Label3", 16, 8820, 6960, 3045, 1695,
     "In addition to the above, Tamrek has to worry about time running out. When the timer gets low it will turn "
     "red. This means that Tamrek needs to get all of the gems fast or he will lose a life."},
};

// A square picture, size twips to a side, loaded by file name and drawn with transparent as its
// colour key.
struct Picture {
  const char* name;
  int index, left, top, size;
  const char* file;
  plat::Color transparent;
};

// Items are drawn on white, figures on black: each keeps its own see-through colour.
const Picture kPictures[] = {
    {"Image1", -1, 210, 2430, 480, "key_up.bmp", {0, 0, 0}},
    {"Image2", -1, 210, 3150, 480, "key_down.bmp", {0, 0, 0}},
    {"Image3", -1, 210, 3870, 480, "key_right.bmp", {0, 0, 0}},
    {"Image4", -1, 210, 4590, 480, "key_left.bmp", {0, 0, 0}},
    {"Image5", 4, 4140, 1890, 540, "keygem1.bmp", {255, 255, 255}},
    {"Image5", 5, 4140, 3210, 540, "portal1.bmp", {255, 255, 255}},
    {"Image5", 6, 4140, 4350, 540, "dwarvenale.bmp", {255, 255, 255}},
    {"Image5", 0, 4140, 5340, 540, "amethyst1.bmp", {255, 255, 255}},
    {"Image5", 1, 4140, 6030, 540, "diamond1.bmp", {255, 255, 255}},
    {"Image5", 2, 4140, 6720, 540, "emerald1.bmp", {255, 255, 255}},
    {"Image5", 3, 4140, 7410, 540, "ruby1.bmp", {255, 255, 255}},
    {"Image5", 7, 8130, 2700, 480, "rogue_dn_1.bmp", {0, 0, 0}},
    {"Image5", 8, 8160, 5280, 480, "troll_dn_1.bmp", {0, 0, 0}},
};

// The walk each arrow picture stands for.
std::optional<quarrow::PlayAction> WalkOf(const std::string& picture) {
  using quarrow::PlayAction;
  // Only the four arrow pictures map to a walk; every other picture gives nullopt and keeps its
  // bitmap.
  if (picture == "Image1") return PlayAction::Up;
  if (picture == "Image2") return PlayAction::Down;
  if (picture == "Image3") return PlayAction::Right;
  if (picture == "Image4") return PlayAction::Left;
  return std::nullopt;
}

// The help names the keys the player chose; with the game's own keys it
// reads as it always has.
std::string PlayersText(int index, const char* text) {
  using quarrow::PlayAction;
  // A key counts as chosen only when it differs from the default bindings, not merely when it has
  // been set.
  const quarrow::KeyBindings& b = quarrow::Bindings();
  const quarrow::KeyBindings& d = quarrow::DefaultBindings();
  auto chosen = [&](PlayAction a) { return b.Key(a) != d.Key(a); };
  auto name = [&](PlayAction a) { return quarrow::KeyName(b.Key(a)); };
  switch (index) {
    case 0:
      // If any one of the four walks changed, the sentence names all four current keys, in the
      // order Up, Down, Left, Right.
      if (!chosen(PlayAction::Up) && !chosen(PlayAction::Down) && !chosen(PlayAction::Left) &&
          !chosen(PlayAction::Right))
        break;
      return "To control Tamrek's movements, you will need to use the keys " + name(PlayAction::Up) + ", " +
             name(PlayAction::Down) + ", " + name(PlayAction::Left) + " and " + name(PlayAction::Right) +
             " on your keyboard.";
    case 5:
      if (!chosen(PlayAction::Swig)) break;
      return "Pressing the " + name(PlayAction::Swig) + " key will make Tamrek take a swig of Ale.";
    case 6:
      if (!chosen(PlayAction::Help)) break;
      return "Pressing the " + name(PlayAction::Help) + " key will make this help screen appear.";
    default: break;
  }
  // An index with nothing to rewrite, or with default keys, returns the table's caption unchanged.
  return text;
}

}  // namespace

frmHelp::frmHelp() : plat::Form("frmHelp", plat::Twips(11970), plat::Twips(8970)) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
}

// Pictures loads each bitmap and collects any failures, which Report shows once every picture has
// been tried.
void frmHelp::OnLoad() {
  // The theme's ground without the panel's wooden edge: the help fills the
  // window, and its texts are laid out up to four pixels from the side.
  Pictures pictures;
  AddLabel(*this, "Label1", -1, 60, 90, 11835, 855,
           "Tamrek the Greedy Grey Dwarf is tired of leading a normal dwarf life. He has decided to leave his home in "
           "an attempt to become the greatest, and richest, gem miner there ever was. He needs your help to do this. "
           "After viewing the information presented here, you will be well on your way to helping young Tamrek reach "
           "his goal. ",
           kFont, theme::kText, plat::Align::Center);
  for (const Text& t : kHeadings)
    AddLabel(*this, t.name, t.index, t.left, t.top, t.width, t.height, t.caption, kHeadingFont, theme::kHeading,
             plat::Align::Center);
  for (const Text& t : kBody)
    AddLabel(*this, t.name, t.index, t.left, t.top, t.width, t.height, PlayersText(t.index, t.caption), kFont,
             theme::kText, plat::Align::Left);
  for (const Picture& p : kPictures) {
    // A picture that failed to load stays empty and gets no colour key; its Image is still added
    // at its place.
    plat::Surface s = pictures.Load(p.file);
    if (!s.Empty()) s.SetColorKey(p.transparent);
    auto& image = Add<plat::Image>(p.name, p.index, plat::TwipsRect(p.left, p.top, p.size, p.size), std::move(s));
    // A way to walk on another key than its arrow shows that key instead.
    if (const auto walk = WalkOf(p.name)) {
      const quarrow::KeyChord key = quarrow::Bindings().Key(*walk);
      // With the default key for this walk, the arrow picture stays as it is.
      if (key == quarrow::DefaultBindings().Key(*walk)) continue;
      // The arrow picture is hidden, and a plate with the key's name takes its exact bounds.
      image.SetVisible(false);
      const plat::Rect at = image.Bounds();
      // The index comes from the picture's name: "Image1"[5] is '1', giving 0, and "Image4" gives
      // 3. Each walk's plate and label therefore get distinct indices 0 to 3.
      Add<plat::Plate>("imgKeyFace", p.name[5] - '1', at);
      // The name sits inset 2 pixels at each side and 3 at the top and bottom, inside the plate.
      auto& name = Add<plat::Label>("lblKeyName", p.name[5] - '1', plat::Rect{at.x + 2, at.y + 3, at.w - 4, at.h - 6},
                                    quarrow::KeyName(key));
      // A name of more than two bytes is set at 6.75 points so it fits the square; one or two
      // bytes use 12 points. Both are bold.
      name.SetFont(plat::FontSpec{quarrow::KeyName(key).size() > 2 ? 6.75 : 12, true, false});
      name.SetForeColor(theme::kText);
      name.SetAlign(plat::Align::Center);
    }
  }
  // Index 5 is the one OnAnyKey, OnKeyDown and OnPadButton look up to close the help.
  auto& button = AddButton(*this, 5, 4770, 8370, "Close");
  button.onClick = [this](int) {
    ButtonSound();
    Unload();
  };
  Order().Add(button);
  Order().onEscape = [&button] { button.Press(); };
  pictures.Report();
}

// Only the bound key is compared; the chord's Alt flag is ignored. Held-key repeats pass through,
// so the press that opened the help does not close it at once.
bool frmHelp::OnAnyKey(plat::Key k, bool /*alt*/, bool repeat) {
  // The help key closes the help whatever key it is: an arrow or Tab, which
  // the focus order would take first, too.
  if (repeat || k != quarrow::Bindings().Key(quarrow::PlayAction::Help).key) return false;
  if (auto* button = Find("imgButton", 5)) button->Press();
  return true;
}

void frmHelp::OnKeyDown(plat::Key k) {
  // P and Pause also close the help, like the pause keys.
  if (k == plat::Key::P || k == plat::Key::Pause)
    if (auto* button = Find("imgButton", 5)) button->Press();
}

// Returns false for anything but the player's own help button, and for no button at all.
bool frmHelp::OnPadButton(plat::Key pad) {
  // Start, East and South close it as Enter, Esc and Space do; the player's
  // own help button does too.
  if (pad == plat::Key::None || pad != quarrow::Bindings().Pad(quarrow::PlayAction::Help)) return false;
  // A help button bound to Start, East or South is left to the form's usual handling for those
  // buttons. Only a help button outside those three is pressed here.
  if (pad == plat::Key::PadStart || pad == plat::Key::PadEast || pad == plat::Key::PadSouth) return false;
  if (auto* button = Find("imgButton", 5)) button->Press();
  return true;
}

}  // namespace frontend
