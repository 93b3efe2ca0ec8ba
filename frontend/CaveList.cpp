// The caves a player can play: the shipped caves and every pack of the caves folder, and the ones in use.
#include "frontend/CaveList.h"

#include <algorithm>
#include <filesystem>

#include "files/FileIo.h"
#include "files/Folders.h"
#include "frontend/HighScores.h"
#include "game/packs/CavePack.h"
#include "platform/Basics.h"

namespace frontend {

namespace fs = std::filesystem;
using namespace quarrow::packs;

namespace {

constexpr const char* kShippedName = "Quarrow's own caves";
constexpr const char* kShippedAuthor = "the Quarrow team";

std::optional<int32_t> BestIn(const std::string& scoreFile) {
  std::string bytes;
  if (files::ReadWholeFile(scoreFile, files::FileKind::HighScores, &bytes, nullptr) != files::ReadResult::Ok) return std::nullopt;
  std::optional<int32_t> best;
  for (const HighScoreRecord& r : ParseHighScores(bytes))
    if (!best || r.score > *best) best = r.score;
  return best;
}

}  // namespace

CaveEntry PackEntry(const std::string& id) {
  CaveEntry e;
  e.Id = id;
  e.Name = id;
  Pack pack;
  Problem problem;
  const std::string root = files::CavesFolder();
  if (!OpenPack(root, id, pack, problem) || !CheckPack(pack, files::BasePath(), problem)) {
    e.Broken = true;
    e.Problem = problem.File + ": " + problem.What;
    e.Message = PackMessage(id, problem);
    if (!pack.Folder.empty()) {
      e.Name = pack.Name;
      e.Author = pack.Author;
      e.Caves = pack.Caves;
    }
  } else {
    e.Name = pack.Name;
    e.Author = pack.Author;
    e.Caves = pack.Caves;
  }
  e.Best = BestIn((fs::path(root) / id / kScoreFile).string());
  return e;
}

std::vector<CaveEntry> ListCaves(size_t* unlisted) {
  std::vector<CaveEntry> list;
  CaveEntry shipped;
  shipped.Name = kShippedName;
  shipped.Author = kShippedAuthor;
  shipped.Caves = kMaxCaves;
  shipped.Best = BestIn(files::PlayerFile(kScoreFile));
  list.push_back(shipped);

  const std::string root = files::CavesFolder();
  std::vector<std::string> ids;
  std::error_code ec;
  if (!root.empty()) {
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kind;
      // Folders only (a link to one counts); a stray file is no pack.
      if (!it->is_directory(kind)) continue;
      const std::string id = it->path().filename().string();
      // A hidden folder is no pack: one being added from the desktop is made whole under such a name.
      if (PlainPackName(id) && id[0] != '.') ids.push_back(id);
    }
  }
  std::sort(ids.begin(), ids.end());
  const size_t found = ids.size();
  if (found > kMaxListedPacks) {
    // The pack the menu plays is listed wherever its name sorts.
    const std::string inUse = CavesInUse();
    const bool keep = !inUse.empty() && std::binary_search(ids.begin() + kMaxListedPacks, ids.end(), inUse);
    ids.resize(kMaxListedPacks);
    if (keep) ids.push_back(inUse);
  }
  if (unlisted) *unlisted = found - ids.size();
  for (const std::string& id : ids) list.push_back(PackEntry(id));
  return list;
}

bool UseCaves(const std::string& id, std::string* problem) {
  if (id.empty()) {
    ActiveCaves() = CaveSet{};
    return true;
  }
  Pack pack;
  Problem why;
  if (!OpenPack(files::CavesFolder(), id, pack, why)) {
    if (problem) *problem = PackMessage(id, why);
    return false;
  }
  ActiveCaves() = CavesOf(pack);
  return true;
}

std::string CavesInUse() { return ActiveCaves().Trial ? std::string() : ActiveCaves().PackName; }

std::string CavesInUseName() {
  const std::string id = CavesInUse();
  if (id.empty()) return kShippedName;
  Pack pack;
  Problem problem;
  return OpenPack(files::CavesFolder(), id, pack, problem) ? pack.Name : id;
}

}  // namespace frontend
