// The Caves screen's way into the cave editor. The editor sits beside the
// front end (it uses the front end's files, not the other way round), so it
// installs its door here at start-up; until then the screen says that there
// is no editor. When the editor closes, it comes back through ReturnToCaves.
#pragma once
#include <functional>
#include <string>

namespace frontend {

struct EditorDoor {
  // Makes the pack (its folder, pack.txt and a first cave) and opens the
  // editor on its first cave. False with *error when it could not.
  std::function<bool(const std::string& id, const std::string& author, std::string* error)> newPack;
  // Opens the editor on a cave (from 1) of a pack.
  std::function<bool(const std::string& id, int cave, std::string* error)> editPack;
};

EditorDoor& Editor();

// The menu again, with the Caves screen open on it and the pack chosen in
// its list: where the editor goes when it closes.
void ReturnToCaves(const std::string& pack);

}  // namespace frontend
