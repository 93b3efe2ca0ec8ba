// What copies of the program that were killed left half-made, removed at the
// start: packs being added or made, caves being tried, files being saved.
#pragma once

namespace frontend {

// Removes, of the player's folders (the player's files and replays, the
// caves folder and each pack's folder and replays) and the system's
// temporary folder, what a copy of the program that is no longer running
// left half-made (files::RemoveLeftFolders, files::RemoveStaleTempFiles).
// Whatever is not of the program's making, or is being made now by a copy
// that runs, stays.
void RemoveLeftovers();

}  // namespace frontend
