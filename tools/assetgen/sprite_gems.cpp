// The four gems, each with its own colour and cut, and their side-panel icons.
// A gem is a template of facets; each facet letter has a tone on the gem's
// five-step ramp, lit from the top left. The sparkle is a glint that runs over
// the facets for six frames, then a twinkle flashes at the top-left corner.
#include <algorithm>
#include <string>

#include "tools/assetgen/sprite_art.h"
#include "tools/assetgen/sprite_sets.h"

namespace assetgen {
namespace {
using art::Canvas;
using art::Tpl;

struct Gem {
  const char* name;
  Tpl facets;
  const char* tones;   // pairs: facet letter, tone 0 (dark) .. 4 (bright)
  int ramp[5];         // palette entries, darkest first
  int outline;         // palette entry around the stone
  const char* glint;   // facets in the order the glint crosses them
  int twinkleX, twinkleY;
};

// Round brilliant seen from above: a table ringed by eight crown facets.
const Gem kRuby = {"ruby",
                   {
                       ".....aabbbbcc.....",  //
                       "...aaaabbbbcccc...",  //
                       "..aaaaabbbbccccc..",  //
                       ".haaaaabbbbcccccd.",  //
                       "hhhhaaUUUUTTccdddd",  //
                       "hhhhhUUUUTTTTddddd",  //
                       "hhhhhUUUTTTTTddddd",  //
                       "hhhhhUUTTTTTTddddd",  //
                       "hhhhhUTTTTTTTddddd",  //
                       "hhhhhTTTTTTTVddddd",  //
                       "hhhhhTTTTTTVVddddd",  //
                       "hhhhggTTTTVVeedddd",  //
                       ".hgggggffffeeeeed.",  //
                       "..gggggffffeeeee..",  //
                       "...ggggffffeeee...",  //
                       ".....ggffffee.....",  //
                   },
                   "a3b2c1d1e0f0g1h2T1U2V0",
                   {2, 27, 28, 29, 21},
                   1,
                   "abcdUTVe",
                   8,
                   9};

// Step cut: long rectangle with cut corners, facets stepping down to the table.
const Gem kEmerald = {"emerald",
                      {
                          "...bbbbbbbbbb...",  //
                          "..hbbbbbbbbbbd..",  //
                          ".hhbbbbbbbbbbdd.",  //
                          "hhhHBBBBBBBBDddd",  //
                          "hhhHHBBBBBBDDddd",  //
                          "hhhHHUUTTTTDDddd",  //
                          "hhhHHUTTTTTDDddd",  //
                          "hhhHHTTTTTTDDddd",  //
                          "hhhHHTTUUTTDDddd",  //
                          "hhhHHTUUTTTDDddd",  //
                          "hhhHHUUTTTTDDddd",  //
                          "hhhHHUTTTTTDDddd",  //
                          "hhhHHTTTTTTDDddd",  //
                          "hhhHHTTTTTUDDddd",  //
                          "hhhHHFFFFFFDDddd",  //
                          "hhhHFFFFFFFFDddd",  //
                          ".hhffffffffffdd.",  //
                          "..hffffffffffd..",  //
                          "...ffffffffff...",  //
                      },
                      "b3h3d1f0B1H1D3F2T2U3",
                      {14, 11, 10, 9, 21},
                      1,
                      "bhHTUDdf",
                      6,
                      8};

// A cluster of raw crystals: a tall point with two small ones at its foot.
const Gem kAmethyst = {"amethyst",
                       {
                           "........M........",  //
                           ".......LMM.......",  //
                           ".......LMMR......",  //
                           "......LLMMRR.....",  //
                           ".....LLLMMMRR....",  //
                           "....LLLLMMMRRR...",  //
                           "....lllmmmmrrr...",  //
                           "....lllmmmmrrr...",  //
                           "....lllmmmmrrr...",  //
                           "..S.lllmmmmrrr...",  //
                           ".SSTlllmmmmrrr.W.",  //
                           ".SSTlllmmmmrrrWWX",  //
                           "sSTTlllmmmmrrrWXX",  //
                           "ssttlllmmmmrrrwxx",  //
                           "ssttlllmmmmrrrwxx",  //
                           "ssttlllmmmmrrrwxx",  //
                           "ssttlllmmmmrrrwxx",  //
                           ".sttlllmmmmrrrwx.",  //
                           "..tt.llmmmmrr.w..",  //
                       },
                       "M3L4R2l3m2r1S3T2s2t1W3X1w2x0",
                       {2, 15, 26, 29, 20},
                       1,
                       "SLMsmlRr",
                       7,
                       4};

// Brilliant seen from the side: a flat table, a crown and a deep pavilion.
const Gem kDiamond = {"diamond",
                      {
                          ".....aabbbbbbbbcc.....",  //
                          "....aaabbbbbbbbccc....",  //
                          "...aaaAbbbbbbbbCccc...",  //
                          "..aaaAAbbbbbbbbCCccc..",  //
                          ".aaaAAAbbbbbbbbCCCccc.",  //
                          "nnnnnnnnnnnnnnnnnnnnnn",  //
                          ".pppppqqqqqrrrrsssstt.",  //
                          "..ppppqqqqrrrrssstt...",  //
                          "...pppqqqqrrrrsssst...",  //
                          "....ppqqqqrrrrssss....",  //
                          ".....pqqqqrrrrsss.....",  //
                          "......qqqqrrrrss......",  //
                          ".......qqqrrrrs.......",  //
                          "........qqrrrr........",  //
                          ".........qrrr.........",  //
                          "..........rr..........",  //
                      },
                      "a3b4c1A4C2n2p3q2r1s0t1",
                      {16, 18, 19, 20, 21},
                      1,
                      "aAbCcpqrs",
                      6,
                      3};

const Gem* const kGems[4] = {&kRuby, &kEmerald, &kAmethyst, &kDiamond};

// frame -1 is the still stone of the icon.
Image DrawGem(const Gem& g, int frame, Rgb key) {
  const int w = static_cast<int>(g.facets[0].size());
  const int h = static_cast<int>(g.facets.size());
  const int x0 = (32 - w) / 2, y0 = (32 - h) / 2;
  const std::string glint = g.glint;
  const int n = static_cast<int>(glint.size());
  // The glint runs over six frames, so a long path is crossed two facets at a time.
  const int span = (n + 5) / 6;
  auto lit = [&](char c) {
    const auto at = glint.find(c);
    if (frame < 0 || frame >= 6 || at == std::string::npos) return false;
    const int i = static_cast<int>(at);
    return i >= frame * span && i < (frame + 1) * span;
  };
  art::Inks inks;
  for (const char* t = g.tones; t[0] && t[1]; t += 2) {
    const int tone = t[1] - '0';
    inks.Fix(t[0], g.ramp[lit(t[0]) ? std::min(4, tone + 2) : tone]);
  }
  Canvas c;
  c.Draw(g.facets, x0, y0);
  Image img = c.Render(inks, key, Pal(g.outline));
  // A spark sits in the middle of the facets the glint is on.
  int sx = 0, sy = 0, count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (lit(g.facets[y][x])) sx += x, sy += y, ++count;
  if (count > 0) {
    sx = x0 + sx / count, sy = y0 + sy / count;
    img.Set(sx, sy, Pal(21));
    for (int d : {-1, 1}) img.Set(sx + d, sy, Pal(20)), img.Set(sx, sy + d, Pal(20));
  }
  if (frame == 6) art::Twinkle(img, x0 + g.twinkleX, y0 + g.twinkleY, 1, Pal(21), Pal(20));
  if (frame == 7) art::Twinkle(img, x0 + g.twinkleX, y0 + g.twinkleY, 3, Pal(21), Pal(20));
  return img;
}

}  // namespace

PictureList GemSprites() {
  PictureList list;
  for (const Gem* g : kGems)
    for (int f = 0; f < 8; ++f) list.push_back({std::string(g->name) + std::to_string(f + 1) + ".bmp", DrawGem(*g, f, kKeyWhite)});
  return list;
}

PictureList GemIcons() {
  PictureList list;
  for (const char* name : {"amethyst", "diamond", "emerald", "ruby"})
    for (const Gem* g : kGems)
      if (std::string(g->name) == name) list.push_back({std::string("icon_") + name + ".bmp", DrawGem(*g, -1, kKeyBlack)});
  return list;
}

}  // namespace assetgen
