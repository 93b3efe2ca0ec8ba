// tunerender SOUNDFONT FOLDER
//
// Renders a MIDI tune once, at build time, to an Ogg Vorbis stream that loops
// the way the MIDI file loops when the game plays it: through FluidSynth with
// the same soundfont, sample rate, gain and player, so the game can play the
// stream and need no synthesiser of its own.
//
// The stream holds the first pass and a few seconds of the second. The loop
// runs from kLead into the second pass and back, so the notes still ringing
// when the tune starts over (release and reverb) are heard at the seam just
// as the synthesiser sounds them, and the very first start is as clean as the
// MIDI file's. Deterministic: the same bytes on every run.
#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "audio/TuneRendering.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 64;                 // FluidSynth's own block: the player's clock ticks once a block
constexpr long kLead = 5L * kRate;         // loop start: the previous pass's tails have died away by then
constexpr long kFade = 2048;               // samples blended at the seam, against the chorus' drifting phase
constexpr long kLongest = 20L * 60 * kRate; // a tune that never ends its pass is a fault of its notes
// Vorbis VBR quality 5 (0.5 here, oggenc's -q 5), about 150 kbit/s, which a
// listener cannot tell from the rendering. Measured with --spectra on the
// seven tunes: at it no band from 89 Hz to 18 kHz loses its sound at 1 % or
// more of the moments it is heard (quality 4 still leaves such holes from
// 14 kHz up in three tunes, in 1 to 7 % of the moments; below 89 Hz a few per
// cent stay at every quality, sound 60 dB under the loudest of its moment,
// where the ear hears least), and every band holding 0.1 % of a tune's sound,
// and every band from 8 to 18 kHz, stays within 0.7 dB of the rendering's
// level. Quality -1, once chosen for its size, cut everything above 14 kHz,
// where the soundfont still sounds 36 to 54 dB under its loudest band, and
// left holes in the bass and the middle. The seven tunes take 14.2 MB (3.8 at
// quality -1, 10.2 at 3, 11.9 at 4); the browser build loads them all.
constexpr float kQuality = 0.5f;

struct Pcm {
  std::vector<float> l, r;
};

bool Render(const std::string& soundfont, const std::vector<uint8_t>& midi, Pcm& out, long& pass) {
  // As the game sets up FluidSynth for a MIDI file: defaults but the rate
  // and the player's timing, and a gain of 1.2 at full music volume.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_synth_t* synth = new_fluid_synth(settings);
  bool ok = synth && fluid_synth_sfload(synth, soundfont.c_str(), 1) != FLUID_FAILED;
  fluid_player_t* player = ok ? new_fluid_player(synth) : nullptr;
  ok = player && fluid_player_add_mem(player, midi.data(), midi.size()) == FLUID_OK;
  if (ok) {
    fluid_synth_set_gain(synth, 1.2f);
    fluid_player_set_loop(player, -1);
    ok = fluid_player_play(player) == FLUID_OK;
  }
  pass = -1;
  float l[kBlock], r[kBlock];
  int lastTick = -1;
  for (long at = 0; ok; at += kBlock) {
    if (fluid_synth_write_float(synth, kBlock, l, 0, 1, r, 0, 1) != FLUID_OK) {
      ok = false;
      break;
    }
    // The player runs at the start of each block; its tick going back means
    // the tune started over at the start of this one.
    const int tick = fluid_player_get_current_tick(player);
    if (pass < 0 && tick < lastTick) pass = at;
    lastTick = tick;
    out.l.insert(out.l.end(), l, l + kBlock);
    out.r.insert(out.r.end(), r, r + kBlock);
    if (pass > 0 && at + kBlock >= pass + std::min(kLead, pass) + kFade) break;
    if (at > kLongest) {
      std::fprintf(stderr, "tunerender: the tune does not end\n");
      ok = false;
    }
  }
  if (player) {
    fluid_player_stop(player);
    delete_fluid_player(player);
  }
  if (synth) delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return ok && pass > 0;
}

struct OggOut {
  std::vector<uint8_t> bytes;
  void Page(const ogg_page& p) {
    bytes.insert(bytes.end(), p.header, p.header + p.header_len);
    bytes.insert(bytes.end(), p.body, p.body + p.body_len);
  }
};

bool Encode(const Pcm& pcm, long loopStart, long loopLength, const std::vector<std::string>& tags, std::vector<uint8_t>& bytes,
            float quality = kQuality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0) return false;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  // The game loops an Ogg stream between these two sample positions.
  vorbis_comment_add_tag(&vc, "LOOPSTART", std::to_string(loopStart).c_str());
  vorbis_comment_add_tag(&vc, "LOOPLENGTH", std::to_string(loopLength).c_str());
  for (const std::string& t : tags) vorbis_comment_add(&vc, t.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x51524F57);  // a fixed serial number keeps the bytes the same
  OggOut out;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) out.Page(page);

  const long total = loopStart + loopLength;
  constexpr long kChunk = 4096;
  bool eos = false;
  for (long at = 0; !eos;) {
    const long n = std::min(kChunk, total - at);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        buf[0][i] = std::clamp(pcm.l[static_cast<size_t>(at + i)], -1.0f, 1.0f);
        buf[1][i] = std::clamp(pcm.r[static_cast<size_t>(at + i)], -1.0f, 1.0f);
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          out.Page(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n <= 0 && !eos) {
      while (ogg_stream_flush(&os, &page) != 0) out.Page(page);
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  bytes = std::move(out.bytes);
  return true;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What else than the MIDI file shapes a rendering; a rendering made with
// other settings or another soundfont is made again.
std::string RenderFingerprint(const std::string& soundfont) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(soundfont, ec);
  char text[256];
  std::snprintf(text, sizeof text, "QUARROWRENDER=1 q%.2f %s %llu", static_cast<double>(kQuality),
                std::filesystem::path(soundfont).filename().c_str(), static_cast<unsigned long long>(ec ? 0 : size));
  return text;
}

bool RenderOne(const std::string& soundfont, const std::filesystem::path& in, const std::filesystem::path& outPath) {
  const std::vector<uint8_t> midi = ReadAll(in);
  if (midi.empty()) {
    std::fprintf(stderr, "tunerender: cannot read %s\n", in.c_str());
    return false;
  }
  const std::string fingerprint = RenderFingerprint(soundfont);
  const std::vector<uint8_t> old = ReadAll(outPath);
  if (quarrow::TuneRenderingMatches(old, midi) &&
      std::string_view(reinterpret_cast<const char*>(old.data()), std::min<size_t>(old.size(), 4096)).find(fingerprint) !=
          std::string_view::npos)
    return true;  // made from these very notes, with these very settings
  Pcm pcm;
  long pass = 0;
  if (!Render(soundfont, midi, pcm, pass)) {
    std::fprintf(stderr, "tunerender: %s could not be rendered with %s\n", in.c_str(), soundfont.c_str());
    return false;
  }
  const long lead = std::min(kLead, pass);
  // The seam: the last samples before the loop's end fade into those before
  // its start, which is where the player goes on.
  for (long i = 0; lead >= kFade && i < kFade; ++i) {
    const float w = static_cast<float>(i + 1) / static_cast<float>(kFade + 1);
    const size_t end = static_cast<size_t>(lead + pass - kFade + i), start = static_cast<size_t>(lead - kFade + i);
    pcm.l[end] = pcm.l[end] * (1 - w) + pcm.l[start] * w;
    pcm.r[end] = pcm.r[end] * (1 - w) + pcm.r[start] * w;
  }
  std::vector<uint8_t> ogg;
  if (!Encode(pcm, lead, pass, {quarrow::TuneSourceTag(midi), fingerprint}, ogg)) {
    std::fprintf(stderr, "tunerender: %s could not be encoded\n", in.c_str());
    return false;
  }
  // Written aside and renamed, so that a stopped build never leaves half a stream.
  std::filesystem::path part = outPath;
  part += ".part";
  {
    std::ofstream o(part, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    if (!o) {
      std::fprintf(stderr, "tunerender: cannot write %s\n", part.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, outPath, ec);
  if (ec) {
    std::fprintf(stderr, "tunerender: cannot write %s\n", outPath.c_str());
    return false;
  }
  std::printf("tunerender: %s: %.2f s a pass, %zu bytes\n", outPath.filename().c_str(),
              static_cast<double>(pass) / kRate, ogg.size());
  return true;
}

// --- How much an encoding loses: the rendering against its decoded stream ---

struct Memory {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

bool Decode(const std::vector<uint8_t>& ogg, Pcm& out) {
  Memory m{&ogg};
  ov_callbacks io{};
  io.read_func = [](void* to, size_t size, size_t n, void* source) -> size_t {
    auto& mem = *static_cast<Memory*>(source);
    const size_t want = size * n, left = mem.bytes->size() - mem.at, got = std::min(want, left);
    std::memcpy(to, mem.bytes->data() + mem.at, got);
    mem.at += got;
    return size ? got / size : 0;
  };
  OggVorbis_File vf;
  if (ov_open_callbacks(&m, &vf, nullptr, 0, io) != 0) return false;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    out.l.insert(out.l.end(), pcm[0], pcm[0] + n);
    out.r.insert(out.r.end(), pcm[1], pcm[1] + n);
  }
  ov_clear(&vf);
  return !out.l.empty();
}

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * M_PI / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Third-octave bands from 25 Hz to 20 kHz: the energy of the rendering, of
// the decoded stream and of their difference (what the encoder added or took
// away), summed over both channels and the whole tune.
constexpr int kBands = 30;
double BandLow(int b) { return 25.0 * std::pow(2.0, b / 3.0) / std::pow(2.0, 1.0 / 6.0); }

struct Spectra {
  double original[kBands] = {}, decoded[kBands] = {}, error[kBands] = {};
  // Moments (a channel's 93 ms window) at which a band is heard in the
  // rendering: within 60 dB of the moment's loudest band and above a floor of
  // 90 dB under full scale; and of those, the ones the decoded stream lost
  // (6 dB or more quieter there): the holes an encoder leaves.
  long heard[kBands] = {}, holes[kBands] = {};
};

void AddSpectra(const std::vector<float>& a, const std::vector<float>& b, Spectra& s) {
  constexpr size_t kN = 4096;
  const size_t length = std::min(a.size(), b.size());
  std::vector<double> window(kN);
  for (size_t i = 0; i < kN; ++i) window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kN);
  std::vector<std::complex<double>> fa(kN), fb(kN), fe(kN);
  for (size_t at = 0; at + kN <= length; at += kN / 2) {
    for (size_t i = 0; i < kN; ++i) {
      fa[i] = a[at + i] * window[i];
      fb[i] = b[at + i] * window[i];
      fe[i] = (b[at + i] - a[at + i]) * window[i];
    }
    Fft(fa);
    Fft(fb);
    Fft(fe);
    double original[kBands] = {}, decoded[kBands] = {};
    for (size_t k = 1; k < kN / 2; ++k) {
      const double hz = static_cast<double>(k) * kRate / kN;
      const int band = static_cast<int>(std::floor(3.0 * std::log2(hz / BandLow(0))));
      if (band < 0 || band >= kBands) continue;
      original[band] += std::norm(fa[k]);
      decoded[band] += std::norm(fb[k]);
      s.error[band] += std::norm(fe[k]);
    }
    // A full-scale sine gives about (kN / 4)^2 in its band.
    const double loudest = *std::max_element(original, original + kBands);
    const double floor = 1e-9 * (kN / 4.0) * (kN / 4.0);
    for (int band = 0; band < kBands; ++band) {
      s.original[band] += original[band];
      s.decoded[band] += decoded[band];
      if (original[band] < floor || original[band] < loudest * 1e-6) continue;
      ++s.heard[band];
      if (decoded[band] < original[band] * 0.25) ++s.holes[band];
    }
  }
}

double Db(double ratio) { return 10 * std::log10(std::max(ratio, 1e-30)); }

// tunerender --spectra SOUNDFONT FOLDER [QUALITY...]: each tune rendered and
// encoded at the shipped quality and the others named, decoded again and
// compared with the rendering band by band. Prints, per tune and quality, the
// size, the worst band's signal-to-error ratio among the bands that hold at
// least 0.1 % of the tune's energy, the largest change of a band's level, the
// holes (moments at which a band heard in the rendering is lost), and the
// levels of the bands from 8 kHz up.
int CompareSpectra(const std::string& soundfont, const std::vector<std::filesystem::path>& tunes,
                   std::vector<float> qualities) {
  qualities.insert(qualities.begin(), kQuality);
  for (const auto& in : tunes) {
    const std::vector<uint8_t> midi = ReadAll(in);
    Pcm pcm;
    long pass = 0;
    if (midi.empty() || !Render(soundfont, midi, pcm, pass)) {
      std::fprintf(stderr, "tunerender: %s could not be rendered\n", in.c_str());
      return 1;
    }
    const long lead = std::min(kLead, pass);
    for (float q : qualities) {
      std::vector<uint8_t> ogg;
      Pcm back;
      if (!Encode(pcm, lead, pass, {}, ogg, q) || !Decode(ogg, back)) {
        std::fprintf(stderr, "tunerender: %s could not be encoded at %.2f\n", in.c_str(), static_cast<double>(q));
        return 1;
      }
      Spectra s;
      AddSpectra(pcm.l, back.l, s);
      AddSpectra(pcm.r, back.r, s);
      double total = 0, errorTotal = 0;
      for (int b = 0; b < kBands; ++b) total += s.original[b], errorTotal += s.error[b];
      double worstSnr = 1e9, worstShift = 0;
      int worstBand = -1, shiftBand = -1;
      for (int b = 0; b < kBands; ++b) {
        if (s.original[b] < total * 1e-3) continue;
        const double snr = Db(s.original[b] / s.error[b]);
        if (snr < worstSnr) worstSnr = snr, worstBand = b;
        const double shift = Db(s.decoded[b] / s.original[b]);
        if (std::fabs(shift) > std::fabs(worstShift)) worstShift = shift, shiftBand = b;
      }
      std::printf("%-12s q%5.2f %7zu bytes  signal/error %5.1f dB overall, worst %5.1f dB (band from %.0f Hz); "
                  "largest level change %+.2f dB (band from %.0f Hz)\n",
                  in.filename().c_str(), static_cast<double>(q), ogg.size(), Db(total / errorTotal), worstSnr,
                  worstBand >= 0 ? BandLow(worstBand) : 0.0, worstShift, shiftBand >= 0 ? BandLow(shiftBand) : 0.0);
      // The holes: overall, and in the bands that have the most.
      long heard = 0, holes = 0;
      for (int b = 0; b < kBands; ++b) heard += s.heard[b], holes += s.holes[b];
      std::printf("%-12s        holes in %5.2f %% of the moments a band is heard;", "",
                  heard ? 100.0 * static_cast<double>(holes) / static_cast<double>(heard) : 0.0);
      for (int b = 0; b < kBands; ++b)
        if (s.heard[b] > 0 && s.holes[b] * 100 >= s.heard[b])
          std::printf(" %.0f Hz %.0f %%", BandLow(b),
                      100.0 * static_cast<double>(s.holes[b]) / static_cast<double>(s.heard[b]));
      std::printf("\n");
      // Above 8 kHz: how loud the rendering is there (under its loudest
      // band), and how much of it the stream keeps.
      const double top = *std::max_element(s.original, s.original + kBands);
      std::printf("%-12s        from 8 kHz, rendering / stream level:", "");
      for (int b = 0; b < kBands; ++b)
        if (BandLow(b) >= 8000)
          std::printf(" %.1fk %+.0f/%+.1f", BandLow(b) / 1000, Db(s.original[b] / top), Db(s.decoded[b] / s.original[b]));
      std::printf(" dB\n");
    }
  }
  return 0;
}

}  // namespace

// tunerender SOUNDFONT FOLDER: every MIDI file of the folder gets its rendering.
// tunerender --spectra SOUNDFONT FOLDER [QUALITY...]: what the encoding loses.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const bool spectra = argc >= 4 && std::string_view(argv[1]) == "--spectra";
  if (spectra) ++argv, --argc;
  if (argc < 3 || (!spectra && argc != 3)) {
    std::fprintf(stderr, "usage: tunerender SOUNDFONT FOLDER\n       tunerender --spectra SOUNDFONT FOLDER [QUALITY...]\n");
    return 2;
  }
  std::vector<fs::path> tunes;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(argv[2], ec))
    if (e.is_regular_file() && !quarrow::TuneRenderingFile(e.path().filename().string()).empty()) tunes.push_back(e.path());
  if (ec) {
    std::fprintf(stderr, "tunerender: cannot read the folder %s\n", argv[2]);
    return 1;
  }
  std::sort(tunes.begin(), tunes.end());
  if (spectra) {
    std::vector<float> others;
    for (int i = 3; i < argc; ++i) others.push_back(std::strtof(argv[i], nullptr));
    return CompareSpectra(argv[1], tunes, others);
  }
  int failures = 0;
  for (const fs::path& in : tunes)
    if (!RenderOne(argv[1], in, in.parent_path() / quarrow::TuneRenderingFile(in.filename().string()))) ++failures;
  return failures == 0 ? 0 : 1;
}
