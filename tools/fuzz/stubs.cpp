// The readers under test never reach the file system; these stand in for the
// platform's paths so that the targets need no SDL.
#include <string>

namespace plat {
std::string BasePath() { return "."; }
std::string PlayerFile(const std::string& name) { return "./" + name; }
}  // namespace plat
