// A headless run of the front end in a folder of its own: data/ starts empty,
// gfx/ and SOMU/ point at the pictures and sounds the build wrote.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "frontend/Forms.h"
#include "game/GameState.h"
#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Timer.h"
#include "tests/support/Headless.h"
#include "tests/support/TempFolder.h"

namespace frontend_test {

class FrontEndTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Base() const { return base_; }
  void WriteData(const std::string& file, const std::string& bytes);
  std::string ReadData(const std::string& file) const;
  bool DataExists(const std::string& file) const;

  // Runs fn once, at the given time of the manual clock, inside whatever
  // message loop is running then (a modal screen's, too).
  void At(int64_t ms, std::function<void()> fn);

  template <class T>
  T* Control(const std::string& form, const std::string& name, int index = -1) {
    plat::Form* f = app().Find(form);
    return f ? dynamic_cast<T*>(f->Find(name, index)) : nullptr;
  }
  // Message boxes whose text mentions the given words.
  int MessagesAbout(const std::string& words) const;

 private:
  testing_support::TempFolder temp_;
  std::filesystem::path base_;
  std::vector<std::unique_ptr<plat::Timer>> probes_;
};

// The arrow that leads Tamrek to the key gem while it is shown, then to the
// portal (on open floor, the way there); none once he is there or neither
// is shown.
plat::Key TowardTheCorners(const quarrow::GameState& s);

// A level file for the fixture folder: open floor inside a wall ring, one
// gem far from Tamrek, the given times and trolls.
std::string FixtureLevel(const std::string& name, int levelTime, int timeLeft);

}  // namespace frontend_test
