// Reading a whole file through the reading rule, and replacing one whole.
#include "files/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace files {

namespace {
std::string Why(int err) { return std::strerror(err); }

constexpr std::string_view kTemp = ".tmp";
constexpr size_t kTokenChars = 8;
constexpr std::string_view kTokenAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// How many names a save tries before it gives up: a random name is taken
// only by design (a test), or by someone who guesses 62^8 names.
constexpr int kNameTries = 64;

bool TokenChar(char c) { return kTokenAlphabet.find(c) != std::string_view::npos; }

std::uint64_t RandomToken() {
  if (tempTokenHook) return tempTokenHook();
  std::uint64_t token = 0;
  if (::getentropy(&token, sizeof token) == 0) return token;
  // No random numbers from the system: what differs between two saves.
  static std::atomic<std::uint64_t> count{0};
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  token = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
          (static_cast<std::uint64_t>(::getpid()) << 20) ^ (++count * 0x9E3779B97F4A7C15ull);
  return token;
}

// The name of the file a temporary file of ours stands for: NAME of
// ".NAME.TOKEN.tmp", and of "NAME.tmp" (what earlier versions wrote); empty
// for any other name.
std::string_view TempTarget(std::string_view name) {
  if (name.size() <= kTemp.size() || name.substr(name.size() - kTemp.size()) != kTemp) return {};
  const std::string_view stem = name.substr(0, name.size() - kTemp.size());
  if (stem.size() > kTokenChars + 2 && stem[0] == '.' && stem[stem.size() - kTokenChars - 1] == '.') {
    const std::string_view token = stem.substr(stem.size() - kTokenChars);
    bool plain = true;
    for (const char c : token) plain = plain && TokenChar(c);
    if (plain) return stem.substr(1, stem.size() - kTokenChars - 2);
  }
  return stem;
}

// Opens a new temporary file for the save of path, exclusively and never
// through a link, and takes its lock: a save holds a lock on its temporary
// file from before its first byte until it has its real name, so that one
// nobody holds is known to be left over. Another copy of the game may have
// found our fresh file and taken it for such a one, between our making it and
// our lock: then a new one is made. *temp is its path.
int OpenNewTemp(const std::string& folder, std::string_view file, std::string* temp) {
  int err = EEXIST;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    *temp = folder + "/" + TempFileName(file, RandomToken());
    const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          0644);
    if (fd < 0) {
      err = errno;
      if (err == EEXIST || err == EINTR) continue;  // a name that is taken, whatever it is: another
      return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      err = errno;
      if (err != EWOULDBLOCK) return fd;  // no locks on this file system: written as it is
      ::close(fd);  // another copy is removing it
      continue;
    }
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && ::lstat(temp->c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
      return fd;
    err = EEXIST;
    ::close(fd);  // removed meanwhile by another copy
  }
  errno = err;
  return -1;
}
}  // namespace

std::string TempFileName(std::string_view name, std::uint64_t token) {
  std::string out = ".";
  out += name;
  out += '.';
  for (size_t i = 0; i < kTokenChars; ++i) {
    out += kTokenAlphabet[token % kTokenAlphabet.size()];
    token /= kTokenAlphabet.size();
  }
  out += kTemp;
  return out;
}

namespace {
// RemoveStaleTempFiles, for the names own says are ours, or without own for
// the one name file.
void RemoveStale(const std::string& folder, OwnNames own, std::string_view file) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    const std::string_view target = TempTarget(name);
    if (target.empty() || !(own ? own(target) : target == file)) continue;
    const std::string path = folder + "/" + std::string(name);
    // Only regular files of this user: a link, a pipe or a folder of that
    // name is not of our making, and is neither opened nor removed.
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat opened {};
    // On a file system without locks there is no telling, and nothing is removed.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat still {};
      if (::lstat(path.c_str(), &still) == 0 && still.st_dev == named.st_dev && still.st_ino == named.st_ino)
        ::unlink(path.c_str());
    }
    ::close(fd);  // lets go of the lock too
  }
  ::closedir(dir);
}
}  // namespace

void RemoveStaleTempFiles(const std::string& folder, OwnNames own) {
  if (own) RemoveStale(folder, own, {});
}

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
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "" : path.substr(0, slash);
  const std::string_view file = slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  auto failed = [&](int err) {
    if (error) *error = Why(err);
    return false;
  };
  if (file.empty()) return failed(EISDIR);
  // First, so that on a full disk the space they hold is free for this save.
  RemoveStale(folder.empty() ? "/" : folder, own, file);

  // What stands at the name now is only looked at, never opened: a file
  // gives the new one its permissions; a link or a pipe is replaced; a
  // folder cannot be.
  struct stat old {};
  const bool hadFile = ::lstat(path.c_str(), &old) == 0;
  if (hadFile && S_ISDIR(old.st_mode)) return failed(EISDIR);

  std::string temp;
  const int fd = OpenNewTemp(folder, file, &temp);
  if (fd < 0) return failed(errno);
  auto fail = [&](int err) {
    if (error) *error = Why(err);
    ::unlink(temp.c_str());
    ::close(fd);
    return false;
  };
  if (hadFile && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 0777) != 0 && errno != EPERM) return fail(errno);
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
