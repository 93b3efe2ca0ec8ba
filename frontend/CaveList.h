// The caves a player can play, as the Caves screen lists them: the shipped
// caves first, then every cave pack in caves/ of the player's data folder,
// each with its name, author, number of caves, best score and, for a pack
// that cannot be played, the one-line reason. Also which of them the menu's
// "Start Game" plays.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

struct CaveEntry {
  std::string Id;  // the pack's folder name; empty for the shipped caves
  std::string Name;
  std::string Author;
  int Caves = 0;  // 0 when a broken pack's count is not known
  std::optional<int32_t> Best;  // the best score of its high-score file
  bool Broken = false;
  std::string Problem;  // why it cannot be played: "m2.lvl: the file is missing"
  std::string Message;  // the message the game gives when it is played all the same
  bool Pending = false;  // listed by its folder's name only: not read yet
};

// At most this many packs are listed (by name), besides the one in use; a
// folder of more is shown cut, and the screen says so.
inline constexpr size_t kMaxListedPacks = 200;

// The shipped caves' entry.
CaveEntry ShippedEntry();
// The folder names of the packs to list, in their order: only the caves
// folder itself is read. How many packs were left out goes to *unlisted.
std::vector<std::string> ListedPackIds(size_t* unlisted = nullptr);

// What the list found of the game's own music and pictures that caves name,
// kept while it reads pack after pack, so that each is looked for once.
struct AssetsSeen {
  std::map<std::pair<std::string, int>, std::string> missing;  // music and style -> what is missing, or ""
};

// The entry of one pack as the list shows it, from what is cheap to read:
// its folder (which caves it holds), its pack.txt, the first lines of each
// cave (their title, music and style, and whether those files are there)
// and the scores of its high-score file. Broken, with the reason, when that
// shows it cannot be played; what only a cave read whole can tell is found
// when the pack is played (CheckedPackEntry).
CaveEntry PackEntry(const std::string& id, AssetsSeen* seen = nullptr);
// The entry of one pack with every cave read whole and checked, as the game
// checks a pack before it plays it.
CaveEntry CheckedPackEntry(const std::string& id);

// The shipped caves, then the packs in the order of their folder names, each
// as PackEntry gives it. How many packs were left out goes to *unlisted.
std::vector<CaveEntry> ListCaves(size_t* unlisted = nullptr);

// Makes the caves of the entry the ones the menu plays (the shipped caves
// for an empty id). False, with the one message for a broken pack in
// *problem, when the pack cannot be opened; the choice then stays as it was.
bool UseCaves(const std::string& id, std::string* problem);
// The id of the caves the menu plays now.
std::string CavesInUse();
// The name of the caves in use, for the menu's caption.
std::string CavesInUseName();

}  // namespace frontend
