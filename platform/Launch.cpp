#include "Launch.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

std::string FindProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = rest.find(':');
    std::string dir = rest.substr(0, colon);
    // An empty entry is the current folder, which no program is taken from.
    if (!dir.empty() && dir[0] == '/') {
      const std::string full = dir + "/" + name;
      struct stat st {};
      if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return full;
    }
    if (colon == std::string::npos) break;
    rest.erase(0, colon + 1);
  }
  return {};
}

bool LaunchDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) {
  // Everything the children need is made before the fork: between fork and
  // exec only calls that are safe in a process with other threads.
  std::vector<std::string> words;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const long open = ::sysconf(_SC_OPEN_MAX);
  const int maxFd = open < 0 || open > 4096 ? 4096 : static_cast<int>(open);
  const pid_t child = ::fork();
  if (child < 0) {
    if (error) *error = std::string("the program could not be started: ") + std::strerror(errno);
    return false;
  }
  if (child == 0) {
    // The grandchild runs the program; the child ends at once, so that the
    // program is nobody's to wait for and no zombie is left behind.
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      // Nothing of the game's (its window's connection, its files) goes along.
      for (int fd = 3; fd < maxFd; ++fd) ::close(fd);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (error) *error = "the program could not be started";
    return false;
  }
  return true;
}

}  // namespace plat
