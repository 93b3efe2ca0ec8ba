// The one reading rule for files from outside, the header checks made before
// a decoder allocates, and the bound on text from files. Every fixture is
// made here, in a folder of the test's own. (Pictures loaded through the
// rule: tests/platform/SurfaceTest.cpp.)
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/FileHeaders.h"
#include "files/FileRead.h"
#include "files/TextBounds.h"
#include "tests/support/Bytes.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using files::FileKind;
using files::FileStatus;

using testing_support::Bmp;
using testing_support::Bytes;
using testing_support::TempFolder;

// Writes in binary mode through a temporary stream, so the file is flushed and closed before the
// statement ends and any read that follows sees every byte; an existing file is truncated, which
// lets a later step rewrite settings.txt in place.
void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// One row of the reading-rule table: make builds the fixture at a fresh path, cap is the byte
// limit handed to ReadFileBounded, and why need only be a substring of the returned phrase.
struct ReadCase {
  const char* what;
  std::function<void(const fs::path&)> make;  // makes the fixture at the path
  size_t cap;
  FileStatus status;
  std::string bytes;  // when Ok
  std::string why;    // a part of the phrase when not Ok
};

// The rows bracket the cap on both sides (100 bytes are read, 101 are refused with the size and
// the label "the test file" echoed in the phrase), follow links to regular files, and refuse
// devices, pipes and folders by their kind.
TEST(ReadingRule, OnlyRegularFilesWithinTheirCapAreRead) {
  const std::vector<ReadCase> cases = {
      {"a file", [](const fs::path& p) { Write(p, "1,1,2\r\n"); }, 100, FileStatus::Ok, "1,1,2\r\n", ""},
      {"an empty file", [](const fs::path& p) { Write(p, ""); }, 100, FileStatus::Ok, "", ""},
      {"a file of exactly the cap", [](const fs::path& p) { Write(p, std::string(100, 'x')); }, 100, FileStatus::Ok,
       std::string(100, 'x'), ""},
      {"a file one byte over the cap", [](const fs::path& p) { Write(p, std::string(101, 'x')); }, 100,
       FileStatus::TooLarge, "", "it is 101 bytes; the test file may be at most 100 bytes"},
      {"nothing at the path", [](const fs::path&) {}, 100, FileStatus::Missing, "", "the file is missing"},
      {"a link to a file", [](const fs::path& p) {
         // The target is written first at a sibling path, so the link resolves when read; the
         // expected "linked" can only come from the target.
         Write(p.string() + ".real", "linked");
         fs::create_symlink(p.string() + ".real", p);
       }, 100, FileStatus::Ok, "linked", ""},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); }, 100,
       FileStatus::Missing, "", "the file is missing"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 100,
       FileStatus::NotAFile, "", "it is a device, not a file"},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 100,
       FileStatus::NotAFile, "", "it is a named pipe, not a file"},
      {"a link to a named pipe", [](const fs::path& p) {
         // The pipe sits beside the path and the link leads to it, so the rule must judge what the
         // link reaches: the phrase is the same as for a bare pipe.
         ASSERT_EQ(::mkfifo((p.string() + ".fifo").c_str(), 0600), 0);
         fs::create_symlink(p.string() + ".fifo", p);
       }, 100, FileStatus::NotAFile, "", "it is a named pipe, not a file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, 100, FileStatus::NotAFile, "",
       "it is a folder, not a file"},
  };
  // One folder serves every row; the names case0, case1 and so on keep fixtures apart, along with
  // siblings such as the ".real" and ".fifo" ones.
  TempFolder dir;
  int n = 0;
  for (const ReadCase& c : cases) {
    // Every row runs inside one test, so the trace names the row that failed.
    SCOPED_TRACE(c.what);
    const fs::path p = dir / ("case" + std::to_string(n++));
    c.make(p);
    const files::FileBytes got = files::ReadFileBounded(p.string(), c.cap, "the test file");
    EXPECT_EQ(got.status, c.status);
    // Ok() must agree with status: true exactly when the status is Ok.
    EXPECT_EQ(got.Ok(), c.status == FileStatus::Ok);
    // Every refused row expects empty bytes, so a refusal returns nothing partial.
    EXPECT_EQ(got.bytes, c.bytes);
    if (c.status == FileStatus::Ok) {
      EXPECT_EQ(got.why, "");
    } else {
      // Only a substring is required, so the row fixes the part of the phrase that matters and
      // leaves the rest free.
      EXPECT_NE(got.why.find(c.why), std::string::npos) << got.why;
    }
  }
}

// A file's first bytes, under the same rule: what a list reads of each cave.
TEST(ReadingRule, TheStartOfAFileUnderTheSameRule) {
  TempFolder dir;
  // The Level cap is taken from the code under test and used below to build "big" one byte past
  // it.
  const size_t cap = files::MaxFileBytes(FileKind::Level);
  Write(dir / "short", "Cave\n1\n");
  Write(dir / "long", std::string(5000, 'x'));
  // Exactly 4096 bytes, the start-read limit: whole must still be true at the boundary.
  Write(dir / "exact", std::string(4096, 'y'));
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  {
    // Seeking to cap and writing one byte gives a file of cap + 1 bytes, mostly a hole, so it is
    // over the Level cap while costing almost no disk.
    std::ofstream big(dir / "big", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(cap));
    big << 'z';
  }
  // whole is an out-flag, set to true when the start read reached the file's end.
  bool whole = false;
  files::FileBytes got = files::ReadFileStart((dir / "short").string(), FileKind::Level, 4096, &whole);
  EXPECT_TRUE(got.Ok());
  EXPECT_TRUE(whole);
  EXPECT_EQ(got.bytes, "Cave\n1\n");
  got = files::ReadFileStart((dir / "long").string(), FileKind::Level, 4096, &whole);
  EXPECT_TRUE(got.Ok());
  // 5000 bytes against a 4096-byte limit: only the first 4096 come back, and whole is false.
  EXPECT_FALSE(whole);
  EXPECT_EQ(got.bytes, std::string(4096, 'x'));
  got = files::ReadFileStart((dir / "exact").string(), FileKind::Level, 4096, &whole);
  EXPECT_TRUE(whole);
  EXPECT_EQ(got.bytes.size(), 4096u);
  // A pipe, a folder, a file over the Level cap and a missing path must be refused by the start
  // read with exactly the status and phrase a full read gives, with whole cleared and no bytes.
  for (const char* name : {"pipe", "folder", "big", "none"}) {
    SCOPED_TRACE(name);
    const std::string path = (dir / name).string();
    got = files::ReadFileStart(path, FileKind::Level, 4096, &whole);
    // This overload takes its cap from the kind rather than from a number.
    const files::FileBytes all = files::ReadFileBounded(path, FileKind::Level);
    EXPECT_FALSE(got.Ok());
    EXPECT_FALSE(whole);
    EXPECT_EQ(got.status, all.status);
    EXPECT_EQ(got.why, all.why);
    EXPECT_TRUE(got.bytes.empty());
  }
}

TEST(ReadingRule, EachKindHasItsCap) {
  TempFolder dir;
  // A file far over the cap is refused by its size, without being read: a
  // sparse file of 9 MiB costs no disk.
  const fs::path big = dir / "m1.lvl";
  Write(big, "");
  // 9u << 20 is 9 × 1048576 = 9437184 bytes; resize_file extends the empty file with a hole, and
  // the refusal phrase gives the size in MiB.
  fs::resize_file(big, (9u << 20));
  const files::FileBytes level = files::ReadFileBounded(big.string(), FileKind::Level);
  EXPECT_EQ(level.status, FileStatus::TooLarge);
  EXPECT_EQ(level.why, "it is 9 MiB; a level file may be at most 8 MiB");

  const fs::path settings = dir / "settings.txt";
  // One byte over the Settings cap, whatever that cap is.
  Write(settings, std::string(files::MaxFileBytes(FileKind::Settings) + 1, '1'));
  EXPECT_EQ(files::ReadFileBounded(settings.string(), FileKind::Settings).status, FileStatus::TooLarge);
  // The same path, truncated to a small file, is then read whole.
  Write(settings, "1,1,1\r\n");
  EXPECT_EQ(files::ReadFileBounded(settings.string(), FileKind::Settings).bytes, "1,1,1\r\n");

  // Generous for every file the game ships or writes.
  EXPECT_GE(files::MaxFileBytes(FileKind::Picture), 2048u * 2048u * 4u);
  // 4u << 20 is 4 MiB, and 32u << 20 below is 32 MiB.
  EXPECT_GE(files::MaxFileBytes(FileKind::HighScores), 4u << 20);
  EXPECT_GE(files::MaxFileBytes(FileKind::Music), 32u << 20);
}

// A file whose size on record says nothing (0 for many files of /proc) is
// still held to its cap while it is read.
TEST(ReadingRule, FileOverItsSizeIsStoppedAtTheCap) {
  // Going by the comment above, this kernel file records a size of 0, so the cap of 10 can only be
  // held while reading; the phrase says "more than 10" because the true size is never learned.
  const files::FileBytes got = files::ReadFileBounded("/proc/self/status", 10, "the test file");
  EXPECT_EQ(got.status, FileStatus::TooLarge);
  EXPECT_EQ(got.why, "it is more than 10 bytes; the test file may be at most 10 bytes");
  // Stopping at the cap discards what was read, rather than returning the first 10 bytes.
  EXPECT_TRUE(got.bytes.empty());
}

// Shared by the BMP and WAV tables: ok is the expected return, and why is a substring of the
// phrase when the header is refused.
struct HeaderCase {
  const char* what;
  std::string bytes;
  bool ok;
  std::string why;  // a part of the phrase when refused
};

TEST(BmpHeader, SizeAndPixelsCheckedBeforeAllocating) {
  // A hand-built file of the 12-byte header: a 14-byte file header, then header size 12, width and
  // height 32 as 16-bit fields, one plane, 24 bits, pixels at 26 = 14 + 12, and 32 × 32 × 3 = 3072
  // pixel bytes, in 96-byte rows that need no padding.
  std::string os2 = Bytes().Text("BM").U32(14 + 12 + 32 * 32 * 3).U32(0).U32(26).U32(12).U16(32).U16(32).U16(1)
                        .U16(24).Zeros(32 * 32 * 3).b;
  // The limit is 256 by 256. A width of 3 at 24 bits is 9 bytes a row, padded to 12, so 12 + 9 =
  // 21 bytes means the last row may lack its padding. INT32_MIN's magnitude, 2147483648, does not
  // fit in 32 signed bits, so the phrase must show it unsigned.
  const std::vector<HeaderCase> cases = {
      {"32 by 32, 24 bits", Bmp(32, 32, 24, 0, 32 * 96), true, ""},
      {"stored top to bottom", Bmp(32, -32, 24, 0, 32 * 96), true, ""},
      {"the oldest header", os2, true, ""},
      {"the last row without its padding", Bmp(3, 2, 24, 0, 12 + 9), true, ""},
      {"at the cap", Bmp(256, 256, 32, 0, 256 * 256 * 4), true, ""},
      {"60000 by 60000", Bmp(60000, 60000, 24, 0, 0), false,
       "it declares 60000 by 60000 pixels; this picture may be at most 256 by 256"},
      {"one pixel over the cap", Bmp(257, 1, 32, 0, 257 * 4), false, "257 by 1 pixels"},
      {"the most negative height", Bmp(1, INT32_MIN, 24, 0, 4), false, "2147483648 pixels"},
      {"no width", Bmp(0, 32, 24, 0, 0), false, "it declares no pixels"},
      {"a negative width", Bmp(-5, 32, 24, 0, 0), false, "it declares no pixels"},
      {"fewer pixels than declared", Bmp(32, 32, 24, 0, 32 * 96 - 100), false,
       "it holds fewer pixels than it declares"},
      {"compressed pixels are judged by their size alone", Bmp(200, 200, 8, 1, 16), true, ""},
      {"no bits a pixel", Bmp(32, 32, 0, 0, 32 * 96), false, "it declares 0 bits a pixel"},
      {"not a BMP", "GIF89a" + std::string(100, '\0'), false, "it is not a BMP picture"},
      {"a header cut short", Bmp(32, 32, 24, 0, 0).substr(0, 30), false, "its header is cut short"},
      {"a header of no known kind", Bytes().Text("BM").U32(100).U32(0).U32(54).U32(20).Zeros(80).b, false,
       "its header is of no kind"},
      {"nothing", "", false, "it is not a BMP picture"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    // Data and size are passed separately, so the checker sees only the bytes held; 256 and 256
    // are the largest width and height it accepts.
    EXPECT_EQ(files::CheckBmpHeader(c.bytes.data(), c.bytes.size(), 256, 256, &why), c.ok) << why;
    if (!c.ok) {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

// A WAV sound of the given format whose data chunk declares declared bytes
// and holds present of them.
std::string Wav(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t declared, size_t present) {
  Bytes out;
  // 36 is 4 for "WAVE", 8 + 16 for the fmt chunk and 8 for the data chunk's header; it uses
  // present, so the RIFF size matches the bytes while the data chunk may declare more.
  out.Text("RIFF").U32(static_cast<uint32_t>(36 + present)).Text("WAVE");
  // A 16-byte PCM format body (tag 1): 44100 Hz, 2 channels and 16 bits give 176400 bytes a second
  // and 4 bytes a frame.
  out.Text("fmt ").U32(16).U16(1).U16(channels).U32(rate).U32(rate * channels * bits / 8).U16(channels * bits / 8)
      .U16(bits);
  // The data chunk declares declared bytes but holds only present zeros.
  out.Text("data").U32(declared).Zeros(present);
  return out.b;
}

TEST(WavHeader, AnEffectLongerThanItMayBeIsRefused) {
  // A LIST chunk of odd length 3 and its one pad byte come first; substr(12) then appends the
  // one-second sound without its RIFF, size and WAVE prefix.
  std::string listFirst = Bytes().Text("RIFF").U32(100).Text("WAVE").Text("LIST").U32(3).Text("abc").U8(0).b +
                          Wav(1, 8000, 8, 8000, 8000).substr(12);
  // A sound lasts declared / byte rate seconds: 31000 bytes at 1000 a second is 31, over the limit
  // of 30; 1000 bytes at 1 a second is 1000. substr(0, 16) ends right after the "fmt " tag before
  // a huge size is added, and substr(0, 36) drops the whole data chunk.
  const std::vector<HeaderCase> cases = {
      {"one second", Wav(1, 8000, 8, 8000, 8000), true, ""},
      {"30 seconds of 16-bit stereo", Wav(2, 44100, 16, 44100 * 4 * 30, 44100 * 4 * 30), true, ""},
      {"another chunk first, padded to an even length", listFirst, true, ""},
      {"31 seconds", Wav(1, 1000, 8, 31000, 31000), false, "it lasts 31 seconds; a sound effect may last at most 30"},
      {"one sample a second", Wav(1, 1, 8, 1000, 1000), false, "it lasts 1000 seconds"},
      {"samples declared beyond the file", Wav(1, 8000, 8, 0x61640020, 58), false,
       "it holds less than its header declares"},
      {"a format declared beyond the file", Wav(1, 8000, 8, 8, 8).substr(0, 16) + "\xff\xff\xff\x7f", false,
       "it holds less than its header declares"},
      {"no channels", Wav(0, 8000, 8, 100, 100), false, "its sound format is damaged"},
      {"no rate", Wav(1, 0, 8, 100, 100), false, "its sound format is damaged"},
      {"no format", Bytes().Text("RIFF").U32(12).Text("WAVE").Text("data").U32(4).Zeros(4).b, false,
       "its sound format is missing"},
      {"no samples", Wav(1, 8000, 8, 0, 0).substr(0, 36), false, "its samples are missing"},
      {"not a WAV", "OggS" + std::string(100, '\0'), false, "it is not a WAV sound"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    // 30 is the longest an effect may last, in seconds.
    EXPECT_EQ(files::CheckWavHeader(c.bytes.data(), c.bytes.size(), 30, &why), c.ok) << why;
    if (!c.ok) {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

// max counts characters, not bytes; cut is the expected result.
struct CutCase {
  const char* what;
  std::string text;
  size_t max;
  std::string cut;
};

TEST(TextBounds, LongTextIsCutWithAnEllipsisAtACharacter) {
  // The three bytes CutText appends when it shortens text.
  const std::string e = "\xE2\x80\xA6";
  const std::string ae = "\xC3\xA6";  // one character, two bytes
  // The mark counts toward max: "abcdef" at 5 keeps 4 characters plus the mark. Two-byte
  // characters are never split, a lone continuation byte counts as no character, and a max of 0
  // gives nothing, not even the mark.
  const std::vector<CutCase> cases = {
      {"short", "Deep Hall", 20, "Deep Hall"},
      {"exactly the limit", "abcde", 5, "abcde"},
      {"one over", "abcdef", 5, "abcd" + e},
      {"nothing allowed", "abc", 0, ""},
      {"empty", "", 3, ""},
      {"two-byte characters are kept whole", ae + ae + ae + ae, 3, ae + ae + e},
      {"two-byte characters that fit", ae + ae + ae, 3, ae + ae + ae},
      {"a stray continuation byte counts for nothing", "\x80" "abcd", 3, "\x80" "ab" + e},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(files::CutText(c.text, c.max), c.cut);
  }
  // Five bytes, three characters.
  EXPECT_EQ(files::CountChars(ae + "x" + ae), 3u);
  const std::string million(1 << 20, 'W');
  // A 1 MiB string cut to 120 holds 120 characters, the mark included.
  EXPECT_EQ(files::CountChars(files::CutText(million, 120)), 120u);
}

}  // namespace
