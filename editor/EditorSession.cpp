// What the editor keeps while its window comes and goes, and opening the editor.
#include "editor/EditorSession.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "editor/frmEditor.h"
#include "editor/model/CaveFiles.h"
#include "files/Folders.h"
#include "frontend/EditorDoor.h"
#include "platform/ui/App.h"
#include "play/Screens.h"

namespace quarrow::editor {

EditorSession& Session() {
  static EditorSession session;
  return session;
}

namespace {
// While the editor runs, the end of a tried game brings the editor back
// instead of the initials and the menu: a try keeps no score.
void ShowEditor() {
  Screens().showInitials = [] {
    if (plat::Form* game = plat::App::Get().Find("frmGame")) game->Unload();
  };
  Screens().showMainMenu = [] { plat::App::Get().Load<frmEditor>().Show(); };
  plat::App::Get().Load<frmEditor>().Show();
}
}  // namespace

bool OpenPackCave(const std::string& packName, int cave, std::string& error) {
  // A copy: the name given may be the session's own, which is made anew below.
  const std::string pack = packName;
  if (files::CavesFolder().empty()) {
    error = "There is no data folder for cave packs: neither XDG_DATA_HOME nor HOME is set.";
    return false;
  }
  packs::Pack found;
  packs::Problem problem;
  if (!packs::OpenPack(files::CavesFolder(), pack, found, problem)) {
    error = packs::PackMessage(pack, problem);
    return false;
  }
  if (cave < 1 || cave > found.Caves) {
    error = "The pack \"" + found.Name + "\" has no cave " + std::to_string(cave) + ".";
    return false;
  }
  const std::string file = (std::filesystem::path(found.Folder) / (LevelFileName(cave) + ".lvl")).string();
  LevelData level;
  if (!ReadLevelFile(file, level, error)) return false;
  EditorSession& s = Session();
  const bool shown = plat::App::Get().Find("frmEditor") != nullptr;
  const Tool tool = s.CurrentTool;
  const int16_t direction = s.Direction;
  s = EditorSession{};
  s.CurrentTool = tool;
  s.Direction = direction;
  s.Model = CaveModel(level);
  s.Path = file;
  s.PackName = pack;
  s.Author = found.Author;
  s.Pack = pack;
  s.PackCave = cave;
  s.PackCaves = found.Caves;
  s.FromMenu = true;
  s.Status = "Cave " + std::to_string(cave) + " of " + std::to_string(found.Caves) + " of the pack \"" + found.Name +
             "\"";
  if (!shown) ShowEditor();
  return true;
}

bool MakePack(const std::string& pack, const std::string& author, std::string& error) {
  if (!packs::NewPackName(pack)) {
    error = "\"" + pack + "\" cannot be the name of a new pack: it names the pack's folder, so it may hold " +
            packs::kNewPackNameRule + " characters.";
    return false;
  }
  if (files::CavesFolder().empty()) {
    error = "There is no data folder for cave packs: neither XDG_DATA_HOME nor HOME is set.";
    return false;
  }
  std::string saved;
  if (!SaveCaveToPack(files::CavesFolder(), pack, author, NewCave(), "", saved, error)) return false;
  return OpenPackCave(pack, 1, error);
}

void InstallEditorDoor() {
  frontend::Editor().newPack = [](const std::string& pack, const std::string& author, std::string* error) {
    std::string why;
    const bool ok = MakePack(pack, author, why);
    if (!ok && error) *error = why;
    return ok;
  };
  frontend::Editor().editPack = [](const std::string& pack, int cave, std::string* error) {
    std::string why;
    const bool ok = OpenPackCave(pack, cave, why);
    if (!ok && error) *error = why;
    return ok;
  };
}

bool OpenEditor(const std::string& file, std::string& error) {
  EditorSession& s = Session();
  s = EditorSession{};
  if (!file.empty()) {
    // Only where there is no file (nor anything a link leads to) is the cave
    // new; whatever else cannot be read (a loop of links, a folder, no
    // permission) is said, and the file is left alone.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 && errno == ENOENT) {
      s.Status = "A new cave, to be saved as " + file;
    } else {
      LevelData level;
      if (!ReadLevelFile(file, level, error)) return false;
      s.Model = CaveModel(level);
      s.Status = "Opened " + file;
    }
    s.Path = file;
  } else {
    s.Status = "A new cave: \"Save as pack\" gives it a home";
  }
  ShowEditor();
  return true;
}

}  // namespace quarrow::editor
