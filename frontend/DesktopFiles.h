// Files a player opens from the desktop: `quarrow FILE.replay` (a double
// click on a replay someone sent) plays the game in the game window and
// ends; `quarrow FOLDER` or `quarrow FOLDER/pack.txt` offers to add that cave
// pack to the player's caves folder.
#pragma once
#include <string>

#include "game/packs/CavePack.h"

namespace frontend {

enum class OpenedKind { Replay, Pack, Unknown };
// What the path is: a file ending in .replay; a folder, or a file called
// pack.txt (its folder is the pack); anything else.
OpenedKind KindOfOpened(const std::string& path);

// Plays the replay file in the game window, modally. Returns the program's
// exit status: 0 when it was played (to its end or until Esc), 1 when it
// could not be (the player has been told why: for a pack's replay, which
// caves it needs).
int WatchReplayFile(const std::string& path);

// A pack to add: where it is, and the folder name it gets in the caves
// folder (its own name, made plain, with -2, -3 ... when that is taken).
struct PackToAdd {
  quarrow::packs::Pack source;
  std::string id;
  bool already = false;  // it is one of the caves folder's packs already
};
// Looks at the pack at path (a folder or its pack.txt): it must be a whole
// pack that can be played. False with the message for the player otherwise.
bool LookAtPack(const std::string& path, PackToAdd& add, std::string& error);
// Copies its caves and pack.txt (nothing else) into the caves folder under
// add.id, whole or not at all: asked to end meanwhile (plat::StopRequested),
// it stops and removes what it copied.
bool AddPack(const PackToAdd& add, std::string& error);

// `quarrow FOLDER`: asks whether to add the pack and adds it. Added (or it
// was there already): the menu is to follow, with the Caves screen open on
// the pack *id. Declined: nothing was added (the player said no, or the
// program was asked to end meanwhile). Failed: the player has been told why.
enum class Offered { Added, Declined, Failed };
Offered OfferPack(const std::string& path, std::string* id);

}  // namespace frontend
