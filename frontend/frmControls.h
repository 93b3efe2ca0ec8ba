// The Controls screen, opened from the options: the key and the game pad
// button of every action of play, chosen by pressing them.
#pragma once
#include <optional>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "play/KeyBindings.h"

namespace frontend {

class frmControls : public plat::Form {
 public:
  frmControls();

  // The row of an action waits for its new key or pad button.
  void Capture(int row);
  // What the row waits for now, if any; whether the swap question is open.
  std::optional<int> Capturing() const { return capturing_; }
  bool Asking() const { return asking_.has_value(); }
  void Swap();    // the question's answers
  void Cancel();
  void Defaults();

 protected:
  void OnLoad() override;
  bool OnAnyKey(plat::Key k, bool alt, bool repeat) override;
  bool OnPadButton(plat::Key pad) override;

 private:
  // A key or a button pressed for the row that waits: given at once, or the
  // question when another action has it.
  void Chosen(quarrow::KeyChord key, plat::Key pad);
  void EndCapture(const std::string& status);
  void ShowRows();
  void SetStatus(const std::string& text);
  void ShowQuestion(bool on);

  std::optional<int> capturing_;
  // The key or button waiting for the answer to "swap or cancel".
  struct Pending {
    bool pad = false;
    quarrow::KeyChord key;
    plat::Key button = plat::Key::None;
  };
  std::optional<Pending> asking_;
};

}  // namespace frontend
