// Tunes from note text to General MIDI files.
#include "tools/assetgen/audio_midi.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

namespace assetgen::audio {
namespace {

// These are ticks per quarter note, so a whole note is 1920 ticks.
constexpr int kPpq = 480;
constexpr int kWhole = kPpq * 4;

// Drum letters and their General MIDI percussion keys.
int DrumKey(char c) {
  // Only capital letters return a key. The -1 lets ParseSeq fall through to the lowercase
  // commands.
  switch (c) {
    case 'K': return 36;  // bass drum
    case 'D': return 35;  // deep bass drum
    case 'S': return 38;  // snare
    case 'X': return 39;  // hand clap
    case 'N': return 37;  // side stick
    case 'H': return 42;  // closed hi-hat
    case 'P': return 44;  // pedal hi-hat
    case 'O': return 46;  // open hi-hat
    case 'C': return 49;  // crash
    case 'A': return 57;  // second crash
    case 'Z': return 55;  // splash
    case 'R': return 51;  // ride
    case 'B': return 53;  // ride bell: the anvil of the forge
    case 'L': return 41;  // low floor tom
    case 'M': return 45;  // low tom
    case 'T': return 48;  // high-mid tom
    case 'U': return 50;  // high tom
    case 'W': return 56;  // cowbell
    case 'G': return 54;  // tambourine
    default: return -1;
  }
}

// PutTrack sorts by tick and then by order. At a shared tick, a note ends before a control changes
// and before the next note starts, so a repeated key is released before it is struck again.
struct Event {
  uint32_t tick;
  int order;  // note-offs first, then controls, then note-ons
  std::vector<uint8_t> bytes;
};

struct Tempo {
  uint32_t tick;
  int bpm;
};

// Walks one voice's text once, keeping the tick, octave, length and other settings as it goes.
// Notes and controls go to events_, and tempo marks go to the tempo list shared by all voices of
// the song.
class Parser {
 public:
  Parser(const Song& song, const Part& part, std::vector<Tempo>& tempos)
      : song_(song), part_(part), text_(part.notes), tempos_(tempos) {}

  // On return, end holds the tick just after the last note or rest of the voice.
  std::vector<Event> Run(uint32_t* end) {
    ParseSeq(false);
    *end = tick_;
    return std::move(events_);
  }

 private:
  // Reports the character position and a 1-based bar number derived from the current tick.
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(song_.title + ", " + part_.name + ", at character " +
                             std::to_string(pos_) + " (bar " + std::to_string(tick_ / BarTicks() + 1) +
                             "): " + what);
  }
  // 4/4 gives 4 * 1920 / 4 = 1920 ticks, and 3/4 or 6/8 give 1440.
  uint32_t BarTicks() const { return static_cast<uint32_t>(song_.beatsPerBar * kWhole / song_.beatUnit); }
  void Skip() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool More() {
    Skip();
    return pos_ < text_.size();
  }
  bool Peek(char c) {
    Skip();
    return pos_ < text_.size() && text_[pos_] == c;
  }
  // A '-' counts only when a digit follows it, so commands such as "s-2" and "k-3" read negative
  // values.
  bool HasNumber() {
    Skip();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    return std::isdigit(static_cast<unsigned char>(c)) ||
           (c == '-' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])));
  }
  // A value too large for int makes std::stoi throw std::out_of_range rather than call Fail.
  int Number() {
    if (!HasNumber()) Fail("a number is missing");
    size_t used = 0;
    const int n = std::stoi(text_.substr(pos_), &used);
    pos_ += used;
    return n;
  }
  // An optional length with dots; the default length when none is given.
  uint32_t Length() {
    // Each dot adds half of the previous addition: "4." is 480 + 240 = 720 ticks, and "8.." is 240
    // + 120 + 60 = 420. A length of 3 (640 ticks) is accepted, while 7 fails because it does not
    // divide 1920.
    uint32_t len = defaultLen_;
    Skip();
    if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      const int n = Number();
      if (n <= 0 || kWhole % n != 0) Fail("length " + std::to_string(n) + " does not divide a whole note");
      len = static_cast<uint32_t>(kWhole / n);
    }
    uint32_t add = len / 2;
    while (Peek('.')) {
      ++pos_;
      len += add;
      add /= 2;
    }
    return len;
  }
  // Accidentals must follow the letter directly, with no space between. When any accidental is
  // given, including the natural '=', the key signature is ignored. Otherwise k > 0 sharpens the
  // first k letters of "fcgdaeb", and k < 0 flattens the first -k letters of "beadgcf". At octave
  // 4, 'd' gives (4 + 1) * 12 + 2 = 62.
  int Pitch(char letter) {
    static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    static const char kSharps[] = "fcgdaeb";
    static const char kFlats[] = "beadgcf";
    int p = kBase[letter - 'a'];
    bool explicitAccidental = false;
    int accidental = 0;
    while (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '#' || text_[pos_] == '-' ||
                                   text_[pos_] == '=')) {
      const char c = text_[pos_++];
      explicitAccidental = true;
      if (c == '+' || c == '#') ++accidental;
      if (c == '-') --accidental;
    }
    if (!explicitAccidental) {
      for (int i = 0; i < key_; ++i)
        if (kSharps[i] == letter) accidental = 1;
      for (int i = 0; i < -key_; ++i)
        if (kFlats[i] == letter) accidental = -1;
    }
    const int midi = (octave_ + 1) * 12 + p + accidental + transpose_;
    if (midi < 0 || midi > 127) Fail("note out of range");
    return midi;
  }
  void Control(int order, std::vector<uint8_t> bytes) { events_.push_back({tick_, order, std::move(bytes)}); }
  // A drum sounds for at most kPpq / 8 = 60 ticks. Other notes sound for len * gate_ / 8, so a
  // quarter at gate 7 sounds for 420 ticks. A note tied onward sounds for its full length.
  void Sound(const std::vector<int>& keys, uint32_t len, bool tieAfter) {
    const bool drums = part_.channel == 9;
    uint32_t sounding = drums ? std::min<uint32_t>(len, kPpq / 8) : len * gate_ / 8;
    if (tieAfter) sounding = len;
    const uint8_t ch = static_cast<uint8_t>(part_.channel);
    // Every note held by a tie must appear again in this note or chord.
    for (const auto& held : tied_)
      if (std::find(keys.begin(), keys.end(), held.first) == keys.end()) Fail("a tie to a different note");
    for (int k : keys) {
      const auto held = tied_.find(k);
      if (held != tied_.end()) {
        // The note goes on from before the tie: move its end, sound nothing new.
        events_[held->second].tick = tick_ + std::max<uint32_t>(sounding, 1);
        if (tieAfter) continue;
        tied_.erase(held);
        continue;
      }
      events_.push_back({tick_, 2, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(k),
                                    static_cast<uint8_t>(Accented())}});
      events_.push_back({tick_ + std::max<uint32_t>(sounding, 1), 0,
                         {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(k), 0}});
      // The index stays valid because events_ is only ever appended to.
      if (tieAfter) tied_[k] = events_.size() - 1;
    }
    tick_ += len;
  }
  // A player leans a little on the first beat of a bar and on each beat;
  // without it every note is struck alike and the tune sounds typed in.
  int Accented() const {
    // With velocity 96, a note on a bar's first beat gets 106, one on any other beat gets 100, and
    // one between beats keeps 96. The result is capped at 127.
    const uint32_t beat = static_cast<uint32_t>(kWhole / song_.beatUnit);
    const int lean = tick_ % BarTicks() == 0 ? 10 : tick_ % beat == 0 ? 4 : 0;
    return std::min(velocity_ + lean, 127);
  }
  bool TieFollows() {
    if (Peek('&')) {
      ++pos_;
      return true;
    }
    return false;
  }

  // In a repeat, the ']' is left unread for the caller. At the top level, a ']' is an error.
  void ParseSeq(bool inRepeat) {
    while (More()) {
      const char c = text_[pos_];
      if (c == ']') {
        if (!inRepeat) Fail("']' without '['");
        return;
      }
      ++pos_;
      if (c >= 'a' && c <= 'g') {
        const int key = Pitch(c);
        const uint32_t len = Length();
        Sound({key}, len, TieFollows());
      } else if (DrumKey(c) >= 0) {
        if (part_.channel != 9) Fail("a drum letter outside the drum channel");
        Sound({DrumKey(c)}, Length(), false);
      } else if (c == 'r') {
        if (!tied_.empty()) Fail("a tie into a rest");
        tick_ += Length();
      } else if (c == '{') {
        const int savedOctave = octave_;
        std::vector<int> keys;
        while (More() && text_[pos_] != '}') {
          const char n = text_[pos_++];
          if (n >= 'a' && n <= 'g') keys.push_back(Pitch(n));
          else if (DrumKey(n) >= 0 && part_.channel == 9) keys.push_back(DrumKey(n));
          else if (n == '<') --octave_;
          else if (n == '>') ++octave_;
          else if (n == 'o') octave_ = Number();
          else Fail(std::string("'") + n + "' inside a chord");
        }
        if (!More()) Fail("unclosed chord");
        ++pos_;
        octave_ = savedOctave;
        const uint32_t len = Length();
        Sound(keys, len, TieFollows());
      } else if (c == 'o') {
        octave_ = Number();
      } else if (c == '<') {
        --octave_;
      } else if (c == '>') {
        ++octave_;
      } else if (c == 'l') {
        // "l8" sets the default length to 240 ticks, and "l" with no number sets it to a whole
        // note.
        defaultLen_ = kWhole;  // Length() reads relative to a whole
        defaultLen_ = Length();
      } else if (c == 'v') {
        velocity_ = std::clamp(Number(), 1, 127);
      } else if (c == 'q') {
        gate_ = static_cast<uint32_t>(std::clamp(Number(), 1, 8));
      } else if (c == 'k') {
        key_ = Number();
        if (key_ < -7 || key_ > 7) Fail("key signature out of range");
      } else if (c == 's') {
        transpose_ = Number();
      } else if (c == 't') {
        // The tempo is recorded at the current tick. BuildMidi rejects a tempo that is not
        // positive.
        tempos_.push_back({tick_, Number()});
      } else if (c == '@') {
        // This emits a program change. The 'x' command sends controller 11, expression.
        Control(1, {static_cast<uint8_t>(0xC0 | part_.channel), static_cast<uint8_t>(std::clamp(Number(), 0, 127))});
      } else if (c == 'x') {
        Control(1, {static_cast<uint8_t>(0xB0 | part_.channel), 11, static_cast<uint8_t>(std::clamp(Number(), 0, 127))});
      } else if (c == '[') {
        // The body is read once, then replayed from its start times - 1 more times, each pass
        // ending on its ']'. A count of 1 or less plays the body once, and no count means twice.
        // Settings changed inside the body carry into the next pass.
        const size_t body = pos_;
        ParseSeq(true);
        if (!Peek(']')) Fail("unclosed '['");
        ++pos_;
        const int times = HasNumber() ? Number() : 2;
        const size_t after = pos_;
        for (int i = 1; i < times; ++i) {
          pos_ = body;
          ParseSeq(true);
          ++pos_;  // the ']'
        }
        pos_ = after;
      } else if (c == '|') {
        if (tick_ % BarTicks() != 0)
          Fail("bar line " + std::to_string(tick_ % BarTicks()) + " ticks into a bar");
      } else {
        Fail(std::string("unknown '") + c + "'");
      }
    }
    if (inRepeat) Fail("unclosed '['");
  }

  const Song& song_;
  const Part& part_;
  const std::string& text_;
  std::vector<Tempo>& tempos_;
  size_t pos_ = 0;
  uint32_t tick_ = 0;
  uint32_t defaultLen_ = kPpq;
  uint32_t gate_ = 7;
  int octave_ = 4, velocity_ = 96, key_ = 0, transpose_ = 0;
  // Maps a key held by a tie to the position of its note-off in events_.
  std::map<int, size_t> tied_;  // key -> index of the note-off to move
  std::vector<Event> events_;
};

// This writes a MIDI variable-length number: 7 bits per byte, most significant group first, with
// the top bit set on every byte but the last. For 200 = 1 * 128 + 72, it writes 0x81 0x48.
void PutVar(std::vector<uint8_t>& b, uint32_t v) {
  uint8_t tmp[5];
  int n = 0;
  tmp[n++] = v & 0x7f;
  while (v >>= 7) tmp[n++] = static_cast<uint8_t>(0x80 | (v & 0x7f));
  while (n) b.push_back(tmp[--n]);
}

// Writes the value big-endian, as MIDI chunk lengths are.
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Meta(uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> m{0xFF, type};
  PutVar(m, static_cast<uint32_t>(data.size()));
  m.insert(m.end(), data.begin(), data.end());
  return m;
}

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// The stable sort keeps events of equal tick and order in the order they were inserted, so a
// voice's set-up stays ahead of its own tick-0 controls. Deltas are measured from the previous
// event, and the end-of-track mark sits at end.
void PutTrack(std::vector<uint8_t>& file, std::vector<Event> events, uint32_t end) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const Event& e : events) {
    PutVar(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  PutVar(body, end - now);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  PutU32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
}

}  // namespace

// Parses every part into its own track, collecting their tempo marks in one list. A non-empty
// conductor text is parsed as a separate voice that must emit no events and must not run past the
// tune. Every part must end on the same tick, which must be a non-zero whole number of bars. The
// output is a format-1 file: a track with the title, time signature and tempos comes first, then
// one track per part.
std::vector<uint8_t> BuildMidi(const Song& song, SongFacts* facts) {
  std::vector<Tempo> tempos{{0, song.tempo}};
  std::vector<std::vector<Event>> tracks;
  std::vector<uint32_t> ends;
  for (const Part& part : song.parts) {
    uint32_t end = 0;
    tracks.push_back(Parser(song, part, tempos).Run(&end));
    ends.push_back(end);
  }
  const uint32_t end = ends.empty() ? 0 : *std::max_element(ends.begin(), ends.end());
  if (!song.conductor.empty()) {
    Part tempoVoice{"tempo", 15, 0, 0, 64, 0, song.conductor};
    uint32_t tempoEnd = 0;
    if (!Parser(song, tempoVoice, tempos).Run(&tempoEnd).empty())
      throw std::runtime_error(song.title + ": the tempo voice may hold only tempi and rests");
    if (tempoEnd > end) throw std::runtime_error(song.title + ": the tempo voice runs past the tune");
  }
  const uint32_t bar = static_cast<uint32_t>(song.beatsPerBar * kWhole / song.beatUnit);
  for (size_t i = 0; i < ends.size(); ++i)
    if (ends[i] != end)
      throw std::runtime_error(song.title + ", " + song.parts[i].name + ": ends at tick " +
                               std::to_string(ends[i]) + ", the tune at " + std::to_string(end));
  if (end == 0 || end % bar != 0) throw std::runtime_error(song.title + ": does not end on a bar line");

  // The stable sort keeps song.tempo ahead of any later mark at tick 0, so such a mark follows it
  // in the file and takes over.
  std::stable_sort(tempos.begin(), tempos.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
  std::vector<Event> conductor;
  conductor.push_back({0, 1, Meta(0x03, Text(song.title))});
  // The time signature stores its denominator as a power of two, so a beatUnit of 8 becomes 3.
  int log2Unit = 0;
  while ((1 << log2Unit) < song.beatUnit) ++log2Unit;
  conductor.push_back({0, 1, Meta(0x58, {static_cast<uint8_t>(song.beatsPerBar), static_cast<uint8_t>(log2Unit), 24, 8})});
  double seconds = 0;
  for (size_t i = 0; i < tempos.size(); ++i) {
    if (tempos[i].bpm <= 0) throw std::runtime_error(song.title + ": tempo must be positive");
    // This is microseconds per quarter note: 120 bpm gives 500000, written as three big-endian
    // bytes.
    const uint32_t us = static_cast<uint32_t>(60000000 / tempos[i].bpm);
    conductor.push_back({tempos[i].tick, 1, Meta(0x51, {static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)})});
    const uint32_t until = i + 1 < tempos.size() ? tempos[i + 1].tick : end;
    // Each tempo span adds ticks / 480 quarter notes at 60 / bpm seconds each, so 1920 ticks at
    // 120 bpm add 2 seconds.
    seconds += (until - tempos[i].tick) / static_cast<double>(kPpq) * 60.0 / tempos[i].bpm;
  }

  std::vector<uint8_t> file{'M', 'T', 'h', 'd'};
  PutU32(file, 6);
  const uint16_t count = static_cast<uint16_t>(tracks.size() + 1);
  // The header gives format 1, the track count including the conductor track, and 480 ticks per
  // quarter note.
  file.insert(file.end(), {0, 1, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count), kPpq >> 8, kPpq & 0xff});
  PutTrack(file, conductor, end);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Part& p = song.parts[i];
    const uint8_t ch = static_cast<uint8_t>(p.channel);
    const uint8_t volume = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(p.volume * song.volumeScale)), 0, 127));
    // The set-up goes first, so that an instrument change or swell the voice
    // makes on its first beat still wins over it.
    std::vector<Event> ev;
    ev.push_back({0, 1, Meta(0x03, Text(p.name))});
    // No program change is sent on channel 9, the drum channel.
    if (p.channel != 9) ev.push_back({0, 1, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(p.program)}});
    // The set-up controllers are 7 volume, 10 pan, 11 expression at full, 91 reverb, and 93 chorus
    // switched off.
    ev.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 7, volume}});
    ev.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(p.pan)}});
    ev.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 11, 127}});
    ev.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 91, static_cast<uint8_t>(p.reverb)}});
    ev.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 93, 0}});
    ev.insert(ev.end(), tracks[i].begin(), tracks[i].end());
    // A last, harmless event on the final bar line: players that end a tune at
    // its last event, not at the end-of-track mark, still loop on the bar.
    ev.push_back({end, 1, {static_cast<uint8_t>(0xB0 | ch), 7, volume}});
    PutTrack(file, std::move(ev), end);
  }
  if (facts) {
    facts->seconds = seconds;
    facts->bars = static_cast<int>(end / bar);
  }
  return file;
}

}  // namespace assetgen::audio
