// The one bounded, non-blocking way the game reads a file from outside.
#include "files/FileRead.h"

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/FileHeaders.h"

namespace files {

namespace {

constexpr std::size_t KiB = std::size_t{1} << 10;
constexpr std::size_t MiB = std::size_t{1} << 20;

FileBytes Refused(FileStatus status, std::string why) {
  FileBytes out;
  out.status = status;
  out.why = std::move(why);
  return out;
}

FileBytes FromErrno(int err) {
  if (err == ENOENT || err == ENOTDIR) return Refused(FileStatus::Missing, "the file is missing");
  return Refused(FileStatus::Unreadable, std::string("it cannot be read (") + std::strerror(err) + ")");
}

// Names what lies at the path when it is not a regular file.
FileBytes NotAFile(mode_t mode) {
  const char* what = "something other than a file";
  if (S_ISDIR(mode)) what = "a folder";
  else if (S_ISFIFO(mode)) what = "a named pipe";
  else if (S_ISCHR(mode) || S_ISBLK(mode)) what = "a device";
  else if (S_ISSOCK(mode)) what = "a socket";
  return Refused(FileStatus::NotAFile, std::string("it is ") + what + ", not a file");
}

FileBytes Oversized(std::uint64_t size, std::size_t maxBytes, const char* what, bool atLeast) {
  return Refused(FileStatus::TooLarge, std::string("it is ") + (atLeast ? "more than " : "") + SizeText(size) + "; " +
                                           what + " may be at most " + SizeText(maxBytes));
}

}  // namespace

std::size_t MaxFileBytes(FileKind kind) {
  switch (kind) {
    case FileKind::Settings: return 64 * KiB;
    case FileKind::Options: return 4 * KiB;
    case FileKind::HighScores: return 8 * MiB;
    case FileKind::Level: return 8 * MiB;
    case FileKind::Picture: return MaxBmpFileBytes(kMaxPictureSide, kMaxPictureSide);
    case FileKind::Effect: return 8 * MiB;
    case FileKind::Music: return 64 * MiB;
    case FileKind::Replay: return 16 * MiB;
    case FileKind::PackInfo: return 4 * KiB;
  }
  return 0;
}

const char* FileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::Settings: return "the settings file";
    case FileKind::Options: return "the options file";
    case FileKind::HighScores: return "the high-score file";
    case FileKind::Level: return "a level file";
    case FileKind::Picture: return "a picture";
    case FileKind::Effect: return "a sound effect";
    case FileKind::Music: return "a piece of music";
    case FileKind::Replay: return "a replay";
    case FileKind::PackInfo: return "a pack's description";
  }
  return "a file";
}

std::string SizeText(std::uint64_t bytes) {
  if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
  if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileBytes ReadFileBounded(const std::string& path, FileKind kind) {
  return ReadFileBounded(path, MaxFileBytes(kind), FileKindName(kind));
}

namespace {
std::atomic<std::uint64_t> filesRead{0};
}  // namespace

std::uint64_t FilesRead() { return filesRead; }

namespace {
// The file at path, opened for reading under the rule; or -1, with *refused
// saying why not. *st is what was opened.
int OpenUnderRule(const std::string& path, std::size_t maxBytes, const char* what, struct stat* st, FileBytes* refused) {
  // Looked at before it is opened: opening a device can do things of its own.
  if (::stat(path.c_str(), st) != 0) {
    *refused = FromErrno(errno);
  } else if (!S_ISREG(st->st_mode)) {
    *refused = NotAFile(st->st_mode);
  } else if (static_cast<std::uint64_t>(st->st_size) > maxBytes) {
    *refused = Oversized(st->st_size, maxBytes, what, false);
  } else {
    // Without blocking, and judged again by what was opened: the path may
    // have been replaced by a named pipe in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      *refused = FromErrno(errno);
      return -1;
    }
    if (::fstat(fd, st) != 0) *refused = FromErrno(errno);
    else if (!S_ISREG(st->st_mode)) *refused = NotAFile(st->st_mode);
    else if (static_cast<std::uint64_t>(st->st_size) > maxBytes) *refused = Oversized(st->st_size, maxBytes, what, false);
    else return fd;
    ::close(fd);
  }
  return -1;
}

struct Closer {
  int fd;
  ~Closer() { ::close(fd); }
};
}  // namespace

FileBytes ReadFileStart(const std::string& path, FileKind kind, std::size_t headBytes, bool* whole) {
  ++filesRead;
  *whole = false;
  struct stat st {};
  FileBytes out;
  const int fd = OpenUnderRule(path, MaxFileBytes(kind), FileKindName(kind), &st, &out);
  if (fd < 0) return out;
  const Closer closer{fd};
  // One byte more than asked, to know whether there is more.
  out.bytes.resize(headBytes + 1);
  std::size_t got = 0;
  while (got < out.bytes.size()) {
    const ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    got += static_cast<std::size_t>(n);
  }
  *whole = got <= headBytes;
  out.bytes.resize(std::min(got, headBytes));
  out.status = FileStatus::Ok;
  return out;
}

FileBytes ReadFileBounded(const std::string& path, std::size_t maxBytes, const char* what) {
  ++filesRead;
  struct stat st {};
  FileBytes refused;
  const int fd = OpenUnderRule(path, maxBytes, what, &st, &refused);
  if (fd < 0) return refused;
  const Closer closer{fd};

  // The size on record is only a hint (a file may grow while it is read, and
  // some report 0): read straight into place, at most one byte past the cap
  // to know it was passed.
  FileBytes out;
  std::string& bytes = out.bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got > maxBytes) return Oversized(maxBytes, maxBytes, what, true);
      bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(2 * got, 64 * KiB)));
    }
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) return Oversized(maxBytes, maxBytes, what, true);
  bytes.resize(got);
  out.status = FileStatus::Ok;
  return out;
}

}  // namespace files
