// Small whole-file helpers for the files the player keeps: the settings, the
// options, the high scores, replays and caves. Writing goes through a new file
// beside the target that is renamed over it only once every byte is on disk,
// so a crash or a full disk half-way leaves the old file whole.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "files/FileRead.h"

namespace files {

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file into *bytes, through the game's one reading rule with
// the cap of its kind. A file that does not exist is Missing (and *bytes
// empty); anything else that is not a readable regular file within the cap is
// Failed with *error set to a phrase such as "it is a named pipe, not a file".
ReadResult ReadWholeFile(const std::string& path, files::FileKind kind, std::string* bytes, std::string* error);

// Which file names the program itself saves in a folder.
using OwnNames = bool (*)(std::string_view name);

// Replaces the file with exactly these bytes, and writes nothing but that
// file. The bytes go to a new temporary file beside it, of a name nobody can
// have prepared: made exclusively (never opened through a link, never an
// existing file, pipe or folder), then renamed over the file. A link at the
// file's own name is replaced by the file, not followed; the new file keeps
// the old one's permissions. On failure the old file is left as it was, the
// temporary file is removed and *error says why; nothing waits on what lies
// in the folder.
// A temporary file left behind by a save that was killed is removed by the
// next save into that folder, for every name own says is the program's
// (without own: the file's own name only), unless a save (of another copy of
// the game) is writing it at that moment.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error, OwnNames own = nullptr);

// The temporary file a save of the file called name may choose, for a token
// (random, or the test's tempTokenHook's): ".NAME.TOKEN.tmp", hidden, TOKEN
// eight letters and digits.
std::string TempFileName(std::string_view name, std::uint64_t token);

// Removes from the folder the temporary files that saves killed half-way left
// (ours, for the names own says are the program's): regular files of this
// user only, never one a save is writing now. What ReplaceFile does first;
// the start of the program does it for the player's folders.
void RemoveStaleTempFiles(const std::string& folder, OwnNames own);

// The names of the player's files and of a pack's: settings.txt,
// options.txt, 1.sco, pack.txt and the caves m1.lvl to m50.lvl.
bool IsPlayerFileName(std::string_view name);

// Called after the temporary file has been written and closed, just before it
// replaces the real one; returning false makes the replacement fail there.
// Lets tests interrupt a save at its most delicate moment.
inline std::function<bool(const std::string& tempPath)> beforeReplaceHook;

// Called once a file has been replaced; returning false (with *error set)
// makes the save fail as any other failure does, and the player is told. The
// browser's build writes the player's folder through to the browser's own
// storage here, which the browser may refuse.
inline std::function<bool(const std::string& path, std::string* error)> afterReplaceHook;

// Where set, the tokens of the temporary files' names come from here rather
// than from the system's random numbers: tests put things in their way.
inline std::function<std::uint64_t()> tempTokenHook;

}  // namespace files
