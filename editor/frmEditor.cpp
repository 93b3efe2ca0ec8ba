// The cave editor's window: the cave, the palette, the cave's items, the live audit and the commands.
#include "editor/frmEditor.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "display/ModDirectDraw.h"
#include "editor/EditorSession.h"
#include "editor/model/CaveFiles.h"
#include "files/FileIo.h"
#include "files/Folders.h"
#include "files/Leftovers.h"
#include "frontend/EditorDoor.h"
#include "frontend/frmPackName.h"
#include "game/packs/CavePack.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Theme.h"
#include "play/Screens.h"
#include "play/Version.h"

namespace quarrow::editor {

namespace {

using plat::Color;
using plat::FontSpec;
using plat::Rect;

// The colours of the game's side panel: dark stone, gold headings, pale text
// (and a quieter grey that still reads well on the stone).
using palette::kFaultText;
using palette::kFrost;
using palette::kGold;
using palette::kGrass;
using palette::kMist;
using palette::kNight;

// The side panel's column starts right of the 576-pixel cave view and the panel picture at 578;
// 584 plus 206 ends at 790, inside the 794-wide window.
constexpr int kLeft = 584;   // the panel's column
constexpr int kWide = 206;
// The names of the cave's items stand at kLeft, 46 wide, ending at 630; the steppers' "<" buttons
// and the title box start just after, at 632.
constexpr int kValueX = 632;  // where the items' values start

// Lists the ".mid" files of the SOMU folder under the base path, sorted by name. The suffix test
// is case-sensitive, and a name that is only ".mid" is left out. An error opening or stepping
// through the folder ends the listing quietly, keeping what was found, so a missing folder gives
// an empty list.
std::vector<std::string> FindTunes() {
  namespace fs = std::filesystem;
  std::vector<std::string> tunes;
  std::error_code ec;
  for (fs::directory_iterator it(files::BasePath() + "/SOMU", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".mid") tunes.push_back(name);
  }
  std::sort(tunes.begin(), tunes.end());
  return tunes;
}

// A pack's cave is named by pack and number instead of the file name, e.g. "Quarrow cave editor -
// gems: cave 2 of 5 *"; the star marks unsaved changes.
std::string WindowCaption(const EditorSession& s) {
  std::string file = s.Path.empty() ? "new cave" : std::filesystem::path(s.Path).filename().string();
  if (!s.Pack.empty()) file = s.Pack + ": cave " + std::to_string(s.PackCave) + " of " + std::to_string(s.PackCaves);
  return "Quarrow cave editor - " + file + (s.Model.Unsaved() ? " *" : "");
}

}  // namespace

frmEditor::frmEditor() : plat::Form("frmEditor", 794, 582) {
  SetMainScreen(true);
  SetBackColor(Color{0, 0, 0});
}

// Labels of 9.75 points (the headings) and the value labels are bold; the rest keep the regular
// face.
plat::Label& frmEditor::AddText(const std::string& name, Rect r, const std::string& caption, double points, Color color,
                                plat::Align align) {
  // The "val" prefix test and the three difficulty names decide the bold face, so a value label
  // must keep a name starting with "val".
  auto& l = Add<plat::Label>(name, -1, r, caption);
  // The values and headings bold, as on the game's panel; the names of the
  // items and the long texts (the tour, the audit's findings, the status
  // line) keep the regular face for room.
  const bool value = name.rfind("val", 0) == 0 || name == "lblEasy" || name == "lblNormal" || name == "lblHard";
  l.SetFont(FontSpec{points, points > 9 || value, false});
  l.SetForeColor(color);
  l.SetAlign(align);
  return l;
}

// The click handler ignores its int argument and only runs the moved-in action.
plat::CommandButton& frmEditor::AddButton(const std::string& name, Rect r, const std::string& caption,
                                          std::function<void()> action) {
  auto& b = Add<plat::CommandButton>(name, -1, r, caption);
  b.SetFont(FontSpec{8.25, true, false});
  b.onClick = [action = std::move(action)](int) { action(); };
  return b;
}

// Builds every control before the first Refresh, which looks them up by name. The display is bound
// to the view before the sprites load, and a session coming back from a try is wound up here.
void frmEditor::OnLoad() {
  EditorSession& s = Session();
  SetCaption(WindowCaption(s));
  std::string error;
  plat::Surface icon = plat::Surface::LoadBmp(PictureFolder() + "icon.bmp", &error);
  if (!icon.Empty()) SetIcon(icon);
  tunes_ = FindTunes();

  // The game's stone and wood; without its picture, plain stone.
  plat::Surface panel = plat::Surface::LoadBmp(PictureFolder() + "editpanel.bmp", &error);
  // Without the panel picture a plain dark label takes its place, with the same name and bounds.
  if (!panel.Empty()) Add<plat::Image>("Panel", -1, Rect{578, 0, 216, 582}, std::move(panel));
  else Add<plat::Label>("Panel", -1, Rect{578, 0, 216, 582}).SetBackColor(kNight);
  // A missing panel picture is not reported, so its message is dropped before the sprites are read
  // into the same string.
  error.clear();
  // The view is the 576 by 576 field, two pixels down from the top.
  view_ = &Add<EditorView>(*this, Rect{0, 2, 576, 576});
  AddText("lblPalette", Rect{kLeft, 4, kWide, 16}, "Palette", 9.75, kGold);
  // The palette's tools stand in five columns and two rows of kCell squares; the extra pixel holds
  // the last edge.
  palette_ = &Add<EditorPalette>(*this, Rect{kLeft, 22, EditorPalette::kCell * 5 + 1, EditorPalette::kCell * 2 + 1});
  AddText("lblTool", Rect{kLeft, 108, kWide, 14}, "", 8.25, kFrost);

  AddText("lblCave", Rect{kLeft, 126, kWide, 16}, "Cave", 9.75, kGold);
  const char* names[] = {"Title", "Number", "Music", "Style", "Time"};
  for (int i = 0; i < 5; ++i) AddText(std::string("lbl") + names[i], Rect{kLeft, 146 + 22 * i, 46, 16}, names[i], 8.25, kMist);
  title_ = &Add<plat::TextBox>("txtTitle", -1, Rect{kValueX, 144, 156, 20});
  title_->SetMaxLength(kMaxTitleBytes);
  // The model may keep a title other than the one typed; the box is then set back to what the
  // model holds, so the two never differ.
  title_->onChange = [this] {
    EditorSession& s = Session();
    s.Model.SetTitle(title_->Text());
    if (s.Model.Level().LevelName != title_->Text()) title_->SetText(s.Model.Level().LevelName);
    Refresh();
  };
  // Enter or Escape gives the keys back to the cave view; while the box has focus, OnKeyDown
  // leaves arrows and letters alone.
  title_->onKeyDown = [this](plat::Key k) {
    if (k == plat::Key::Enter || k == plat::Key::Escape) SetFocus(view_);
  };
  // Each row runs one member function with -1 for "<" and +1 for ">".
  struct Stepper {
    const char* name;
    int row;
    int valueWidth;
    void (frmEditor::*step)(int);
  };
  // One width for every value (the music's name needs it), so that the
  // "<" and ">" stand in two columns.
  const Stepper steppers[] = {{"Number", 1, 110, &frmEditor::StepNumber},
                              {"Music", 2, 110, &frmEditor::StepMusic},
                              {"Style", 3, 110, &frmEditor::StepStyle},
                              {"Time", 4, 110, &frmEditor::StepTime}};
  for (const Stepper& st : steppers) {
    // Row 1 (Number) gives y = 166, two pixels above its name label at 168; the value spans 654 to
    // 764 and ">" stands at 766 to 786.
    const int y = 144 + 22 * st.row;
    // The member pointer is copied out, since the lambda outlives the loop's reference.
    auto step = st.step;
    AddButton(std::string("cmdLess") + st.name, Rect{kValueX, y, 20, 18}, "<", [this, step] { (this->*step)(-1); });
    AddText(std::string("val") + st.name, Rect{kValueX + 22, y + 1, st.valueWidth, 16}, "", 8.25, kFrost,
            plat::Align::Center);
    AddButton(std::string("cmdMore") + st.name, Rect{kValueX + 24 + st.valueWidth, y, 20, 18}, ">",
              [this, step] { (this->*step)(1); });
  }
  const char* levels[] = {"Easy", "Normal", "Hard"};
  // Three clickable labels side by side, 70 pixels apart, each choosing its difficulty by index 0
  // to 2.
  for (int d = 0; d < 3; ++d) {
    auto& l = AddText(std::string("lbl") + levels[d], Rect{kLeft + 70 * d, 256, 66, 16}, "", 8.25, kMist,
                      plat::Align::Center);
    l.onClick = [this, d](int) { ChooseDifficulty(d); };
  }
  AddText("lblTour", Rect{kLeft, 274, kWide, 14}, "", 8.25, kMist);

  AddText("lblAudit", Rect{kLeft, 292, kWide, 16}, "", 9.75, kGold);
  // A pack's cave has a row to go to its other caves and to add one; the
  // findings make room for it.
  const bool pack = !s.Pack.empty();
  // Under them, the editor's keys (the buttons name their own).
  std::string keys =
      "Arrows move the cursor, Space paints\n1 ... 9, 0, Page Up, Page Down: tool\nR or the wheel: turn a monster\n"
      "Ctrl+Z, Ctrl+Y: undo, redo";
  if (pack) keys += "\nCtrl+Page Up, Page Down: other caves\nCtrl+N: a new cave";
  const int keyLines = pack ? 6 : 4;
  const int keysH = keyLines * plat::LineHeight(FontSpec{8.25, false, false});
  const int findingsBottom = pack ? 452 : 480;
  // The findings take what is left between y 310 and the key lines, with 4 pixels between; Refresh
  // fits its lines to this height.
  AddText("lblFindings", Rect{kLeft, 310, kWide, findingsBottom - 310 - keysH - 4}, "", 8.25, kFrost);
  AddText("lblKeys", Rect{kLeft, findingsBottom - keysH, kWide, keysH}, keys, 8.25, kMist);
  if (pack) {
    AddButton("cmdPrevCave", Rect{kLeft, 458, 20, 22}, "<", [this] { StepCave(-1); });
    AddText("lblPackCave", Rect{kLeft + 22, 461, 72, 16}, "", 8.25, kFrost, plat::Align::Center);
    AddButton("cmdNextCave", Rect{kLeft + 96, 458, 20, 22}, ">", [this] { StepCave(1); });
    AddButton("cmdNewCave", Rect{kLeft + 122, 458, 84, 22}, "New cave", [this] { AddCave(); });
  }

  AddButton("cmdTry", Rect{kLeft, 486, 101, 22}, "Try it (F5)", [this] { TryIt(); });
  AddButton("cmdSave", Rect{kLeft + 105, 486, 101, 22}, "Save (Ctrl+S)", [this] { Save(); });
  AddButton("cmdPack", Rect{kLeft, 512, 101, 22}, "Save as pack", [this] { SaveAsPack(); });
  AddButton("cmdUndo", Rect{kLeft + 105, 512, 49, 22}, "Undo", [this] { Undo(); });
  AddButton("cmdRedo", Rect{kLeft + 157, 512, 49, 22}, "Redo", [this] { Redo(); });
  AddText("lblStatus", Rect{kLeft, 540, kWide, 40}, "", 8.25, kMist);

  // The view's picture becomes the game's back buffer; picturesReady_ tells Redraw whether
  // DrawArena can be used or the cave is drawn plain.
  InitDisplay(*view_);
  picturesReady_ = LoadSprites(&error);
  if (!picturesReady_) plat::App::Get().MessageBox(error + "\n\nThe cave is drawn without its pictures.", kTitle);
  // The window is opened again after a try: the caves the game played before are put back and the
  // try's folder goes.
  if (s.Trying) EndTry();
  title_->SetText(s.Model.Level().LevelName);
  SetFocus(view_);
  Refresh();
}

void frmEditor::OnActivate() { SetFocus(view_); }

void frmEditor::OnUnload() {
  // Releases the display only if it is still bound to this view.
  if (view_) ReleaseArena(*view_);
  // TryIt unloads the window only to hand over to the game; music, the menu and the application
  // are then left as they are.
  if (handingOver_) return;
  MuSol().StopMusic();
  if (Session().FromMenu) {
    // Opened from the Caves screen: back there, on the pack.
    frontend::ReturnToCaves(Session().Pack);
    return;
  }
  MuSol().CleanupAudio();
  plat::App::Get().End();
}

void frmEditor::OnCloseRequest() {
  // There is no yes-or-no box: a first close with changes unsaved warns, a
  // second one leaves.
  if (Session().Model.Unsaved() && !closeWarned_) {
    closeWarned_ = true;
    plat::App::Get().MessageBox(
        "This cave has changes that are not saved.\n\nSave them with Ctrl+S or \"Save as pack\", or close the "
        "window again to leave without them.",
        kTitle);
    return;
  }
  Unload();
}

// Rebuilds every caption, the audit and the enabled state of Undo and Redo from the session, then
// redraws the cave; each edit and command ends here.
void frmEditor::Refresh() {
  EditorSession& s = Session();
  const LevelData& d = s.Model.Level();
  closeWarned_ = false;
  SetCaption(WindowCaption(s));
  if (title_->Text() != d.LevelName) title_->SetText(d.LevelName);
  Item("valNumber")->SetCaption(std::to_string(d.LevelNumber));
  Item("valMusic")->SetCaption(d.MusicFile);
  Item("valStyle")->SetCaption(std::to_string(d.CaveStyle));
  Item("valTime")->SetCaption(std::to_string(d.LevelTime));
  // The three difficulties' times: a time of 300 shows Easy 400, Normal 300 and Hard 260.
  const int32_t times[3] = {d.LevelTime + 100, d.LevelTime, d.LevelTime - 40};
  const char* levels[] = {"Easy", "Normal", "Hard"};
  for (int i = 0; i < 3; ++i) {
    plat::Label& l = *Item(std::string("lbl") + levels[i]);
    l.SetCaption(std::string(levels[i]) + " " + std::to_string(times[i]));
    l.SetForeColor(MuSolVar::Difficulty == i ? kGold : kMist);
  }
  std::string tool = ToolName(s.CurrentTool);
  if (s.CurrentTool == Tool::Troll || s.CurrentTool == Tool::Rogue)
    tool += std::string(", facing ") + DirectionName(s.Direction) + " (R turns)";
  Item("lblTool")->SetCaption(tool + "   cell " + std::to_string(s.CursorC) + "," + std::to_string(s.CursorR));

  audit_ = audit::AuditLevel(d, d.LevelNumber);
  // Missing files found by the asset audit are added as faults with no cell, so no frame is drawn
  // for them.
  for (std::string& missing : audit::AuditAssets(d, files::BasePath())) audit_.Faults.push_back({missing, {}});
  if (audit_.TourCells >= 0) {
    // Adding 0.999 before truncation rounds up any fraction of at least 0.001; an exact whole
    // number stays as it is.
    const int units = static_cast<int>(audit_.TourCells * audit::kUnitsPerCell + 0.999);
    Item("lblTour")->SetCaption("Fastest tour " + std::to_string(audit_.TourCells) + " cells = " +
                                std::to_string(units) + " clock units");
  } else {
    Item("lblTour")->SetCaption("Tour: some stop cannot be reached");
  }
  // Only a pack's cave has this label, so its lookup may come back empty.
  if (plat::Label* cave = Item("lblPackCave"))
    cave->SetCaption("Cave " + std::to_string(s.PackCave) + " of " + std::to_string(s.PackCaves));
  leaveWarned_ = false;
  const size_t n = audit_.Faults.size();
  Item("lblAudit")->SetCaption(n == 0 ? "Audit: all is well" : "Audit: " + std::to_string(n) + (n == 1 ? " problem" : " problems"));
  Item("lblAudit")->SetForeColor(n == 0 ? kGrass : kFaultText);
  std::string findings;
  const plat::FontSpec font{8.25, false, false};
  // How many lines of the regular face fit the findings label, at least dividing by 1.
  const int lines = Item("lblFindings")->Bounds().h / std::max(1, plat::LineHeight(font));
  int used = 0;
  size_t shown = 0;
  for (const audit::Fault& f : audit_.Faults) {
    const std::string line = "- " + f.Text;
    // Lines one finding wraps to: a text 250 pixels wide over 198 usable pixels needs 250 / 198 +
    // 1 = 2 lines.
    const int need = plat::TextWidth(line, font) / (kWide - 8) + 1;
    // One line is kept free for the "... and N more" line; the last finding needs no such line and
    // may use it.
    if (used + need > lines - 1 && shown + 1 < n) break;
    findings += line + "\n";
    used += need;
    ++shown;
  }
  if (shown < n) findings += "... and " + std::to_string(n - shown) + " more";
  Item("lblFindings")->SetCaption(findings);
  if (auto* b = dynamic_cast<plat::CommandButton*>(Find("cmdUndo"))) b->SetEnabled(s.Model.CanUndo());
  if (auto* b = dynamic_cast<plat::CommandButton*>(Find("cmdRedo"))) b->SetEnabled(s.Model.CanRedo());
  Item("lblStatus")->SetCaption(s.Status);
  palette_->Changed();
  Redraw();
}

// Cells outside the field are ignored. A mouse press starts a stroke, so that Undo takes back the
// whole drag; Space paints one cell without starting one.
void frmEditor::PaintAt(int c, int r, bool startStroke) {
  EditorSession& s = Session();
  if (c < 1 || c > kCols || r < 1 || r > kRows) return;
  if (startStroke) s.Model.BeginStroke();
  s.CursorC = c;
  s.CursorR = r;
  s.Model.Paint(c, r, s.CurrentTool, s.Direction);
  Refresh();
}

// Walks from the cursor to (c, r) by Bresenham's line, painting each cell after the first, which
// the previous call already painted. From (3,4) to (6,5) it paints (4,4), (5,5) and (6,5).
void frmEditor::PaintLineTo(int c, int r) {
  EditorSession& s = Session();
  c = std::clamp(c, 1, kCols);
  r = std::clamp(r, 1, kRows);
  // Every cell on the way, so that a quick stroke leaves no gaps.
  int x = s.CursorC, y = s.CursorR;
  const int dx = std::abs(c - x), dy = -std::abs(r - y);
  const int sx = x < c ? 1 : -1, sy = y < r ? 1 : -1;
  int err = dx + dy;
  while (x != c || y != r) {
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
    s.Model.Paint(x, y, s.CurrentTool, s.Direction);
  }
  s.CursorC = c;
  s.CursorR = r;
  Refresh();
}

void frmEditor::EndStroke() {
  // Closes the stroke in the model so that the next paint starts a separate undo step.
  Session().Model.EndStroke();
  Refresh();
}

void frmEditor::ChooseTool(int index) {
  // Out-of-range indices, such as a click beyond the last tool, change nothing.
  if (index < 0 || index >= kToolCount) return;
  Session().CurrentTool = static_cast<Tool>(index);
  Refresh();
}

void frmEditor::Turn(int by) {
  EditorSession& s = Session();
  s.Direction = TurnDirection(s.Direction, by);
  Refresh();
}

void frmEditor::Undo() {
  Session().Model.Undo();
  Refresh();
}

void frmEditor::Redo() {
  Session().Model.Redo();
  Refresh();
}

void frmEditor::StepNumber(int by) {
  EditorSession& s = Session();
  s.Model.SetNumber(s.Model.Level().LevelNumber + by);
  Refresh();
}

void frmEditor::StepMusic(int by) {
  EditorSession& s = Session();
  // A copy, so that a tune not in the folder can be put first and stepped away from without
  // changing tunes_.
  std::vector<std::string> tunes = tunes_;
  const std::string& now = s.Model.Level().MusicFile;
  if (std::find(tunes.begin(), tunes.end(), now) == tunes.end()) tunes.insert(tunes.begin(), now);
  if (tunes.empty()) return;
  const auto at = std::find(tunes.begin(), tunes.end(), now) - tunes.begin();
  const auto count = static_cast<long>(tunes.size());
  // The double modulo wraps negative steps: at 0, by -1 and three tunes give index 2.
  const std::string& next = tunes[static_cast<size_t>(((at + by) % count + count) % count)];
  s.Model.SetMusic(next);
  // The tune is heard as it is chosen, as the player will hear it.
  LoadSounds(next);
  MuSol().Hear(Sound::Music);
  Refresh();
}

void frmEditor::StepStyle(int by) {
  EditorSession& s = Session();
  // Any range of styles is left to the model's SetStyle.
  s.Model.SetStyle(s.Model.Level().CaveStyle + by);
  Refresh();
}

void frmEditor::StepTime(int by) {
  EditorSession& s = Session();
  s.Model.SetTime(s.Model.Level().LevelTime + by * kTimeStep);
  // The time moves in steps of kTimeStep; its limits are the model's.
  Refresh();
}

void frmEditor::ChooseDifficulty(int difficulty) {
  // The game's own difficulty setting, also read by Refresh to highlight the chosen time.
  MuSolVar::Difficulty = static_cast<int16_t>(difficulty);
  Refresh();
}

void frmEditor::Save() {
  EditorSession& s = Session();
  // A cave with no file yet goes through "Save as pack", which gives it one.
  if (s.Path.empty()) {
    SaveAsPack();
    return;
  }
  std::string error;
  // On failure the cave stays marked unsaved and the status is unchanged.
  if (!SaveCave(s.Path, s.Model.Level(), error)) {
    plat::App::Get().MessageBox(error, kTitle);
    return;
  }
  s.Model.MarkSaved();
  s.Status = "Saved to " + s.Path;
  Refresh();
}

// Asks for the pack's name and author and saves the cave into it under its
// own number; a name that cannot be used keeps the box open for another.
void frmEditor::SaveAsPack() {
  // The accept callback reads the session afresh, since it runs while the box is open.
  const EditorSession& s = Session();
  frontend::PackNameQuestion q;
  q.title = "Save as pack";
  q.note = "The cave is saved as cave " + std::to_string(s.Model.Level().LevelNumber) + " (its number) of the pack, in " +
           files::CavesFolder() + "/";
  q.nameCaption = "Pack name";
  q.ruleIntro = "A new pack's name: ";
  q.okCaption = "Save";
  q.name = s.PackName;
  q.author = s.Author;
  q.accept = [](const std::string& name, const std::string& author) {
    EditorSession& s = Session();
    s.PackName = name;
    s.Author = author;
    std::string path, error;
    // The cave's current path goes along, and on success the session takes the path it was saved
    // under.
    if (!SaveCaveToPack(files::CavesFolder(), s.PackName, s.Author, s.Model.Level(), s.Path, path, error)) {
      plat::App::Get().MessageBox(error, kTitle);
      return false;
    }
    s.Path = path;
    s.Model.MarkSaved();
    s.Status = "Saved as cave " + std::to_string(s.Model.Level().LevelNumber) + " of \"" + s.PackName +
               "\". Play it from the menu's Caves, or: quarrow --caves " + packs::ShellWord(s.PackName);
    return true;
  };
  plat::App::Get().Load<frontend::frmPackName>(std::move(q)).ShowModal();
  // Refresh only if the window is still loaded once the modal box is gone.
  if (Loaded()) Refresh();
}

void frmEditor::TryIt() {
  namespace fs = std::filesystem;
  EditorSession& s = Session();
  // Ends a drag left open, so the tried cave holds every painted cell.
  s.Model.EndStroke();
  std::string text, why;
  // WritableLevel gives the text a save would write, or why the cave cannot be written.
  if (!WritableLevel(s.Model.Level(), text, why)) {
    plat::App::Get().MessageBox("The cave cannot be tried: " + why + ".", kTitle);
    return;
  }
  // The game reads the cave from a file of its own, so what it plays is
  // exactly what Save would write; the cave being edited is not touched. The
  // folder is made new, ours alone, under a name nobody can have prepared
  // (the temporary folder is everyone's); it carries this process's id, so
  // that one left by a copy that was killed goes at the next start.
  std::error_code ec;
  std::string folderName = (fs::temp_directory_path(ec) / (files::TryFolderPrefix() + "XXXXXX")).string();
  // mkdtemp makes the folder and writes its final name over the XXXXXX in folderName's own buffer.
  if (ec || ::mkdtemp(folderName.data()) == nullptr) {
    plat::App::Get().MessageBox("The cave cannot be tried: no folder can be made in the temporary folder " +
                                    fs::temp_directory_path(ec).string() + ".",
                                kTitle);
    return;
  }
  const fs::path folder = folderName;
  if (!files::ReplaceFile((folder / "m1.lvl").string(), text, &why)) {
    // A folder that cannot get its cave file is removed at once.
    fs::remove_all(folder, ec);
    plat::App::Get().MessageBox("The cave cannot be tried: " + (folder / "m1.lvl").string() + " cannot be written: " +
                                    why + ".",
                                kTitle);
    return;
  }
  s.Trying = true;
  s.TryFolder = folder.string();
  // The caves played before are kept so that EndTry can put them back; the game then sees a trial
  // set of one cave in the new folder.
  s.CavesBefore = packs::ActiveCaves();
  packs::CaveSet trial;
  trial.Folder = folder.string();
  trial.LastLevel = 1;
  trial.Trial = true;
  packs::ActiveCaves() = trial;
  MuSol().StopMusic();
  ShowGameWindow();
  // The game window's presence shows whether the game started.
  if (plat::App::Get().Find("frmGame")) {
    // Out of the way while the game runs; the end of the game brings it back.
    handingOver_ = true;
    Unload();
  } else {
    EndTry();  // the game could not start and has said why
    Refresh();
  }
}

bool frmEditor::MayLeaveCave() {
  // Warns once; a second attempt leaves. Refresh clears the warning, so any later change warns
  // again.
  if (!Session().Model.Unsaved() || leaveWarned_) return true;
  leaveWarned_ = true;
  plat::App::Get().MessageBox(
      "This cave has changes that are not saved.\n\nSave them with Ctrl+S, or go again to leave them.", kTitle);
  return false;
}

void frmEditor::StepCave(int by) {
  EditorSession& s = Session();
  if (s.Pack.empty()) return;
  const int to = s.PackCave + by;
  // Stops at the pack's first and last caves, and when the unsaved changes were just warned about.
  if (to < 1 || to > s.PackCaves || !MayLeaveCave()) return;
  std::string error;
  // OpenPackCave replaces the session but keeps the tool and the direction.
  if (!OpenPackCave(s.Pack, to, error)) {
    plat::App::Get().MessageBox(error, kTitle);
    return;
  }
  Refresh();
}

void frmEditor::AddCave() {
  EditorSession& s = Session();
  if (s.Pack.empty() || !MayLeaveCave()) return;
  if (s.PackCaves >= packs::kMaxCaves) {
    plat::App::Get().MessageBox("A pack holds at most 50 caves; this one is full.", kTitle);
    return;
  }
  // The new cave is saved at once as the pack's next cave, so that the pack
  // has no gap whatever happens next.
  LevelData cave = NewCave();
  // The new cave is numbered after the pack's last.
  cave.LevelNumber = static_cast<int16_t>(s.PackCaves + 1);
  std::string saved, error;
  if (!SaveCaveToPack(files::CavesFolder(), s.Pack, s.Author, cave, "", saved, error) ||
      !OpenPackCave(s.Pack, cave.LevelNumber, error)) {
    plat::App::Get().MessageBox(error, kTitle);
    return;
  }
  // Set after OpenPackCave, which made the session anew with its own status.
  Session().Status = "A new cave " + std::to_string(cave.LevelNumber) + " added to the pack";
  Refresh();
}

void frmEditor::EndTry() {
  EditorSession& s = Session();
  // Only a session that is trying has caves and a folder to restore, so a second call does
  // nothing.
  if (!s.Trying) return;
  s.Trying = false;
  packs::ActiveCaves() = s.CavesBefore;
  std::error_code ec;
  if (!s.TryFolder.empty()) std::filesystem::remove_all(s.TryFolder, ec);
  s.TryFolder.clear();
  s.Status = "Back from trying the cave";
}

void frmEditor::OnKeyDown(plat::Key k) {
  using plat::Key;
  EditorSession& s = Session();
  // Ctrl combinations work even while the title box has focus; other Ctrl keys do nothing.
  if (CtrlKey()) {
    if (k == Key::Z) Undo();
    else if (k == Key::Y) Redo();
    else if (k == Key::S) Save();
    else if (k == Key::PageUp) StepCave(-1);
    else if (k == Key::PageDown) StepCave(1);
    else if (k == Key::N) AddCave();
    return;
  }
  if (k == Key::F5) {
    TryIt();
    return;
  }
  if (Focus() == title_) return;  // typing a title: letters, blanks and arrows are the box's
  switch (k) {
    // The cursor stays within the field's 1 to kCols and 1 to kRows.
    case Key::Up: s.CursorR = std::max(1, s.CursorR - 1); break;
    case Key::Down: s.CursorR = std::min(kRows, s.CursorR + 1); break;
    case Key::Left: s.CursorC = std::max(1, s.CursorC - 1); break;
    case Key::Right: s.CursorC = std::min(kCols, s.CursorC + 1); break;
    // PaintAt refreshes by itself, so Refresh below is skipped.
    case Key::Space: PaintAt(s.CursorC, s.CursorR, false); return;
    case Key::PageUp: s.CurrentTool = NextTool(s.CurrentTool, -1); break;
    case Key::PageDown:
    case Key::F1: s.CurrentTool = NextTool(s.CurrentTool, 1); break;  // F1 is also a pad's Start button
    case Key::R: s.Direction = TurnDirection(s.Direction, 1); break;
    // Other keys change nothing and skip the refresh.
    default: return;
  }
  Refresh();
}

}  // namespace quarrow::editor
