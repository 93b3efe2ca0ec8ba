// The box that asks for a cave pack's name (its folder's name) and its
// author: "New Pack" on the Caves screen and "Save as pack" in the cave
// editor. Each caller brings its own words and what OK does; the box, its
// keys and its focus order are the same for both.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/Form.h"

namespace frontend {

struct PackNameQuestion {
  std::string title;        // the heading, and the window's caption
  std::string note;         // a line or two under the heading, or nothing
  std::string nameCaption;  // beside the name's box
  std::string ruleIntro;    // before the rule a new pack's name follows
  std::string okCaption;    // the button that accepts
  std::string name, author;  // what the boxes hold when it opens
  bool buttonSound = false;  // the screens' button sound on either button
  // OK with what was typed: true closes the box; false keeps it open for
  // another name (the caller has told the player why).
  std::function<bool(const std::string& name, const std::string& author)> accept;
};

class frmPackName : public plat::Form {
 public:
  explicit frmPackName(PackNameQuestion question);
  void Label1_Click(int index);  // 0 OK, 1 Cancel

 protected:
  void OnLoad() override;
  void OnKeyDown(plat::Key k) override;

 private:
  PackNameQuestion question_;
};

}  // namespace frontend
