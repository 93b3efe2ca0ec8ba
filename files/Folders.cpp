// Where the game's files and the player's own live, from the executable's
// folder and the environment.
#include "files/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "files/FileIo.h"
#include "files/FileRead.h"

#ifndef QUARROW_INSTALLED_FILES
#define QUARROW_INSTALLED_FILES "../share/games/quarrow"
#endif

namespace files {

namespace fs = std::filesystem;

namespace {

std::string& BasePathOverride() {
  static std::string path;
  return path;
}

// The folder of the running executable, without a trailing separator; "."
// when the system does not say.
std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::string p = ec ? std::string() : exe.parent_path().string();
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p.empty() ? std::string(".") : p;
}

const Layout& OwnLayout() {
  static const Layout layout = FindLayout(ExecutableFolder());
  return layout;
}

struct PlayerFolderOverride {
  bool installed = false;
  std::string folder;
};
std::optional<PlayerFolderOverride>& Override() {
  static std::optional<PlayerFolderOverride> o;
  return o;
}

bool Absolute(const char* path) { return path && path[0] == '/'; }

// $XDG_DATA_HOME, else HOME/.local/share; a relative or empty setting counts
// as none, as the XDG rules ask.
std::string DataHome(const char* xdgDataHome, const char* home) {
  std::string base;
  if (Absolute(xdgDataHome)) {
    base = xdgDataHome;
  } else if (Absolute(home)) {
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

const char* HomeOfUser() {
  const char* home = std::getenv("HOME");
  if (Absolute(home)) return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw ? pw->pw_dir : nullptr;
}
}  // namespace

Layout FindLayout(const std::string& executableFolder) {
  std::error_code ec;
  if (fs::is_directory(executableFolder + "/data", ec)) return {executableFolder, false};
  const fs::path shared = (fs::path(executableFolder) / QUARROW_INSTALLED_FILES).lexically_normal();
  if (fs::is_directory(shared / "data", ec)) {
    std::string files = shared.string();
    while (files.size() > 1 && files.back() == '/') files.pop_back();
    return {files, true};
  }
  // No files anywhere: the screens say which file is missing, under this folder.
  return {executableFolder, false};
}

std::string BasePath() {
  if (!BasePathOverride().empty()) return BasePathOverride();
  return OwnLayout().files;
}

void SetBasePath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  BasePathOverride() = std::move(path);
}

bool Installed() { return Override() ? Override()->installed : OwnLayout().installed; }

std::string PlayerDataFolder(const char* xdgDataHome, const char* home) {
  const std::string base = DataHome(xdgDataHome, home);
  return base.empty() ? std::string() : base + "/quarrow";
}

std::string PlayerFolderPath() {
  return Override() ? Override()->folder : PlayerDataFolder(std::getenv("XDG_DATA_HOME"), HomeOfUser());
}

std::string PlayerFolder() {
  const std::string folder = PlayerFolderPath();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  return folder;
}

std::string PlayerFilesFolder() {
  if (!Installed()) return BasePath() + "/data";
  // Nowhere to keep them: a folder that cannot be made, not even by root, so
  // that reading finds nothing and saving reports an error rather than write
  // into the installation.
  const std::string folder = PlayerFolderPath();
  return folder.empty() ? std::string("/dev/null/quarrow") : folder;
}

std::string PlayerFile(const std::string& name) {
  const std::string folder = PlayerFilesFolder();
  const std::string own = folder + "/" + name;
  if (!Installed()) return own;
  std::error_code ec;
  // Whatever is there (a link too) is the player's: read through the reading
  // rule, replaced whole by the next save.
  if (fs::exists(fs::symlink_status(own, ec))) return own;
  fs::create_directories(folder, ec);
  // The first start of an installed game: the player's files from the folder
  // earlier versions kept them in, else the installed defaults.
  std::string from = BasePath() + "/data/" + name;
  const std::string base = DataHome(std::getenv("XDG_DATA_HOME"), HomeOfUser());
  const std::string earlier = base + "/Quarrow/quarrow/" + name;
  if (!base.empty() && fs::is_regular_file(earlier, ec)) from = earlier;
  const FileKind kind = name == "settings.txt" ? FileKind::Settings
                        : name == "options.txt" ? FileKind::Options
                                                : FileKind::HighScores;
  const FileBytes copy = ReadFileBounded(from, kind);
  if (copy.Ok()) ReplaceFile(own, copy.bytes, nullptr, IsPlayerFileName);
  return own;
}

std::string CavesFolder() {
  const std::string player = PlayerFolder();
  return player.empty() ? std::string() : player + "/caves";
}

std::string CavesFolderPath() {
  const std::string player = PlayerFolderPath();
  return player.empty() ? std::string() : player + "/caves";
}

std::string ReplayFolderBeside(const std::string& scoreFile) {
  return fs::path(scoreFile).parent_path().string() + "/replays";
}

void SetPlayerFolderForTests(bool installed, std::string playerFolder) {
  Override() = PlayerFolderOverride{installed, std::move(playerFolder)};
}

void ClearPlayerFolderForTests() { Override().reset(); }

}  // namespace files
