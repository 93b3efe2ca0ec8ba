// Reading a whole file through the reading rule, and replacing one whole.
#include "files/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace files {

namespace {
std::string Why(int err) { return std::strerror(err); }

constexpr std::string_view kTemp = ".tmp";

// Removes NAME.tmp for every name of the program's in the folder that no
// save is writing now: a save holds a lock on its temporary file from before
// its first byte until it has its real name, so one that nobody holds was
// left by a save that was killed. On a file system without these locks there
// is no telling, and nothing is removed. Only regular files: a link or
// anything else of that name is not of our making.
void RemoveStaleTemps(const std::string& folder, std::string_view file, OwnNames own) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() <= kTemp.size() || name.substr(name.size() - kTemp.size()) != kTemp) continue;
    const std::string_view target = name.substr(0, name.size() - kTemp.size());
    if (!(own ? own(target) : target == file)) continue;
    const std::string path = folder + "/" + std::string(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);  // lets go of the lock too
  }
  ::closedir(dir);
}

// Opens the temporary file and takes its lock. Another copy of the game may
// be saving the same file (it lets go within moments), or may have found the
// temporary file stale and removed it between our open and our lock: then a
// fresh one is opened.
int OpenHeldTemp(const std::string& temp) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      if (err != EWOULDBLOCK) return fd;  // no locks on this file system: write it as it is
      ::close(fd);
      ::usleep(10000);
      continue;
    }
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && ::stat(temp.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  errno = EBUSY;
  return -1;
}
}  // namespace

ReadResult ReadWholeFile(const std::string& path, files::FileKind kind, std::string* bytes, std::string* error) {
  files::FileBytes file = files::ReadFileBounded(path, kind);
  if (file.status == files::FileStatus::Missing) {
    bytes->clear();
    return ReadResult::Missing;
  }
  if (!file.Ok()) {
    bytes->clear();
    if (error) *error = file.why;
    return ReadResult::Failed;
  }
  *bytes = std::move(file.bytes);
  return ReadResult::Ok;
}

bool IsPlayerFileName(std::string_view name) {
  for (std::string_view fixed : {"settings.txt", "options.txt", "1.sco", "pack.txt"})
    if (name == fixed) return true;
  // m1.lvl .. m50.lvl, without leading zeros
  if (name.size() < 6 || name.size() > 7 || name[0] != 'm' || name.substr(name.size() - 4) != ".lvl") return false;
  const std::string_view digits = name.substr(1, name.size() - 5);
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return digits[0] != '0' && n >= 1 && n <= 50;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error, OwnNames own) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string_view file = slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  // First, so that on a full disk the space they hold is free for this save.
  RemoveStaleTemps(folder, file, own);

  const std::string temp = path + ".tmp";
  const int fd = OpenHeldTemp(temp);
  if (fd < 0) {
    // Not ours to remove: it may be another copy's save in progress.
    if (error) *error = Why(errno);
    return false;
  }
  auto fail = [&](int err) {
    if (error) *error = Why(err);
    ::unlink(temp.c_str());
    ::close(fd);
    return false;
  };
  // Emptied only now that it is ours: another copy may have been writing it
  // a moment ago. (Only a regular file has a length to cut.)
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) return fail(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the name points at it; otherwise a crash
  // right after the rename could leave an empty file where the old one was.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
  // Closed, for whatever the file system reports only then, while a second
  // descriptor keeps the lock until the file has its real name.
  const int held = ::dup(fd);
  auto failHeld = [&](int err) {
    if (error) *error = Why(err);
    ::unlink(temp.c_str());
    if (held >= 0) ::close(held);
    return false;
  };
  if (::close(fd) != 0) return failHeld(errno);
  if (beforeReplaceHook && !beforeReplaceHook(temp)) return failHeld(EIO);
  if (::rename(temp.c_str(), path.c_str()) != 0) return failHeld(errno);
  if (held >= 0) ::close(held);
  std::string kept;
  if (afterReplaceHook && !afterReplaceHook(path, &kept)) {
    if (error) *error = kept;
    return false;
  }
  return true;
}

}  // namespace files
