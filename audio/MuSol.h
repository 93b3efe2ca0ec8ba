// The audio manager: slot 0 is music, looped without end; slots 1..SlotCount
// are effects that play once and may overlap. A caller declares the slots,
// names a file for each, then opens the device and loads them all.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Sounds.h"

namespace quarrow {

class MuSolClass {
 public:
  MuSolClass();
  ~MuSolClass();

  void AudioCount(int32_t count);
  void AddTrack(int32_t track, const std::string& file);
  void Hear(int16_t slot);
  void Hear(Sound sound) { Hear(Slot(sound)); }
  // A set that cannot sound says so in a message box: "Could not initialize
  // DirectMusic." and, on a second line, why. The same message is shown once
  // in a run (the terminal hears of every failure).
  void InitAudio();
  // With keepEffects, the effects of the set go aside until the next
  // InitAudio, which takes over those it names again instead of reading
  // them anew, and lets go of the rest.
  void CleanupAudio(bool keepEffects = false);
  void VolumeUpdate(int32_t volume);
  // Sets the device to the player's loudness of music and effects
  // (MuSolVar::MusicVolume and SoundVolume); it holds for every later sound.
  void ApplyVolumes();
  void StopMusic();

  // For tests and diagnostics: the slots that really sounded, in order
  // (calls stopped by MusicOn/SoundOn or by an empty slot are not in it).
  const std::vector<int16_t>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  // Tests start a run afresh: every failure is told again.
  static void ForgetFailuresTold();
  bool Ready() const { return ready_; }
  int32_t SlotCount() const { return slotCount_; }
  const std::vector<std::string>& TrackFiles() const { return trackFiles_; }
  // The file the music of slot 0 is played from: the named MIDI file's
  // rendering, or the named file itself; "" when there is none.
  static const std::string& MusicSource();

 private:
  struct Device;
  int32_t slotCount_ = 0;
  std::vector<std::string> trackFiles_ = {""};
  std::vector<int16_t> played_;
  bool ready_ = false;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Device> kept_;  // see CleanupAudio
};

// The one audio manager of the program.
MuSolClass& MuSol();

// The game's sound set for a level: the level's music in slot 0 and the
// sixteen effects in slots 1..16.
void LoadSounds(const std::string& music);

// The menu's set: the title music and the two button sounds.
void LoadMenuSounds();

}  // namespace quarrow
