// Playing a replay without a window, a sound or a pause: --check-replay.
#include "replay/Check.h"

#include <filesystem>
#include <memory>

#include "game/GameClock.h"
#include "game/LevelFile.h"
#include "game/QuietUi.h"
#include "game/Rules.h"
#include "replay/Session.h"

namespace quarrow::replay {

namespace {

// Caps each level file that CanPlay reads at 1 MiB (1 << 20 bytes); a larger file is reported as
// unreadable, with the reason that ReadSmallFile passes on.
constexpr size_t kMaxLevelBytes = 1u << 20;
// At 15000 input ticks for five minutes, an input tick is 20 ms. A replay recorded at 1000 input
// ticks is cut off once 16000 have been played.
constexpr uint32_t kGrace = 15000;  // input ticks (five minutes) past the recorded end

// The window of a headless check: the game's clock and the level folder,
// and nothing to see or hear.
class HeadlessUi : public QuietUi {
 public:
  // Keeps a reference to the caller's clock, so the clock must outlive this object; in Check the
  // clock is declared first and is destroyed after it.
  HeadlessUi(std::string folder, int lastLevel, GameClock& clock)
      : QuietUi(std::move(folder)), lastLevel_(lastLevel), clock_(clock) {}
  int LastLevel() override { return lastLevel_; }
  // Switches the headless clock's timers directly; numbers outside 1 to 4 are ignored, as in the
  // game window.
  void SetTimerEnabled(int timer, bool enabled) override {
    if (timer >= 1 && timer <= 4) clock_[timer].SetEnabled(enabled);
  }
  // Keeps the first words of the failure for Check and stops all four timers, so no further tick
  // is delivered while Check's loop sees the flag and returns false.
  void LevelFailed(const std::string& message) override {
    failed = true;
    failure = message;
    for (int n = 1; n <= 4; ++n) clock_[n].SetEnabled(false);
  }

  bool failed = false;
  std::string failure;

 private:
  int lastLevel_;
  GameClock& clock_;
};

}  // namespace

// A pack replay's folder is the pack's name under cavesRoot. Parse admits only plain folder names,
// so "Deep" gives cavesRoot + "/Deep".
std::string LevelFolderOf(const Replay& r, const std::string& shippedFolder, const std::string& cavesRoot) {
  return r.pack.empty() ? shippedFolder : cavesRoot + "/" + r.pack;
}

namespace {
// "caves 1 to 3", "cave 1".
std::string CavesNeeded(const Replay& r) {
  // Parse requires the levels to be numbered 1, 2, 3… in order, so the count is also the last
  // cave's number: 3 levels read "caves 1 to 3".
  const size_t n = r.levels.size();
  return n == 1 ? std::string("cave 1") : "caves 1 to " + std::to_string(n);
}
}  // namespace

bool CanPlay(const Replay& r, const std::string& levelFolder, std::string& reason) {
  // Refused first, before any file is touched, since a later version's rules may replay
  // differently.
  if (r.program > ProgramVersion()) {
    reason = "This replay was recorded by Quarrow " + VersionText(r.program) + ", which is newer than this one (" +
             VersionText(ProgramVersion()) + ").";
    return false;
  }
  // A pack's caves are the player's own: a replay someone sent is of caves
  // this copy may never have had, and says which.
  const std::string needs = "This replay is of the cave pack \"" + r.pack + "\" and needs its " + CavesNeeded(r) +
                            " as they were when it was recorded";
  // Only a pack's folder is checked as a whole; for the shipped caves, a missing file is found in
  // the loop below.
  if (!r.pack.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(levelFolder, ec)) {
      reason = needs + ". There is no such pack in " + std::filesystem::path(levelFolder).parent_path().string() + ".";
      return false;
    }
  }
  // Each level the recording loaded is read by its number's file name and hashed over its raw
  // bytes, so any change to a byte refuses the replay.
  for (const LevelHash& l : r.levels) {
    const std::string name = LevelFileName(l.index) + ".lvl";
    std::string bytes, error;
    // The reader's reason is compared literally to pick the wording: "is missing." for an absent
    // file, the reason in brackets otherwise.
    if (!ReadSmallFile(levelFolder + "/" + name, kMaxLevelBytes, bytes, error)) {
      if (!r.pack.empty()) {
        reason = needs + "; its " + name + " " +
                 (error == "the file is missing" ? std::string("is missing.") : "cannot be read (" + error + ").");
        return false;
      }
      reason = "The level file " + name + " that this replay needs " +
               (error == "the file is missing" ? std::string("is missing.") : "cannot be read (" + error + ").");
      return false;
    }
    if (ContentHash(bytes) != l.hash) {
      reason = r.pack.empty() ? "The level file " + name + " has changed since this replay was recorded."
                              : needs + "; its " + name + " has changed since.";
      return false;
    }
  }
  return true;
}

bool Check(const Replay& r, const std::string& levelFolder, Result& result, std::string& error, int lastLevel) {
  auto state = std::make_unique<GameState>();
  GameState& s = *state;
  GameClock clock;
  // The shipped caves end at the caller's lastLevel; a pack's last cave is the count the replay
  // recorded for it.
  HeadlessUi ui(levelFolder, r.pack.empty() ? lastLevel : LastLevelOf(r), clock);
  // No end callback is given: the loop below polls Ended() instead.
  Player player(ui, r, nullptr);
  SetUpGameTimers(clock, s, player);
  // Each tick first asks the player, which feeds it the recorded keys; unlike the window, there is
  // no leave question.
  clock.beforeTick = [&player](int n) { return player.TickStarting(n); };
  player.GameStarting(s);
  const bool started = StartGame(s, player);
  // Summed in 64 bits, so a recorded count near kMaxTicks plus the grace cannot overflow.
  const uint64_t limit = uint64_t{r.result.ticks} + kGrace;
  while (started && !ui.failed && !player.Ended() && player.InputTicks() < limit) {
    const uint64_t before = clock.Delivered();
    clock.Advance(GameClock::kStepMs);
    // No timer running and no end: nothing will ever happen again.
    if (clock.Delivered() == before && !clock[1].Enabled() && !clock[2].Enabled() && !clock[3].Enabled() &&
        !clock[4].Enabled())
      break;
  }
  if (ui.failed) {
    error = ui.failure;
    return false;
  }
  // A replay stopped by the limit or a stall yields the state it stopped in. CheckReplayCommand
  // compares that state with the recorded result.
  result = player.Ended() ? player.Outcome() : ResultOf(s, player.InputTicks());
  return true;
}

// Runs in order: read the file, check that it can be played, play it, print the line, compare.
// Each of the three failures before the comparison exits with kCheckUnplayable.
int CheckReplayCommand(const std::string& path, const std::string& shippedFolder, const std::string& cavesRoot,
                       std::FILE* out, std::FILE* err) {
  Replay r;
  std::string error;
  if (!ReadReplayFile(path, r, error)) {
    std::fprintf(err, "%s\n", error.c_str());
    return kCheckUnplayable;
  }
  const std::string levelFolder = LevelFolderOf(r, shippedFolder, cavesRoot);
  if (!CanPlay(r, levelFolder, error)) {
    std::fprintf(err, "%s: %s\n", path.c_str(), error.c_str());
    return kCheckUnplayable;
  }
  Result result;
  if (!Check(r, levelFolder, result, error)) {
    std::fprintf(err, "%s: %s\n", path.c_str(), error.c_str());
    return kCheckUnplayable;
  }
  std::fprintf(out, "%s\n", ResultLine(result).c_str());
  if (result == r.result) return 0;
  std::fprintf(err, "%s: the game replays to another end than it was recorded at\n  recorded %s\n  replayed %s\n",
               path.c_str(), ResultLine(r.result).c_str(), ResultLine(result).c_str());
  return kCheckMismatch;
}

}  // namespace quarrow::replay
