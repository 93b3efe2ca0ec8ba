// The one way the game reads a file it did not write itself this run:
// levels, pictures, sounds, the settings, the high scores, replays.
//
// Whatever lies at the path, the read ends soon and takes bounded memory:
// only a regular file is read (a symbolic link is followed to one); a named
// pipe, a device, a socket or a folder is refused without waiting on it; and a
// file larger than its kind may be is refused before it is read. Plain POSIX,
// no SDL, so that the rules and the fuzz targets can use it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace files {

// Every size cap, in one place. Each is generous for the files the game ships
// and writes, and far below what would slow the game down or exhaust memory.
enum class FileKind {
  Settings,    // one short line
  Options,     // options.txt: three short lines
  HighScores,  // about 40 bytes a finished game: some 200000 games
  Level,       // a legal level holds at most three lists of 32767 entries
  Picture,     // a BMP of the largest size a picture may declare (FileHeaders.h)
  Effect,      // a WAV sound effect (its length is checked too, FileHeaders.h)
  Music,       // a MIDI tune, or a whole piece already rendered to samples
  Replay,      // a recorded game
  PackInfo,    // a cave pack's pack.txt: its name and author, two short lines
};

std::size_t MaxFileBytes(FileKind kind);
// "a level file", "a picture": how a message names a file of this kind.
const char* FileKindName(FileKind kind);

enum class FileStatus {
  Ok,
  Missing,     // nothing at the path
  NotAFile,    // a folder, a named pipe, a device or a socket
  TooLarge,    // over the cap of its kind
  Unreadable,  // no permission, an input/output error...
};

struct FileBytes {
  FileStatus status = FileStatus::Unreadable;
  std::string bytes;  // the whole file when Ok, otherwise empty
  // When not Ok: a short phrase for a message, without the path, such as
  // "the file is missing" or "it is a named pipe, not a file".
  std::string why;
  bool Ok() const { return status == FileStatus::Ok; }
};

// Reads the whole file at path, if it is a regular file of at most the cap of
// its kind.
FileBytes ReadFileBounded(const std::string& path, FileKind kind);
// The same with a cap of the caller's own, for a file whose use allows less
// than its kind (a 32 by 32 sprite is far smaller than a background).
// what names the file in the message about the cap ("a picture").
FileBytes ReadFileBounded(const std::string& path, std::size_t maxBytes, const char* what);

// The first bytes of the file at path, at most headBytes of them, under the
// same rule (only a regular file within the cap of its kind, and nothing
// waited on): a look at a file's first lines without reading it all. *whole
// says whether they are the whole file.
FileBytes ReadFileStart(const std::string& path, FileKind kind, std::size_t headBytes, bool* whole);

// How many files the rule was asked to read so far (measurements: a level
// change reads only what differs from the level before).
std::uint64_t FilesRead();

// "8 MiB", "64 KiB", "300 bytes".
std::string SizeText(std::uint64_t bytes);

}  // namespace files
