#include "Headless.h"

#include "Basics.h"

namespace testing_support {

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
