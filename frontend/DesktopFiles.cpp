// Files opened from the desktop: a replay played in the game window, a pack offered to the caves folder.
#include "frontend/DesktopFiles.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "files/FileIo.h"
#include "files/FileRead.h"
#include "files/Folders.h"
#include "files/Leftovers.h"
#include "frontend/CaveList.h"
#include "frontend/Forms.h"
#include "game/LevelFile.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "play/Screens.h"
#include "replay/Check.h"

namespace frontend {

namespace fs = std::filesystem;
using namespace quarrow::packs;

namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A folder name for the caves folder that needs no quoting: what is not a
// letter, a digit, '-' or '_' becomes '-'.
std::string PlainId(const std::string& name) {
  std::string id;
  for (const char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                    ch == '_';
    id += ok ? ch : '-';
  }
  if (id.size() > kMaxNewNameChars - 4) id.resize(kMaxNewNameChars - 4);
  return id.empty() ? std::string("pack") : id;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

OpenedKind KindOfOpened(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return OpenedKind::Pack;
  if (fs::path(path).filename() == kInfoFile) return OpenedKind::Pack;
  if (EndsWith(path, ".replay")) return OpenedKind::Replay;
  return OpenedKind::Unknown;
}

int WatchReplayFile(const std::string& path) {
  plat::App& app = plat::App::Get();
  quarrow::replay::Replay r;
  std::string error;
  if (!quarrow::replay::ReadReplayFile(path, r, error)) {
    app.MessageBox("This replay cannot be played: the file is damaged.\n\n" + error, "Quarrow");
    return 1;
  }
  const std::string levels = quarrow::replay::LevelFolderOf(r, files::BasePath() + "/data", files::CavesFolder());
  if (!quarrow::replay::CanPlay(r, levels, error)) {
    app.MessageBox("This replay cannot be played. " + error, "Quarrow");
    return 1;
  }
  quarrow::WatchReplay(std::move(r), levels);
  return 0;
}

bool LookAtPack(const std::string& path, PackToAdd& add, std::string& error) {
  std::error_code ec;
  fs::path folder = fs::absolute(path, ec);
  if (!fs::is_directory(folder, ec)) folder = folder.parent_path();  // its pack.txt
  folder = fs::weakly_canonical(folder, ec);
  const std::string name = folder.filename().string();
  Problem problem;
  if (!OpenPack(folder.parent_path().string(), name, add.source, problem) ||
      !CheckPack(add.source, files::BasePath(), problem)) {
    error = PackMessage(name, problem);
    return false;
  }
  const std::string root = files::CavesFolder();
  if (root.empty()) {
    error = "There is no data folder to keep cave packs in: neither XDG_DATA_HOME nor HOME is set.";
    return false;
  }
  if (SameFolder(folder.parent_path(), root)) {
    add.id = name;
    add.already = true;
    return true;
  }
  const std::string base = PlainId(name);
  for (int n = 1; n <= 99; ++n) {
    const std::string id = n == 1 ? base : base + "-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(fs::path(root) / id, ec))) {
      add.id = id;
      return true;
    }
  }
  error = "There are too many packs called \"" + base + "\" in " + root + " already.";
  return false;
}

bool AddPack(const PackToAdd& add, std::string& error) {
  const fs::path root = files::CavesFolder();
  const fs::path target = root / add.id;
  // Made whole beside the others under a hidden name that carries this
  // process's id, then given its own: the list never sees half a pack, and
  // one left by a copy that was killed is removed at the next start.
  const fs::path temp = root / files::AddingFolderName(add.id);
  std::error_code ec;
  fs::create_directories(root, ec);
  fs::remove_all(temp, ec);  // a link of that name goes, not what it leads to
  if (!fs::create_directory(temp, ec) || ec) {
    error = "The folder " + temp.string() + " could not be made: " + (ec ? ec.message() : "it is there already") + ".";
    return false;
  }
  auto fail = [&](const std::string& why) {
    error = "The cave pack could not be added: " + why + ".";
    std::error_code ignored;
    fs::remove_all(temp, ignored);
    return false;
  };
  // Asked to end (SIGTERM, the session closing) while copying: what was
  // copied goes, and the program ends as it would have.
  const std::string stopped = "the program was asked to end";
  for (int n = 1; n <= add.source.Caves; ++n) {
    if (plat::StopRequested()) return fail(stopped);
    const std::string file = quarrow::LevelFileName(n) + ".lvl";
    const files::FileBytes bytes = files::ReadFileBounded((fs::path(add.source.Folder) / file).string(), files::FileKind::Level);
    if (!bytes.Ok()) return fail(file + ": " + bytes.why);
    if (plat::StopRequested()) return fail(stopped);
    std::string why;
    if (!files::ReplaceFile((temp / file).string(), bytes.bytes, &why)) return fail(file + ": " + why);
  }
  std::string why;
  if (!files::ReplaceFile((temp / kInfoFile).string(), PackInfoText(add.source.Name, add.source.Author), &why))
    return fail(std::string(kInfoFile) + ": " + why);
  if (plat::StopRequested()) return fail(stopped);
  fs::rename(temp, target, ec);
  if (ec) return fail(target.string() + ": " + ec.message());
  return true;
}

Offered OfferPack(const std::string& path, std::string* id) {
  plat::App& app = plat::App::Get();
  PackToAdd add;
  std::string error;
  if (!LookAtPack(path, add, error)) {
    app.MessageBox(error + "\n\nIt was not added to your caves.", "Quarrow");
    return Offered::Failed;
  }
  if (id) *id = add.id;
  if (add.already) return Offered::Added;  // the Caves screen shows it
  auto yes = std::make_shared<bool>(false);
  app.Load<frmAddPack>(add, yes).ShowModal();
  if (!*yes || app.Ended()) return Offered::Declined;
  if (!AddPack(add, error)) {
    // Asked to end meanwhile: the program ends as asked, with nothing added.
    if (plat::StopRequested()) return Offered::Declined;
    app.MessageBox(error, "Quarrow");
    return Offered::Failed;
  }
  return Offered::Added;
}

}  // namespace frontend
