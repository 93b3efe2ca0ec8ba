// Small whole-file helpers for the two files the player keeps: the settings
// and the high scores. Writing goes through a file beside the target that is
// renamed over it only once every byte is on disk, so a crash or a full disk
// half-way leaves the old file whole.
#pragma once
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

// Replaces the file with exactly these bytes. On failure the old file is left
// as it was, the temporary file is removed and *error says why.
// The temporary file is the file's name with ".tmp"; one left behind by a save
// that was killed is removed by the next save into that folder, for every name
// own says is the program's (without own: the file's own name only), unless a
// save (of another copy of the game) is writing it at that moment.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error, OwnNames own = nullptr);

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

}  // namespace files
