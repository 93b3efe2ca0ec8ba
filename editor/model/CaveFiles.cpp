// Saving the edited cave, as a level file of its own or as a cave of a pack.
#include "editor/model/CaveFiles.h"

#include <filesystem>

#include "files/FileIo.h"
#include "files/Leftovers.h"
#include "game/packs/CavePack.h"

namespace quarrow::editor {

namespace fs = std::filesystem;

namespace {
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}
}  // namespace

namespace {
// Writes the cave's text; own names the other files of the program in its folder.
bool WriteCave(const std::string& path, const LevelData& level, files::OwnNames own, std::string& error) {
  std::string text, why;
  if (!WritableLevel(level, text, why)) {
    error = "The cave cannot be saved: " + why + ".";
    return false;
  }
  if (!files::ReplaceFile(path, text, &why, own)) {
    error = "The cave could not be saved to " + path + ": " + why + ".";
    return false;
  }
  return true;
}

// Where a new pack is put together before it gets its name: beside the
// packs, under a name no pack can have (it holds ".."), with this process's
// id in it, so that one left by a copy that was killed is removed at the next
// start and two copies saving at once keep apart.
fs::path StagingFolder(const std::string& cavesRoot, const std::string& pack) {
  return fs::path(cavesRoot) / files::StagingFolderName(pack);
}
}  // namespace

bool SaveCave(const std::string& path, const LevelData& level, std::string& error) {
  return WriteCave(path, level, nullptr, error);
}

std::string PackCavePath(const std::string& cavesRoot, const std::string& pack, const LevelData& level) {
  return (fs::path(cavesRoot) / pack / (LevelFileName(level.LevelNumber) + ".lvl")).string();
}

bool SaveCaveToPack(const std::string& cavesRoot, const std::string& pack, const std::string& author,
                    const LevelData& level, const std::string& current, std::string& savedPath, std::string& error) {
  if (!packs::PlainPackName(pack)) {
    error = "\"" + pack + "\" cannot be the name of a pack: it is the name of a folder, so it may hold no '/', '\\', "
            "'..' or control characters.";
    return false;
  }
  // A pack made by hand keeps its name; a new one gets a name that needs no
  // quoting anywhere.
  std::error_code exists;
  if (!fs::is_directory(fs::path(cavesRoot) / pack, exists) && !packs::NewPackName(pack)) {
    error = "\"" + pack + "\" cannot be the name of a new pack: it names the pack's folder, so it may hold " +
            packs::kNewPackNameRule + " characters.";
    return false;
  }
  if (level.LevelNumber < 1 || level.LevelNumber > packs::kMaxCaves) {
    error = "A pack holds caves 1 to 50; this cave's number is " + std::to_string(level.LevelNumber) + ".";
    return false;
  }
  // Checked before anything is made, so that a cave that cannot be saved
  // leaves no empty pack behind.
  std::string text, why;
  if (!WritableLevel(level, text, why)) {
    error = "The cave cannot be saved: " + why + ".";
    return false;
  }
  const std::string path = PackCavePath(cavesRoot, pack, level);
  std::error_code ec;
  if (fs::exists(path, ec) && !SameFile(path, current)) {
    error = "The pack \"" + pack + "\" already has a cave " + std::to_string(level.LevelNumber) + " (" + path +
            "). Give this cave another number, or open that one with --edit to change it.";
    return false;
  }
  const fs::path folder = fs::path(cavesRoot) / pack;
  const fs::path info = folder / packs::kInfoFile;
  // What a save of ours that failed half-way left behind (a link of that
  // name goes, not what it leads to).
  const fs::path staging = StagingFolder(cavesRoot, pack);
  fs::remove_all(staging, ec);
  // And what earlier versions left under a name without their id.
  fs::remove_all(fs::path(cavesRoot) / ("." + pack + "..new"), ec);

  // A new pack is made whole (its pack.txt and its cave) in a folder of its
  // own and then takes its name in one step: stopped at any moment, the save
  // leaves either no pack or a pack with its cave.
  if (!fs::exists(fs::symlink_status(folder, ec))) {
    fs::create_directories(cavesRoot, ec);
    if (!fs::create_directory(staging, ec) && !ec) ec = std::make_error_code(std::errc::file_exists);
    if (ec) {
      error = "The pack folder " + folder.string() + " could not be made: " + ec.message() + ".";
      return false;
    }
    const fs::path stagedCave = staging / fs::path(path).filename();
    if (!files::ReplaceFile((staging / packs::kInfoFile).string(), packs::PackInfoText(pack, author), &why,
                               files::IsPlayerFileName)) {
      error = "The pack's " + info.string() + " could not be written: " + why + ".";
      fs::remove_all(staging, ec);
      return false;
    }
    if (!WriteCave(stagedCave.string(), level, files::IsPlayerFileName, error)) {
      fs::remove_all(staging, ec);
      return false;
    }
    fs::rename(staging, folder, ec);
    if (!ec) {
      savedPath = path;
      return true;
    }
    // Made meanwhile by another copy of the game: the cave goes into it as
    // into any pack that is there.
    fs::remove_all(staging, ec);
    if (!fs::is_directory(folder, ec)) {
      error = "The pack folder " + folder.string() + " could not be made: " + ec.message() + ".";
      return false;
    }
  }

  // A pack that is there: the cave is one file, replaced in one step. Its
  // pack.txt, if it has none, comes after and is not needed: a pack without
  // one is named after its folder.
  if (!WriteCave(path, level, files::IsPlayerFileName, error)) return false;
  if (!fs::exists(info, ec))
    files::ReplaceFile(info.string(), packs::PackInfoText(pack, author), &why, files::IsPlayerFileName);
  savedPath = path;
  return true;
}

}  // namespace quarrow::editor
