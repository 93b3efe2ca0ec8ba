// Removing at the start what copies of the program that were killed left half-made.
#include "frontend/Leftovers.h"

#include <filesystem>
#include <string>

#include "files/FileIo.h"
#include "files/Folders.h"
#include "files/Leftovers.h"
#include "frontend/Replays.h"

namespace frontend {

// Each kind of leftover is looked for on its own, so a folder that is missing or cannot be read
// only skips its own part and the later steps still run.
void RemoveLeftovers() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // When the system's temporary folder cannot be found, an empty path goes to RemoveLeftFolders in
  // its place, and the start goes on.
  const fs::path temp = fs::temp_directory_path(ec);
  const std::string caves = files::CavesFolderPath();
  files::RemoveLeftFolders(caves, ec ? std::string() : temp.string());

  const std::string own = files::PlayerFilesFolder();
  files::RemoveStaleTempFiles(own, files::IsPlayerFileName);
  // ReplayFolderBeside takes a file's path, so the name 1.sco inside a folder gives the replay
  // folder that sits beside that folder's high scores.
  files::RemoveStaleTempFiles(files::ReplayFolderBeside(own + "/1.sco"), IsReplayFolderName);
  if (caves.empty()) return;
  for (fs::directory_iterator it(caves, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    // Entries that are not folders, or whose kind cannot be read, are passed over; their own error
    // code keeps one bad entry from ending the walk.
    if (!it->is_directory(kind)) continue;
    const std::string pack = it->path().string();
    files::RemoveStaleTempFiles(pack, files::IsPlayerFileName);
    files::RemoveStaleTempFiles(files::ReplayFolderBeside(pack + "/1.sco"), IsReplayFolderName);
  }
}

}  // namespace frontend
