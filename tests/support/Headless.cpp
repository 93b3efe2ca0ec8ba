// Test support for forms: offscreen video, dummy audio, the manual clock and a script of events.
#include "tests/support/Headless.h"

#include "platform/Basics.h"

namespace testing_support {

namespace {
// SDL and the fonts are closed once, after the last test of the program.
class CloseSdl : public ::testing::Environment {
 public:
  void TearDown() override { plat::Quit(); }
};
const auto* const kCloseSdl = ::testing::AddGlobalTestEnvironment(new CloseSdl);
}  // namespace

void HeadlessTest::SetUp() {
  plat::UseHeadlessDrivers();
  std::string error;
  ASSERT_TRUE(plat::Init(&error)) << error;
  app().Reset();
  app().Use(&clock, &script);
  app().paintWindows = true;
  app().messageBoxHook = [this](const std::string& text, const std::string& title) {
    messages.push_back({text, title});
  };
}

void HeadlessTest::TearDown() {
  app().Reset();
  app().Use(nullptr, nullptr);
  app().messageBoxHook = nullptr;
}

}  // namespace testing_support
