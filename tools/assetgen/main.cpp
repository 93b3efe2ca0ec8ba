// assetgen OUTDIR: writes gfx/ and SOMU/ into OUTDIR, and a contact sheet of
// every sprite and tile. Deterministic: the same bytes on every run.
#include <cstdio>

#include "tools/assetgen/parts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen OUTDIR\n");
    return 2;
  }
  assetgen::AssetWriter out(argv[1]);
  assetgen::MakeSprites(out);
  assetgen::MakeCaves(out);
  assetgen::MakeScreens(out);
  assetgen::MakeSounds(out);
  assetgen::MakeMusic(out);
  out.WriteContactSheet("contact_sheet.png", 4);
  return out.Failures() == 0 ? 0 : 1;
}
