// The program's title and version, as the window captions show them.
#pragma once
#include <string>

namespace quarrow {

inline constexpr const char* kTitle = "Quarrow";

// The title, a blank, the major version, ".", then the minor version and the
// revision joined without a separator: version 1.3.0 reads "Quarrow 1.30".
inline std::string ProgramCaption() {
  return std::string(kTitle) + " " + std::to_string(QUARROW_VERSION_MAJOR) + "." +
         std::to_string(QUARROW_VERSION_MINOR) + std::to_string(QUARROW_VERSION_PATCH);
}

}  // namespace quarrow
