// Stand-ins for what the readers under test link but never call while they
// parse: the folders of the game's files and the cave pack being played.
#include <string>

#include "game/packs/CavePack.h"

namespace files {
std::string BasePath() { return "."; }
std::string PlayerFile(const std::string& name) { return "./" + name; }
}  // namespace files

namespace quarrow::packs {
CaveSet& ActiveCaves() {
  static CaveSet caves;
  return caves;
}
}  // namespace quarrow::packs
