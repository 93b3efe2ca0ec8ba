// Reading a whole file through the reading rule, and replacing one whole.
#include "files/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace files {

namespace {
std::string Why(int err) { return std::strerror(err); }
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

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error) {
  const std::string temp = path + ".tmp";
  auto fail = [&](int err) {
    if (error) *error = Why(err);
    ::unlink(temp.c_str());
    return false;
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail(err);
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the name points at it; otherwise a crash
  // right after the rename could leave an empty file where the old one was.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (::close(fd) != 0) return fail(errno);
  if (beforeReplaceHook && !beforeReplaceHook(temp)) return fail(EIO);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  return true;
}

}  // namespace files
