// The Controls screen. A row for each action of play with its key and its
// pad button: choose a row (a click, Enter, or the pad's south button), then
// press the new key or button, and the row takes whichever came. Esc cancels
// the choice. A key another action has already is named, and the player
// swaps the two or keeps things as they were. The menus keep their own keys
// (Enter, Esc, Tab, the arrows) whatever play uses; the options screen below
// writes the choices to options.txt with the volumes.
#include "frontend/frmControls.h"

#include "platform/ui/App.h"
#include "frontend/Forms.h"
#include "platform/ui/Theme.h"

namespace frontend {

namespace {

using quarrow::PlayAction;

// The screen is sized in pixels, not twips. Each action's row starts 28 pixels below the last one,
// from 66 down. The status label at 296 and the bottom buttons at 348 sit below the last row.
constexpr int kW = 400, kH = 392;
constexpr int kRowTop = 66, kRowStep = 28;
// The key column starts at 164 and the pad column at 274. With cells 104 wide, that leaves a
// 6-pixel gap between a row's two buttons.
constexpr int kKeyLeft = 164, kPadLeft = 274, kCellW = 104, kCellH = 24;
const plat::FontSpec kRowFont{9.75, true, false};
const plat::FontSpec kStatusFont{9.0, false, false};

// The status shown whenever no row is waiting. Escape, a finished choice, Swap and Cancel all
// bring it back through EndCapture.
const char* const kIdle =
    "Choose a row, then press its new key or pad button. Enter, Esc, Tab and the arrows keep working in the menus.";

// Row numbers index kAllActions directly, so a row must lie in 0..kPlayActions-1. Capture checks
// this, and every other caller uses the stored capturing_ row.
PlayAction ActionAt(int row) { return quarrow::kAllActions[row]; }

}  // namespace

frmControls::frmControls() : plat::Form("frmControls", kW, kH) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
}

void frmControls::OnLoad() {
  StandOnPanel(*this);
  // Adds a label with its font, colour and alignment set in one call; it returns the label so
  // callers can attach handlers.
  auto label = [this](const std::string& name, int index, plat::Rect at, const std::string& text,
                      plat::FontSpec font, plat::Color color, plat::Align align) -> plat::Label& {
    auto& l = Add<plat::Label>(name, index, at, text);
    l.SetFont(font);
    l.SetForeColor(color);
    l.SetAlign(align);
    return l;
  };
  label("lblTitle", -1, plat::Rect{0, 12, kW, 28}, "Controls", theme::kTitleFont, theme::kHeading, plat::Align::Center);
  label("lblHeading", 0, plat::Rect{kKeyLeft, 44, kCellW, 18}, "Keyboard", kStatusFont, theme::kQuiet,
        plat::Align::Center);
  label("lblHeading", 1, plat::Rect{kPadLeft, 44, kCellW, 18}, "Game pad", kStatusFont, theme::kQuiet,
        plat::Align::Center);
  // Each row's name label and its two buttons share the row as their control index. The index
  // handed to onClick is therefore the row that Capture needs.
  for (int row = 0; row < quarrow::kPlayActions; ++row) {
    const int top = kRowTop + row * kRowStep;
    auto& name = label("lblAction", row, plat::Rect{24, top + 4, kKeyLeft - 30, 20}, quarrow::ActionName(ActionAt(row)),
                       kRowFont, theme::kText, plat::Align::Left);
    auto& key = Add<plat::CommandButton>("cmdKey", row, plat::Rect{kKeyLeft, top, kCellW, kCellH}, "");
    auto& pad = Add<plat::CommandButton>("cmdPad", row, plat::Rect{kPadLeft, top, kCellW, kCellH}, "");
    for (plat::CommandButton* b : {&key, &pad}) b->onClick = [this](int index) { Capture(index); };
    name.onClick = [this](int index) { Capture(index); };
    // The three controls of a row form one focus stop, so the focus order moves row by row.
    // Pressing that stop starts the capture for its row.
    plat::FocusOrder::Stop stop;
    stop.controls = {&name, &key, &pad};
    stop.press = [this, row] { Capture(row); };
    Order().Add(std::move(stop));
  }
  auto& status = label("lblStatus", -1, plat::Rect{14, 296, kW - 28, 44}, kIdle, kStatusFont, theme::kText,
                       plat::Align::Center);
  (void)status;
  // The bottom row: Defaults and Close, or while a key is asked about, Swap and Cancel.
  const char* captions[4] = {"Defaults", "Close", "Swap", "Cancel"};
  const char* names[4] = {"cmdDefaults", "cmdClose", "cmdSwap", "cmdCancel"};
  // The four buttons share two places: even i at x 62, odd i at x 212. Defaults and Swap overlap,
  // and so do Close and Cancel. Swap and Cancel start hidden, and ShowQuestion swaps which pair
  // shows.
  for (int i = 0; i < 4; ++i) {
    auto& b = Add<plat::CommandButton>(names[i], -1, plat::Rect{i % 2 == 0 ? 62 : 212, 348, 126, 30}, captions[i]);
    if (i >= 2) b.SetVisible(false);
  }
  // Find is assumed to succeed: these names were all added just above.
  auto click = [this](const char* name, std::function<void()> what) {
    Find(name)->onClick = [what](int) { what(); };
  };
  click("cmdDefaults", [this] { Defaults(); });
  click("cmdClose", [this] {
    ButtonSound();
    Unload();
  });
  click("cmdSwap", [this] { Swap(); });
  click("cmdCancel", [this] { Cancel(); });
  for (const char* name : {"cmdDefaults", "cmdClose", "cmdSwap", "cmdCancel"}) Order().Add(*Find(name));
  // With the swap question open, Escape answers Cancel; otherwise it presses Close.
  Order().onEscape = [this] {
    if (asking_) Cancel();
    else Find("cmdClose")->Press();
  };
  ShowRows();
  SetFocus(Find("lblAction", 0));
}

// Rewrites every row's captions from the live bindings. The row waiting for input shows the prompt
// instead, so calling this after any change to capturing_ or the bindings keeps the table current.
void frmControls::ShowRows() {
  const quarrow::KeyBindings& b = quarrow::Bindings();
  for (int row = 0; row < quarrow::kPlayActions; ++row) {
    auto* key = dynamic_cast<plat::CommandButton*>(Find("cmdKey", row));
    auto* pad = dynamic_cast<plat::CommandButton*>(Find("cmdPad", row));
    if (!key || !pad) continue;
    if (capturing_ == row) {
      key->SetCaption("Press a key");
      pad->SetCaption("or a button");
    } else {
      key->SetCaption(quarrow::KeyName(b.Key(ActionAt(row))));
      pad->SetCaption(quarrow::PadName(b.Pad(ActionAt(row))));
    }
  }
}

void frmControls::SetStatus(const std::string& text) {
  if (auto* l = dynamic_cast<plat::Label*>(Find("lblStatus"))) l->SetCaption(text);
}

// Shows one pair of bottom buttons and hides the other. Focus moves to Swap when the question
// opens and back to Defaults when it closes.
void frmControls::ShowQuestion(bool on) {
  Find("cmdDefaults")->SetVisible(!on);
  Find("cmdClose")->SetVisible(!on);
  Find("cmdSwap")->SetVisible(on);
  Find("cmdCancel")->SetVisible(on);
  SetFocus(Find(on ? "cmdSwap" : "cmdDefaults"));
}

// Ignored while the swap question is open, so a second row cannot be chosen before the first is
// answered.
void frmControls::Capture(int row) {
  if (row < 0 || row >= quarrow::kPlayActions || asking_) return;
  ButtonSound();
  capturing_ = row;
  ShowRows();
  SetFocus(Find("lblAction", row));
  SetStatus(std::string("Press the new key or pad button for ") + quarrow::ActionName(ActionAt(row)) +
            ". Esc cancels.");
}

// Clears the waiting row and puts the focus back on it; row 0 is used if none was waiting. While
// the question is open, the focus stays where ShowQuestion put it.
void frmControls::EndCapture(const std::string& status) {
  const int row = capturing_.value_or(0);
  capturing_.reset();
  ShowRows();
  SetStatus(status);
  if (!asking_) SetFocus(Find("lblAction", row));
}

// Returns false when no row waits, or when the question is open, so the key goes on to the menus.
// Every key during a capture is consumed, even one that is refused.
bool frmControls::OnAnyKey(plat::Key k, bool alt, bool repeat) {
  if (!capturing_ || asking_) return false;
  if (repeat) return true;  // the key that chose the row, still held
  if (k == plat::Key::Escape) {
    EndCapture(kIdle);
    return true;
  }
  // Shift+Tab arrives as BackTab. It is stored as Tab, so that is what gets bound.
  if (k == plat::Key::BackTab) k = plat::Key::Tab;
  const PlayAction a = ActionAt(*capturing_);
  // Alt+Enter is pressed Alt first: for fullscreen, Alt waits for its key.
  if (a == PlayAction::Fullscreen && (k == plat::Key::LeftAlt || k == plat::Key::RightAlt)) return true;
  if (!quarrow::KeyBindable(k)) {
    SetStatus("That key cannot be chosen. Press another, or Esc to keep " +
              quarrow::KeyName(quarrow::Bindings().Key(a)) + ".");
    return true;
  }
  // Alt is kept in the chord only for Fullscreen. For any other action, Alt+X binds plain X.
  const quarrow::KeyChord chosen{k, alt && a == PlayAction::Fullscreen};
  const quarrow::KeyBindings& b = quarrow::Bindings();
  // If chosen has Alt, the clash is with an action bound to the bare Alt key. Otherwise the chosen
  // key is Alt and another action uses an Alt chord. The message names whichever chord would fire
  // both.
  if (const auto other = quarrow::ModifierUser(b, chosen, a)) {
    // Alt is a key and a part of a chord at once: not both.
    const quarrow::KeyChord& chord = chosen.alt ? chosen : b.Key(*other);
    SetStatus(quarrow::KeyName(chosen) + " cannot be chosen while " + quarrow::ActionName(*other) + " is " +
              quarrow::KeyName(b.Key(*other)) + ": every " + quarrow::KeyName(chord) + " would be " +
              quarrow::ActionName(chosen.alt ? *other : a) + " too. Esc keeps " + quarrow::KeyName(b.Key(a)) + ".");
    return true;
  }
  Chosen(chosen, plat::Key::None);
  return true;
}

bool frmControls::OnPadButton(plat::Key pad) {
  if (!capturing_ || asking_) return false;
  // A refused pad input keeps the row waiting; only the status changes.
  if (!quarrow::PadBindable(pad)) {
    SetStatus("The left stick always walks; press a button.");
    return true;
  }
  Chosen(quarrow::KeyChord{}, pad);
  return true;
}

// Exactly one of key and pad carries the input: pad is None for a key press. A clash stores the
// input in asking_ and opens the question. Otherwise the binding is set at once and the capture
// ends.
void frmControls::Chosen(quarrow::KeyChord key, plat::Key pad) {
  const PlayAction a = ActionAt(*capturing_);
  quarrow::KeyBindings& b = quarrow::Bindings();
  const bool isPad = pad != plat::Key::None;
  const auto other = isPad ? quarrow::PadUser(b, pad, a) : quarrow::KeyUser(b, key, a);
  if (other) {
    asking_ = Pending{isPad, key, pad};
    const std::string name = isPad ? quarrow::PadName(pad) : quarrow::KeyName(key);
    // The action's current binding, which the message tells the player the other action will
    // receive if they swap.
    const std::string mine = isPad ? quarrow::PadName(b.Pad(a)) : quarrow::KeyName(b.Key(a));
    SetStatus(name + " is already the " + (isPad ? "button" : "key") + " for " + quarrow::ActionName(*other) +
              ". Swap them (" + quarrow::ActionName(*other) + " gets " + mine + "), or cancel?");
    ShowQuestion(true);
    return;
  }
  if (isPad) quarrow::SetPad(b, a, pad);
  else quarrow::SetKey(b, a, key);
  EndCapture(kIdle);
}

// Applies the stored input to the waiting row, then closes the question. asking_ is reset before
// EndCapture so the focus returns to the row.
void frmControls::Swap() {
  if (!asking_ || !capturing_) return;
  ButtonSound();
  const PlayAction a = ActionAt(*capturing_);
  if (asking_->pad) quarrow::SetPad(quarrow::Bindings(), a, asking_->button);
  else quarrow::SetKey(quarrow::Bindings(), a, asking_->key);
  asking_.reset();
  ShowQuestion(false);
  EndCapture(kIdle);
}

// Leaves the bindings as they were; only the question and the waiting row are cleared.
void frmControls::Cancel() {
  if (!asking_) return;
  ButtonSound();
  asking_.reset();
  ShowQuestion(false);
  EndCapture(kIdle);
}

// Drops any waiting row and replaces every binding with a default-constructed set. Nothing is
// written to disk here.
void frmControls::Defaults() {
  ButtonSound();
  capturing_.reset();
  quarrow::Bindings() = quarrow::KeyBindings{};
  ShowRows();
  SetStatus("The game's own keys and buttons are back.");
}

}  // namespace frontend
