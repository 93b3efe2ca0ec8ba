// The folders the program makes half, named after the process that makes them, and their removal when it is gone.
#include "files/Leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

namespace files {

namespace {

constexpr std::string_view kAdding = ".adding-";
constexpr std::string_view kStaging = "..new";
constexpr std::string_view kTry = "quarrow-try-";

// The digits at the start of s, as a process id; 0 when there are none (or
// too many for one). *rest is what follows them.
long LeadingPid(std::string_view s, std::string_view* rest) {
  long pid = 0;
  size_t i = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 10) pid = pid * 10 + (s[i++] - '0');
  if (i == 0 || (i < s.size() && s[i] >= '0' && s[i] <= '9')) return 0;
  *rest = s.substr(i);
  return pid;
}

bool StartsWith(std::string_view s, std::string_view start) { return s.substr(0, start.size()) == start; }

// Removes the folders of ours in folder whose makers are gone.
void RemoveIn(const std::string& folder, bool inCaves) {
  if (folder.empty()) return;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> gone;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const long owner = LeftoverOwner(name, inCaves);
    if (owner == 0 || OtherProcessRunning(owner)) continue;
    // A folder of this user's, not a link to one: what is removed is only
    // what lies inside it (remove_all never follows a link).
    struct stat st {};
    const std::string path = folder + "/" + name;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    gone.push_back(path);
  }
  ::closedir(dir);
  for (const std::string& path : gone) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
}

}  // namespace

std::string AddingFolderName(const std::string& id) {
  return std::string(kAdding) + std::to_string(::getpid()) + "-" + id;
}

std::string StagingFolderName(const std::string& pack) {
  return "." + pack + std::string(kStaging) + "-" + std::to_string(::getpid());
}

std::string TryFolderPrefix() { return std::string(kTry) + std::to_string(::getpid()) + "-"; }

bool OtherProcessRunning(long pid) {
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
#ifdef __EMSCRIPTEN__
  return false;  // a page is one process: there are no others
#endif
  // A process of another user answers "not permitted": it runs all the same.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

long LeftoverOwner(const std::string& name, bool inCaves) {
  const std::string_view n = name;
  std::string_view rest;
  if (!inCaves) {
    // quarrow-try-PID-XXXXXX, and quarrow-try-PID of earlier versions.
    if (!StartsWith(n, kTry)) return 0;
    const long pid = LeadingPid(n.substr(kTry.size()), &rest);
    return pid != 0 && (rest.empty() || rest[0] == '-') ? pid : 0;
  }
  if (StartsWith(n, kAdding)) {
    // .adding-PID-ID
    const long pid = LeadingPid(n.substr(kAdding.size()), &rest);
    return pid != 0 && rest.size() > 1 && rest[0] == '-' ? pid : 0;
  }
  if (n.size() > 1 && n[0] == '.') {
    // .PACK..new-PID, and .PACK..new of earlier versions (no id: its maker
    // removed it at its next save of that pack, whoever was running).
    const size_t at = n.rfind(kStaging);
    if (at == std::string_view::npos || at < 2) return 0;
    rest = n.substr(at + kStaging.size());
    if (rest.empty()) return -1;
    if (rest[0] != '-') return 0;
    std::string_view after;
    const long pid = LeadingPid(rest.substr(1), &after);
    return pid != 0 && after.empty() ? pid : 0;
  }
  return 0;
}

void RemoveLeftFolders(const std::string& cavesFolder, const std::string& tempFolder) {
  RemoveIn(cavesFolder, true);
  RemoveIn(tempFolder, false);
}

}  // namespace files
