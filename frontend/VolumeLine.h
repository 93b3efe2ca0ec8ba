// A volume line of the options screen: ten gold pips in a dark trough and
// the percentage beside them. A click or the wheel sets it; so do Left and
// Right when it has the focus (the screen's focus order sends them here).
#pragma once
#include <cstdint>
#include <functional>

#include "platform/ui/Controls.h"

namespace frontend {

class VolumeLine : public plat::Control {
 public:
  VolumeLine(std::string name, int index, plat::Rect bounds);
  int16_t Value() const { return value_; }
  void SetValue(int16_t percent);  // shown only; no handler runs
  // Called with the new value whenever the player changes it.
  std::function<void(int16_t)> onChange;
  // Ten steps up (+1) or down (-1).
  void StepBy(int steps);

  void Paint(plat::Surface& canvas, const plat::Rect& at) override;
  bool Opaque() const override { return true; }
  bool TakesClicks() const override { return true; }
  void MouseDown(int x, int y) override;
  void Wheel(int amount) override { StepBy(amount > 0 ? 1 : -1); }
  void Press() override {}

 private:
  void Change(int16_t v);
  int16_t value_ = 100;
};

}  // namespace frontend
