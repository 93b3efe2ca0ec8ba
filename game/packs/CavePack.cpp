/*
 * Opens and checks cave packs. OpenPack checks the folder name, scans the folder for caves named
 * m<number>.lvl and requires every number from 1 up to at most kMaxCaves, then reads the optional
 * pack.txt. CheckPack goes further: it reads each cave with the level reader and audits its
 * assets. Both report the first Problem they find, and PackMessage turns it into the player's
 * message. CavesOf turns an opened Pack into a CaveSet, which is stored in the one shared instance
 * that ActiveCaves returns.
 */
#include "CavePack.h"

#include <filesystem>
#include <set>

#include "FileRead.h"
#include "LevelAudit.h"
#include "LevelFile.h"

namespace quarrow::packs {

namespace fs = std::filesystem;

namespace {

// Caps both a plain pack name and a cleaned pack.txt line.
constexpr size_t kMaxNameBytes = 64;

// "m7.lvl" -> 7; anything else (m07.lvl, m7.txt, M7.lvl) -> 0.
int CaveNumber(const std::string& file) {
  // A length of at least 6 leaves room for "m", one digit and ".lvl". The 4-digit limit below
  // keeps n at most 9999. For example, "m12.lvl" gives substr(1, 2) = "12", so the result is 12.
  if (file.size() < 6 || file[0] != 'm' || file.substr(file.size() - 4) != ".lvl") return 0;
  const std::string digits = file.substr(1, file.size() - 5);
  if (digits.empty() || digits.size() > 4 || digits[0] == '0') return 0;
  int n = 0;
  for (const char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + (ch - '0');
  }
  return n;
}

// One line for a label: no control characters, not too long.
std::string Clean(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  std::string out;
  // Leading and trailing blanks are already cut. The limit counts bytes, and each control
  // character becomes a space rather than being dropped.
  for (size_t i = start; i < line.size() && out.size() < kMaxNameBytes; ++i) {
    const auto ch = static_cast<unsigned char>(line[i]);
    out += (ch < 0x20 || ch == 0x7F) ? ' ' : static_cast<char>(ch);
  }
  return out;
}

// The reader's message, without the path it starts with: the message names the file itself.
std::string WithoutPath(const std::string& message, const std::string& path) {
  const std::string prefix = path + ": ";
  // rfind from position 0 matches the prefix only at the very start of the message.
  return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

}  // namespace

bool PlainPackName(const std::string& name) {
  // ".." is refused anywhere in the name, so "a..b" fails as well.
  if (name.empty() || name.size() > kMaxNameBytes || name == "." || name.find("..") != std::string::npos) return false;
  for (const char ch : name) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '/' || ch == '\\' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

bool NewPackName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNewNameChars) return false;
  for (const char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                    ch == '_';
    if (!ok) return false;
  }
  return true;
}

std::string ShellWord(const std::string& name) {
  std::string out = "'";
  // For example, it's becomes 'it'\''s'.
  for (const char ch : name) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

void ParsePackInfo(const std::string& text, std::string& name, std::string& author) {
  size_t nl = text.find('\n');
  name = Clean(text.substr(0, nl));
  // If there is no second newline, find returns npos and the unsigned length wraps, so substr
  // takes the rest of the text. "Deep\nAnn" gives the name Deep and the author Ann.
  author = nl == std::string::npos ? "" : Clean(text.substr(nl + 1, text.find('\n', nl + 1) - nl - 1));
}

std::string PackInfoText(const std::string& name, const std::string& author) {
  return Clean(name) + "\n" + Clean(author) + "\n";
}

bool OpenPack(const std::string& cavesRoot, const std::string& name, Pack& pack, Problem& problem) {
  if (!PlainPackName(name)) {
    problem = {name, "a pack's name is the name of its folder in " + cavesRoot +
                         ": no '/', '\\', '..' or control characters"};
    return false;
  }
  const fs::path folder = fs::path(cavesRoot) / name;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    problem = {folder.string(), "there is no such pack folder"};
    return false;
  }
  std::set<int> numbers;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const int n = CaveNumber(it->path().filename().string());
    if (n > 0) numbers.insert(n);
  }
  if (ec) {
    problem = {folder.string(), "the folder cannot be read: " + ec.message()};
    return false;
  }
  // The set is ordered, so rbegin is the highest cave number; too many caves is reported before
  // any gap.
  if (!numbers.empty() && *numbers.rbegin() > kMaxCaves) {
    problem = {LevelFileName(*numbers.rbegin()) + ".lvl", "a pack holds at most 50 caves"};
    return false;
  }
  // An empty folder makes last 1, so the loop below reports m1.lvl as missing.
  const int last = numbers.empty() ? 1 : *numbers.rbegin();
  for (int n = 1; n <= last; ++n)
    if (!numbers.count(n)) {
      problem = {LevelFileName(n) + ".lvl", "the file is missing"};
      return false;
    }

  // The caller's Pack is replaced only after every check has passed.
  pack = Pack{};
  pack.Id = name;
  pack.Folder = folder.string();
  pack.Name = name;
  pack.Caves = last;
  const fs::path info = folder / kInfoFile;
  // A description that cannot be read leaves the folder's name, as none does.
  const plat::FileBytes text = plat::ReadFileBounded(info.string(), plat::FileKind::PackInfo);
  if (text.Ok()) {
    std::string infoName;
    ParsePackInfo(text.bytes, infoName, pack.Author);
    if (!infoName.empty()) pack.Name = infoName;
  }
  return true;
}

bool CheckPack(const Pack& pack, const std::string& assetDir, Problem& problem) {
  // Caves are checked in number order, and the first failing one decides the Problem.
  for (int n = 1; n <= pack.Caves; ++n) {
    const std::string file = LevelFileName(n) + ".lvl";
    const std::string path = (fs::path(pack.Folder) / file).string();
    LevelData level;
    std::string error;
    if (!ReadLevelFile(path, level, error)) {
      problem = {file, WithoutPath(error, path)};
      return false;
    }
    const std::vector<std::string> missing = audit::AuditAssets(level, assetDir);
    if (!missing.empty()) {
      problem = {file, missing.front()};
      return false;
    }
  }
  return true;
}

std::string PackMessage(const std::string& name, const Problem& problem) {
  return "The cave pack \"" + name + "\" cannot be played.\n" + problem.File + ": " + problem.What + ".";
}

CaveSet& ActiveCaves() {
  static CaveSet caves;
  return caves;
}

// The pack's scores live in its own folder, and Trial stays false.
CaveSet CavesOf(const Pack& pack) {
  CaveSet set;
  set.Folder = pack.Folder;
  set.LastLevel = pack.Caves;
  set.ScoreFile = (fs::path(pack.Folder) / kScoreFile).string();
  set.PackName = pack.Id;
  return set;
}

}  // namespace quarrow::packs
