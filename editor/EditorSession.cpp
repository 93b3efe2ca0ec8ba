// What the editor keeps while its window comes and goes, and opening the editor.
#include "editor/EditorSession.h"

#include <filesystem>

#include "editor/frmEditor.h"
#include "platform/App.h"
#include "play/Screens.h"

namespace quarrow::editor {

EditorSession& Session() {
  static EditorSession session;
  return session;
}

bool OpenEditor(const std::string& file, std::string& error) {
  EditorSession& s = Session();
  s = EditorSession{};
  if (!file.empty()) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      LevelData level;
      if (!ReadLevelFile(file, level, error)) return false;
      s.Model = CaveModel(level);
      s.Status = "Opened " + file;
    } else {
      s.Status = "A new cave, to be saved as " + file;
    }
    s.Path = file;
  } else {
    s.Status = "A new cave: \"Save as pack\" gives it a home";
  }
  // While the editor runs, the end of a tried game brings the editor back
  // instead of the initials and the menu: a try keeps no score.
  Screens().showInitials = [] {
    if (plat::Form* game = plat::App::Get().Find("frmGame")) game->Unload();
  };
  Screens().showMainMenu = [] { plat::App::Get().Load<frmEditor>().Show(); };
  plat::App::Get().Load<frmEditor>().Show();
  return true;
}

}  // namespace quarrow::editor
