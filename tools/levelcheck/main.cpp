// levelcheck: reads every cave m1.lvl .. m50.lvl and fails when one of them
// cannot be played through or is unfair; prints one table row per cave.
//
//   levelcheck [--count N] DATA_DIR ASSET_DIR   checks the caves and the music
//                                               and cave pictures they name
//   levelcheck [--count N] --no-assets DATA_DIR checks the caves alone
//
// Exit status: 0 all well, 1 faults found (one line each on stderr), 2 bad use.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/LevelFile.h"
#include "game/audit/LevelAudit.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: levelcheck [--count N] DATA_DIR ASSET_DIR\n"
               "       levelcheck [--count N] --no-assets DATA_DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 50;
  bool assets = true;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-assets") {
      assets = false;
    } else if (arg == "--count" && i + 1 < argc) {
      count = std::atoi(argv[++i]);
      if (count < 1) return Usage();
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != (assets ? 2u : 1u)) return Usage();
  const std::string& dataDir = paths[0];

  std::printf("%5s  %-26s %5s %6s %6s %4s %5s %5s %6s %5s %6s\n", "level", "title", "gems", "trolls", "rogues",
              "ale", "tour", "easy", "normal", "hard", "slack");
  int faults = 0;
  int faultyLevels = 0;
  int previousStyle = 0;
  for (int n = 1; n <= count; ++n) {
    const std::string file = quarrow::LevelFileName(n) + ".lvl";
    std::vector<std::string> found;
    quarrow::LevelData level;
    std::string error;
    if (!quarrow::ReadLevelFile(dataDir + "/" + file, level, error)) {
      found.push_back("does not parse: " + error);
      previousStyle = 0;
    } else {
      quarrow::audit::Audit audit = quarrow::audit::AuditLevel(level, n);
      for (auto& fault : audit.Faults) found.push_back(std::move(fault.Text));
      if (level.CaveStyle == previousStyle)
        found.push_back("has the same cave style (" + std::to_string(level.CaveStyle) + ") as the level before");
      previousStyle = level.CaveStyle;
      if (assets)
        for (auto& fault : quarrow::audit::AuditAssets(level, paths[1])) found.push_back(std::move(fault));

      const int time = std::min(level.LevelTime, level.TimeLeft);
      char slack[16] = "-";
      if (audit.TourCells >= 0) std::snprintf(slack, sizeof slack, "%.1f", quarrow::audit::Slack(time, audit.TourCells));
      std::printf("%5d  %-26.26s %5d %6d %6d %4d %5d %5d %6d %5d %6s\n", n, level.LevelName.c_str(), audit.Gems,
                  audit.Trolls, audit.Rogues, audit.Ale, audit.TourCells, quarrow::audit::EasyTime(time), time,
                  quarrow::audit::HardTime(time), slack);
    }
    for (const auto& fault : found) std::fprintf(stderr, "%s: %s\n", file.c_str(), fault.c_str());
    faults += static_cast<int>(found.size());
    faultyLevels += found.empty() ? 0 : 1;
  }
  std::fflush(stdout);
  if (faults > 0) {
    std::fprintf(stderr, "levelcheck: %d faults in %d of %d levels\n", faults, faultyLevels, count);
    return 1;
  }
  std::printf("levelcheck: %d levels, no faults%s\n", count, assets ? "" : " (assets not checked)");
  return 0;
}
