// Floors the measuring program compares the game with (see measure_floor.cpp).
#pragma once
#include <string>
#include <vector>

namespace measure {

struct PaceResult {
  double cpuPercent = 0;
};
struct FrameResult {
  double composeUs = 0, presentUs = 0;
};
struct LoadResult {
  double ms = 0;
  double picturesMs = 0;
};

int FloorPace(int seconds, const std::string& gfx, PaceResult& out);
int FloorFrame(int frames, const std::string& gfx, FrameResult& out);
int FloorLoad(int reps, const std::string& bin, LoadResult& out);

double ProcessCpuSeconds();
// The processor time of the X server of $DISPLAY so far (a local Xvfb, Xorg
// or Xwayland found among the processes); negative when it cannot be read.
double ServerCpuSeconds();
double Median(std::vector<double> v);
std::vector<std::string> LevelPictures();
const std::vector<std::string>& LevelSounds();

}  // namespace measure
