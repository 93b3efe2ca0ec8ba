// Test support for everything that runs forms: SDL's offscreen video and
// dummy audio drivers, a manual clock and a script of events.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/system/Clock.h"
#include "platform/system/Events.h"
#include "tests/support/Script.h"

namespace testing_support {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  plat::App& app() { return plat::App::Get(); }

  plat::ManualClock clock;
  plat::Script script{clock};
  struct Message {
    std::string text, title;
  };
  std::vector<Message> messages;  // message boxes shown, in order
};

}  // namespace testing_support
