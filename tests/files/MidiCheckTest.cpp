// The check a MIDI tune passes before the synthesiser sees it: whole tunes
// pass, and every kind of damage is refused with a reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileHeaders.h"

namespace {

// Big-endian fields, as MIDI files have them.
std::string Be(uint32_t v, int bytes) {
  // Appends the low `bytes` bytes of v, most significant first: Be(96, 2) gives 0x00 then 0x60,
  // and Be(0xFFFF, 2) gives 0xFF 0xFF.
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}
// The length field counts only the body, not the name or itself: kNote plus kEnd is 12 bytes, so
// that track chunk declares 12.
std::string Chunk(const std::string& name, const std::string& body) { return name + Be(static_cast<uint32_t>(body.size()), 4) + body; }
// The MThd body is six bytes: format, track count and ticks a beat. The whole header is therefore
// 14 bytes, so kTiny.substr(0, 10) ends inside it.
std::string Header(uint32_t format, uint32_t tracks, uint32_t division = 96) {
  return Chunk("MThd", Be(format, 2) + Be(tracks, 2) + Be(division, 2));
}
// Each int becomes one char, keeping only its low eight bits, so bytes above 0x7F such as 0xFF can
// be written as plain numbers.
std::string Raw(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// A zero time, then the meta event 0x2F with a zero length. Every track here ends with it unless a
// case tests its absence.
const std::string kEnd = Raw({0x00, 0xFF, 0x2F, 0x00});
// A note a beat long: half a second at the 120 beats a minute a tune starts with.
const std::string kNote = Raw({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0});
// Format 0 with one track: 14 header bytes, 8 chunk bytes and a 12-byte body make 34 bytes, so
// "cut by one byte" leaves 33.
const std::string kTiny = Header(0, 1) + Chunk("MTrk", kNote + kEnd);

// Two tracks: tempo and signatures in the first, a program change, a
// controller, a system exclusive message, notes in running status and a
// pitch bend in the second.
std::string TwoTracks() {
  // The tempo bytes 0x07A120 are 500000 microseconds a beat, which is the 120 beats a minute a
  // tune starts with. 0x58 and 0x59 carry four and two bytes, the lengths the check expects of
  // them.
  const std::string tempo = Raw({0x00, 0xFF, 0x03, 0x05}) + "Theme" + Raw({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
                            Raw({0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8}) + Raw({0x00, 0xFF, 0x59, 0x02, 0, 0}) + kEnd;
  // After 0x91 64 80, the events 0x30 67 80 and the rest give no status of their own and reuse
  // 0x91 (running status); a velocity of 0 ends a note. The system exclusive message declares 5
  // bytes and ends with 0xF7.
  const std::string notes = Raw({0x00, 0xC1, 24, 0x00, 0xB1, 7, 100, 0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,
                                 0x00, 0x91, 64, 80, 0x30, 67, 80, 0x30, 64, 0, 0x30, 67, 0, 0x00, 0xE1, 0, 64}) +
                            kEnd;
  return Header(1, 2) + Chunk("MTrk", tempo) + Chunk("MTrk", notes);
}

// what names the case in SCOPED_TRACE; ok is the expected answer; why is only searched for, so it
// can be any part of the refusal.
struct MidiCase {
  const char* what;
  std::string bytes;
  bool ok;
  std::string why;  // a part of the phrase when refused
};

TEST(MidiCheck, WholeTunesPassDamagedOnesAreRefused) {
  // Built once so that "cut in half" slices the very bytes that pass whole.
  const std::string two = TwoTracks();
  // In "three tempos", the times 0x82 0x20 are 2*128+32 = 288 ticks (3 beats at 96), 0x60 is 96
  // ticks and 0x86 0x00 is 768 ticks. At 10000, 20000 and 5000 microseconds a beat these give
  // 30+20+40 = 90 ms. A tempo of 0x0003E8 makes kNote's one beat 1 ms.
  const std::vector<MidiCase> cases = {
      {"one note", kTiny, true, ""},
      {"two tracks, running status, system exclusive", two, true, ""},
      {"a chunk after the tracks", kTiny + Chunk("XFIH", "abc"), true, ""},
      {"bytes after the end of the track", Header(0, 1) + Chunk("MTrk", kNote + kEnd + "xyz"), true, ""},
      // The damage players meet.
      {"cut by one byte", kTiny.substr(0, kTiny.size() - 1), false, "it is cut short"},
      {"a 22-byte one-track file", Header(0, 1) + Chunk("MTrk", ""), false,
       "track 1: it ends without its end-of-track event"},
      {"0xFFFF tracks", Header(1, 0xFFFF) + Chunk("MTrk", kNote + kEnd), false,
       "it declares 65535 tracks; a tune may have at most 128"},
      {"cut in half", two.substr(0, two.size() / 2), false, "it is cut short"},
      {"fewer tracks than declared", Header(1, 3) + Chunk("MTrk", kNote + kEnd), false,
       "it holds 1 of the 3 tracks it declares"},
      {"a track cut inside an event", Header(0, 1) + Chunk("MTrk", Raw({0x00, 0x90, 60})), false,
       "track 1: it is cut short in the middle of an event"},
      {"a time longer than four bytes", Header(0, 1) + Chunk("MTrk", Raw({0x81, 0x81, 0x81, 0x81, 0x01}) + kEnd), false,
       "an event's time is longer than four bytes"},
      {"a data byte first", Header(0, 1) + Chunk("MTrk", Raw({0x00, 60, 100}) + kEnd), false,
       "a data byte stands where an event should begin"},
      {"running status after a meta event",
       Header(0, 1) + Chunk("MTrk", Raw({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x01, 'x', 0x60, 60, 0}) + kEnd), false,
       "a data byte stands where an event should begin"},
      {"a data byte out of range", Header(0, 1) + Chunk("MTrk", Raw({0x00, 0x90, 60, 0xC8}) + kEnd), false,
       "an event's data byte is out of range"},
      {"an escaped message", Header(0, 1) + Chunk("MTrk", kNote + Raw({0x00, 0xF7, 0x01, 0x7F}) + kEnd), false,
       "it holds an escaped message (0xF7)"},
      {"a real-time event in the file", Header(0, 1) + Chunk("MTrk", Raw({0x00, 0xF8}) + kEnd), false,
       "it holds the event 0xF8"},
      {"a tempo of two bytes", Header(0, 1) + Chunk("MTrk", Raw({0x00, 0xFF, 0x51, 0x02, 1, 2}) + kNote + kEnd), false,
       "its meta event 0x51 is 2 bytes long instead of 3"},
      {"an end of track with a byte", Header(0, 1) + Chunk("MTrk", kNote + Raw({0x00, 0xFF, 0x2F, 0x01, 0})), false,
       "its meta event 0x2F is 1 bytes long instead of 0"},
      {"a tempo of no time", Header(0, 1) + Chunk("MTrk", Raw({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}) + kNote + kEnd), false,
       "it sets a tempo of no time a beat"},
      {"a tune that lasts no time", Header(0, 1) + Chunk("MTrk", Raw({0x00, 0x90, 60, 100, 0x00, 0x80, 60, 0}) + kEnd),
       false, "it lasts 0 milliseconds; a tune that loops must last at least 100"},
      {"a beat of a millisecond", Header(0, 1) + Chunk("MTrk", Raw({0x00, 0xFF, 0x51, 0x03, 0x00, 0x03, 0xE8}) + kNote + kEnd),
       false, "it lasts 1 milliseconds"},
      // 3 beats of 10 ms, 1 of 20 ms, 8 of 5 ms: each stretch at its own tempo.
      {"three tempos in 90 milliseconds",
       Header(0, 1) + Chunk("MTrk", Raw({0x00, 0xFF, 0x51, 0x03, 0x00, 0x27, 0x10, 0x00, 0x90, 60, 100,
                                         0x82, 0x20, 0xFF, 0x51, 0x03, 0x00, 0x4E, 0x20,
                                         0x60, 0xFF, 0x51, 0x03, 0x00, 0x13, 0x88,
                                         0x86, 0x00, 0x80, 60, 0}) + kEnd),
       false, "it lasts 90 milliseconds"},
      {"a chunk declared past the end", Header(0, 1) + "MTrk" + Be(1000, 4) + kNote + kEnd, false,
       "a chunk declares more bytes than the file holds"},
      {"a chunk of another kind before the track", Header(0, 1) + Chunk("XFIH", "abc") + Chunk("MTrk", kNote + kEnd),
       false, "it holds a chunk \"XFIH\" among its tracks"},
      {"a chunk without a name", Header(0, 1) + Chunk(Raw({0, 1, 2, 3}), "") + Chunk("MTrk", kNote + kEnd), false,
       "a chunk of it has no name"},
      {"format 2", Header(2, 1) + Chunk("MTrk", kNote + kEnd), false, "it is of MIDI format 2"},
      {"format 0 with two tracks", Header(0, 2) + Chunk("MTrk", kNote + kEnd) + Chunk("MTrk", kNote + kEnd), false,
       "declares 2"},
      {"no tracks", Header(1, 0), false, "it declares no tracks"},
      {"SMPTE time", Header(0, 1, 0xE728) + Chunk("MTrk", kNote + kEnd), false, "SMPTE frames"},
      {"no ticks a beat", Header(0, 1, 0) + Chunk("MTrk", kNote + kEnd), false, "it declares no ticks a beat"},
      {"a longer header", Chunk("MThd", Be(0, 2) + Be(1, 2) + Be(96, 2) + "xx") + Chunk("MTrk", kNote + kEnd), false,
       "its header is of no kind"},
      {"a header cut short", kTiny.substr(0, 10), false, "its header is cut short"},
      {"wrapped in RIFF", "RIFF" + std::string(4, '\0') + "RMIDdata" + std::string(4, '\0') + kTiny, false,
       "wrapped in RIFF"},
      {"not a tune", "OggS" + std::string(40, '\0'), false, "it is not a MIDI tune"},
      {"nothing", "", false, "it is not a MIDI tune"},
  };
  // Only refused cases compare the reason; for passing ones, why is printed only if the answer is
  // wrong.
  for (const MidiCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    // For "nothing", data() of an empty string is passed with size 0, so the check must refuse it
    // without reading any byte.
    EXPECT_EQ(files::CheckMidiFile(c.bytes.data(), c.bytes.size(), &why), c.ok) << why;
    if (!c.ok) {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

// What the check is put in front of: MIDI in either dress; other music goes
// to its own decoder.
TEST(MidiCheck, TunesAreKnownByTheirFirstBytes) {
  // Each case pairs the first bytes with whether the check is to be put in front of them.
  const struct {
    std::string bytes;
    bool midi;
  } cases[] = {{kTiny, true},
               {"MThd", true},
               {"RIFF" + std::string(4, '\0') + "RMID", true},
               {"RIFF" + std::string(4, '\0') + "WAVE", false},
               {"OggS" + std::string(20, '\0'), false},
               {"MTh", false},
               {"", false}};
  // "MThd" alone counts as MIDI though it is no whole tune, while "MTh" does not. A RIFF file
  // counts only when "RMID" follows its size, not "WAVE".
  for (const auto& c : cases) EXPECT_EQ(files::LooksLikeMidi(c.bytes.data(), c.bytes.size()), c.midi) << c.bytes;
}

}  // namespace
