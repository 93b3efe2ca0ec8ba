// What a game played through SDL's disk sound driver: the raw 16-bit stereo
// frames it wrote, judged against a tune.
//   heardprobe RAW TUNE.ogg SECONDS   the first sound heard is the tune from
//                                     its first frame, for SECONDS seconds
//   heardprobe RAW silent             nothing but silence was played
// Exit 0 when it holds, 1 with the reason otherwise.
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: heardprobe RAW TUNE.ogg SECONDS | heardprobe RAW silent\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<int16_t> heard(bytes.size() / 2);
  std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
  size_t first = 0;
  while (first < heard.size() && heard[first] == 0) ++first;
  if (std::strcmp(argv[2], "silent") == 0) {
    if (heard.empty()) return std::printf("nothing was played at all\n"), 1;
    if (first < heard.size())
      return std::printf("sound at frame %zu of %zu: %d\n", first / 2, heard.size() / 2, heard[first]), 1;
    std::printf("%zu frames of silence\n", heard.size() / 2);
    return 0;
  }
  if (argc < 4) return 2;
  const size_t frames = static_cast<size_t>(std::atof(argv[3]) * 44100);
  OggVorbis_File vf;
  if (ov_fopen(argv[2], &vf) != 0) return std::printf("%s cannot be read\n", argv[2]), 1;
  std::vector<int16_t> tune;
  char chunk[8192];
  int section = 0;
  for (long n; tune.size() < 2 * frames && (n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0;)
    tune.insert(tune.end(), reinterpret_cast<int16_t*>(chunk), reinterpret_cast<int16_t*>(chunk + n));
  ov_clear(&vf);
  // The tune's first frame may be silent itself: heard from where it starts.
  size_t tuneFirst = 0;
  while (tuneFirst < tune.size() && tune[tuneFirst] == 0) ++tuneFirst;
  first -= first % 2;
  tuneFirst -= tuneFirst % 2;
  if (first == heard.size()) return std::printf("only silence was played (%zu frames)\n", heard.size() / 2), 1;
  const size_t want = 2 * frames - tuneFirst;
  if (heard.size() - first < want)
    return std::printf("only %zu frames were played after the first sound\n", (heard.size() - first) / 2), 1;
  for (size_t i = 0; i < want; ++i) {
    if (std::abs(heard[first + i] - tune[tuneFirst + i]) > 1)
      return std::printf("frame %zu of the tune: heard %d, the tune has %d\n", (tuneFirst + i) / 2, heard[first + i],
                         tune[tuneFirst + i]),
             1;
  }
  std::printf("the tune was heard for %.1f s from its start\n", static_cast<double>(want) / 2 / 44100);
  return 0;
}
