// The caves a player can play: the shipped caves and every pack of the caves folder, and the ones in use.
#include "frontend/CaveList.h"

#include <algorithm>
#include <filesystem>

#include "files/FileIo.h"
#include "files/Folders.h"
#include "frontend/HighScores.h"
#include "game/LevelFile.h"
#include "game/audit/LevelAudit.h"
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
  return BestHighScore(bytes);
}

// How much of a cave the list reads: far more than the head of any cave
// the game writes (its title is at most 100 characters).
constexpr size_t kHeadBytes = 4096;

// The pack's caves as far as their first lines tell: each is a file the game
// may read, its head reads, and the music and pictures it names are there.
bool CheckHeads(const Pack& pack, const std::string& assetDir, AssetsSeen& seen, Problem& problem) {
  for (int n = 1; n <= pack.Caves; ++n) {
    const std::string file = quarrow::LevelFileName(n) + ".lvl";
    bool whole = false;
    const files::FileBytes head =
        files::ReadFileStart((fs::path(pack.Folder) / file).string(), files::FileKind::Level, kHeadBytes, &whole);
    if (!head.Ok()) {
      // As the level reader says it.
      problem = {file, head.status == files::FileStatus::Missing ? head.why : "cannot be read: " + head.why};
      return false;
    }
    quarrow::LevelData level;
    std::string error;
    const quarrow::HeadResult read = quarrow::ParseLevelHead(head.bytes, whole, level, error);
    if (read == quarrow::HeadResult::Refused) {
      problem = {file, error};
      return false;
    }
    if (read == quarrow::HeadResult::Unknown) continue;
    const auto key = std::make_pair(level.MusicFile, static_cast<int>(level.CaveStyle));
    auto found = seen.missing.find(key);
    if (found == seen.missing.end()) {
      const std::vector<std::string> missing = quarrow::audit::AuditAssets(level, assetDir);
      found = seen.missing.emplace(key, missing.empty() ? std::string() : missing.front()).first;
    }
    if (!found->second.empty()) {
      problem = {file, found->second};
      return false;
    }
  }
  return true;
}

// The entry of the pack, its caves looked at by check.
template <class Check>
CaveEntry EntryOf(const std::string& id, Check check) {
  CaveEntry e;
  e.Id = id;
  e.Name = id;
  Pack pack;
  Problem problem;
  const std::string root = files::CavesFolder();
  if (!OpenPack(root, id, pack, problem) || !check(pack, problem)) {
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

}  // namespace

CaveEntry PackEntry(const std::string& id, AssetsSeen* seen) {
  AssetsSeen own;
  AssetsSeen& assets = seen ? *seen : own;
  return EntryOf(id, [&](const Pack& pack, Problem& problem) {
    return CheckHeads(pack, files::BasePath(), assets, problem);
  });
}

CaveEntry CheckedPackEntry(const std::string& id) {
  return EntryOf(id, [](const Pack& pack, Problem& problem) { return CheckPack(pack, files::BasePath(), problem); });
}

CaveEntry ShippedEntry() {
  CaveEntry shipped;
  shipped.Name = kShippedName;
  shipped.Author = kShippedAuthor;
  shipped.Caves = kMaxCaves;
  shipped.Best = BestIn(files::PlayerFile(kScoreFile));
  return shipped;
}

std::vector<std::string> ListedPackIds(size_t* unlisted) {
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
  return ids;
}

std::vector<CaveEntry> ListCaves(size_t* unlisted) {
  std::vector<CaveEntry> list{ShippedEntry()};
  AssetsSeen seen;
  for (const std::string& id : ListedPackIds(unlisted)) list.push_back(PackEntry(id, &seen));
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
