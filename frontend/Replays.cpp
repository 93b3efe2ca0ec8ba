// The replays the player keeps: saving, naming, pruning, and the links from the high scores.
#include "frontend/Replays.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "files/FileIo.h"
#include "files/Folders.h"
#include "files/TextFields.h"
#include "game/packs/CavePack.h"

namespace frontend {

namespace fs = std::filesystem;
using quarrow::replay::Replay;

namespace {

// The file of links from high scores to replays; IsReplayFolderName accepts it beside the replays.
constexpr const char* kLinks = "scores.txt";

// Exactly n characters, all ASCII digits; a sign or a blank fails.
bool Digits(std::string_view s, size_t n) {
  return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number of at most max digits, possibly negative, as the game writes it.
bool Whole(std::string_view s, size_t max) {
  // A leading minus sign does not count toward max, so "-12345" passes with a max of 5.
  const size_t digits = s.size() - (s.starts_with('-') ? 1 : 0);
  return digits <= max && files::WholeNumber<int64_t>(s, files::Digits::Plain).has_value();
}

// The parts of a replay name that Prune sorts on.
struct Parts {
  std::string when;  // sortable: date and time
  int suffix = 1;
  int32_t score = 0;
};

bool Split(std::string_view name, Parts* out) {
  constexpr std::string_view ext = ".replay";
  // Names outside 30 to 80 characters are refused before any parsing; the lower bound also keeps
  // the extension test inside the string.
  if (name.size() < 30 || name.size() > 80 || name.substr(name.size() - ext.size()) != ext) return false;
  name.remove_suffix(ext.size());
  // 2025-01-31_14-03-22
  const std::string_view t = name.substr(0, 19);
  // Only the shape of the stamp is tested: digits and separators in their places, no ranges.
  if (!Digits(t.substr(0, 4), 4) || t[4] != '-' || !Digits(t.substr(5, 2), 2) || t[7] != '-' ||
      !Digits(t.substr(8, 2), 2) || t[10] != '_' || !Digits(t.substr(11, 2), 2) || t[13] != '-' ||
      !Digits(t.substr(14, 2), 2) || t[16] != '-' || !Digits(t.substr(17, 2), 2) || name.size() < 20 || name[19] != '_')
    return false;
  std::string_view rest = name.substr(20);
  // The first "_L" ends the score: in "1230_L9_2", the score is "1230", the level "9" and the
  // suffix 2.
  const size_t l = rest.find("_L");
  if (l == std::string_view::npos || !Whole(rest.substr(0, l), 10)) return false;
  const std::string_view score = rest.substr(0, l);
  rest.remove_prefix(l + 2);
  const size_t u = rest.find('_');
  const std::string_view level = rest.substr(0, u);
  if (!Whole(level, 5)) return false;
  int suffix = 1;
  if (u != std::string_view::npos) {
    const std::string_view n = rest.substr(u + 1);
    // Suffix 1 is written as no suffix at all, so "_1" and "_0" are refused and each replay has
    // one spelling; three digits cover SaveReplay's 999.
    if (!Whole(n, 3) || n[0] == '-' || n == "0" || n == "1") return false;
    suffix = *files::WholeNumber<int>(n);
  }
  if (out) {
    out->when = std::string(t);
    out->suffix = suffix;
    const int64_t s = *files::WholeNumber<int64_t>(score);
    // The score may have ten digits, so it is clamped: 9999999999 becomes 2147483647.
    out->score = static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
  }
  return true;
}


// Removes every replay the rule does not keep: the newest kKeepNewest and
// the best kKeepBest by score (the newer first among equal scores).
void Prune(const std::string& folder) {
  struct Entry {
    std::string name;
    Parts parts;
  };
  std::vector<Entry> all;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    Parts p;
    // Only regular files whose names have the replay form enter the list, so nothing else in the
    // folder is ever removed.
    if (Split(name, &p) && it->is_regular_file(ec)) all.push_back({name, p});
  }
  auto newer = [](const Entry& a, const Entry& b) {
    // Zero-padded stamps of one fixed width compare as strings in time order; equal stamps go by
    // the larger suffix, the one saved later.
    return a.parts.when != b.parts.when ? a.parts.when > b.parts.when : a.parts.suffix > b.parts.suffix;
  };
  std::sort(all.begin(), all.end(), newer);
  std::vector<bool> keep(all.size(), false);
  for (size_t i = 0; i < all.size() && i < kKeepNewest; ++i) keep[i] = true;
  std::vector<size_t> byScore(all.size());
  for (size_t i = 0; i < all.size(); ++i) byScore[i] = i;
  // A stable sort keeps the newest-first order among equal scores, so the newer replay wins a tie
  // for one of the kKeepBest places.
  std::stable_sort(byScore.begin(), byScore.end(),
                   [&](size_t a, size_t b) { return all[a].parts.score > all[b].parts.score; });
  // A replay may be kept for both reasons; the kept set is the union, so at most kKeepNewest +
  // kKeepBest remain.
  for (size_t i = 0; i < byScore.size() && i < kKeepBest; ++i) keep[byScore[i]] = true;
  for (size_t i = 0; i < all.size(); ++i)
    if (!keep[i]) fs::remove(fs::path(folder) / all[i].name, ec);
}

}  // namespace

std::string ReplayFolder() { return files::ReplayFolderBeside(HighScorePath()); }

std::string ReplayName(int32_t score, int16_t level, std::time_t when, int suffix) {
  std::tm tm{};
  // Local time, so the name shows the player's clock.
  localtime_r(&when, &tm);
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string name = std::string(stamp) + "_" + std::to_string(score) + "_L" + std::to_string(level);
  // The first replay of a moment has no suffix; later ones get _2, _3 and so on.
  if (suffix > 1) name += "_" + std::to_string(suffix);
  return name + ".replay";
}

bool IsReplayName(std::string_view name) { return Split(name, nullptr); }

bool IsReplayFolderName(std::string_view name) { return name == kLinks || Split(name, nullptr); }

namespace {
// The replay folder, made where it is missing. A pack's comes with the pack,
// from whoever made it: a link there, wherever it leads, is replaced by a
// folder of the pack's own, so that no save follows it out of the pack.
bool MakeReplayFolder(const std::string& folder, std::string* error) {
  // symlink_status looks at the link itself, not at where it leads.
  auto isLink = [&folder] {
    std::error_code look;
    return fs::is_symlink(fs::symlink_status(folder, look));
  };
  std::error_code ec;
  // The link check runs only when the active caves have a ScoreFile of their own.
  if (!quarrow::packs::ActiveCaves().ScoreFile.empty() && isLink()) {
    fs::remove(folder, ec);
    // A link that is still there after the removal fails with file_exists, so that
    // create_directories never follows it.
    if (!ec && isLink()) ec = std::make_error_code(std::errc::file_exists);
  }
  // create_directories also succeeds when the folder already exists.
  if (!ec) fs::create_directories(folder, ec);
  if (ec) {
    if (error) *error = folder + ": " + ec.message();
    return false;
  }
  return true;
}
}  // namespace

std::string SaveReplay(const Replay& r, std::time_t when, std::string* error) {
  const std::string folder = ReplayFolder();
  std::error_code ec;
  if (!MakeReplayFolder(folder, error)) return {};
  for (int suffix = 1; suffix <= 999; ++suffix) {
    const std::string name = ReplayName(r.result.score, r.result.level, when, suffix);
    const std::string path = folder + "/" + name;
    // symlink_status counts a dangling link as taken too, so the save never writes through one.
    if (fs::exists(fs::symlink_status(path, ec))) continue;
    if (!files::ReplaceFile(path, quarrow::replay::Write(r), error, IsReplayFolderName)) {
      // The path is put before the reason so the player sees which file failed.
      if (error) *error = path + ": " + *error;
      return {};
    }
    // Pruning comes after the write, and the new replay is the newest, so it is always among those
    // kept.
    Prune(folder);
    return name;
  }
  if (error) *error = folder + ": too many replays end at this moment";
  return {};
}

std::string& LastReplay() {
  static std::string name;
  return name;
}

bool LinkReplay(size_t record, int32_t score, const std::string& file, std::string* error) {
  // Replay names hold no commas or line breaks, so the appended line always splits back into its
  // three fields.
  if (!IsReplayName(file)) return false;
  if (!MakeReplayFolder(ReplayFolder(), error)) return false;
  const std::string path = ReplayFolder() + "/" + kLinks;
  std::string bytes;
  // Only Failed stops here; a missing file starts an empty list of links.
  if (files::ReadWholeFile(path, files::FileKind::HighScores, &bytes, error) == files::ReadResult::Failed) return false;
  // A file whose last line lacks a break gets one, so the new link starts its own line.
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\n";
  bytes += std::to_string(record) + "," + std::to_string(score) + "," + file + "\n";
  return files::ReplaceFile(path, bytes, error, IsReplayFolderName);
}

std::vector<std::string> LinkedReplays(const std::vector<HighScoreRecord>& records) {
  // One entry per record, each empty until a valid link fills it.
  std::vector<std::string> out(records.size());
  const std::string folder = ReplayFolder();
  std::string bytes;
  // Any read problem leaves every record without a replay.
  if (files::ReadWholeFile(folder + "/" + kLinks, files::FileKind::HighScores, &bytes, nullptr) != files::ReadResult::Ok)
    return out;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    // record,score,file
    const size_t c1 = line.find(','), c2 = c1 == std::string_view::npos ? c1 : line.find(',', c1 + 1);
    if (c2 == std::string_view::npos) continue;
    const auto record = files::WholeNumber<size_t>(line.substr(0, c1));
    const auto score = files::WholeNumber<int32_t>(line.substr(c1 + 1, c2 - c1 - 1));
    if (!record || !score) continue;
    const std::string file(line.substr(c2 + 1));
    // A link counts only for the record it was made for, and only while its
    // file is still there.
    if (*record < 1 || *record > records.size() || records[*record - 1].score != *score || !IsReplayName(file))
      continue;
    std::error_code ec;
    // When several lines name one record, the last one whose file exists wins.
    if (fs::is_regular_file(folder + "/" + file, ec)) out[*record - 1] = file;
  }
  return out;
}

}  // namespace frontend
