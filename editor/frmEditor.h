// The cave editor's window: the cave as the game draws it on the left, and
// beside it the palette, the cave's items, the live audit and the commands.
// Same size and scale rules as the game window.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/audit/LevelAudit.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quarrow::editor {

class frmEditor;

// The cave, drawn as the game draws it with the editor's marks on top;
// painted by mouse (a drag paints a line) and turned by the wheel.
class EditorView : public plat::PictureBox {
 public:
  EditorView(frmEditor& editor, plat::Rect bounds);
  bool TakesClicks() const override { return true; }
  void MouseDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y, bool inside) override;
  void Wheel(int amount) override;
  void Text(const std::string& typed) override;

 private:
  frmEditor& editor_;
  int lastC_ = 0, lastR_ = 0;
  bool dragging_ = false;
};

// The palette: one picture a tool, the chosen one framed.
class EditorPalette : public plat::Control {
 public:
  static constexpr int kCell = 41, kColumns = 5;
  EditorPalette(frmEditor& editor, plat::Rect bounds);
  void Paint(plat::Surface& canvas, const plat::Rect& at) override;
  bool Opaque() const override { return true; }
  bool TakesClicks() const override { return true; }
  void MouseDown(int x, int y) override;
  void Wheel(int amount) override;
  void Changed() { Invalidate(); }
  // Where tool i is, within the palette.
  static plat::Rect ToolRect(int i);

 private:
  frmEditor& editor_;
};

class frmEditor : public plat::Form {
 public:
  frmEditor();

  // What the controls and keys do; public so that a test can see the result.
  void PaintAt(int c, int r, bool startStroke);
  void PaintLineTo(int c, int r);
  void EndStroke();
  void ChooseTool(int index);
  void Turn(int by);
  void Undo();
  void Redo();
  void Save();
  void SaveAsPack();
  void TryIt();
  void StepNumber(int by);
  void StepMusic(int by);
  void StepStyle(int by);
  void StepTime(int by);
  void ChooseDifficulty(int difficulty);
  // A pack's caves: another of them (by, from this one), or a new one at its end.
  void StepCave(int by);
  void AddCave();

  const audit::Audit& Findings() const { return audit_; }
  plat::Label* Item(const std::string& name) { return dynamic_cast<plat::Label*>(Find(name)); }
  EditorView& View() { return *view_; }
  // Tunes offered for the cave: the MIDI files of SOMU/.
  const std::vector<std::string>& Tunes() const { return tunes_; }

 protected:
  void OnLoad() override;
  void OnUnload() override;
  void OnActivate() override;
  void OnCloseRequest() override;
  void OnKeyDown(plat::Key k) override;

 private:
  friend class EditorView;
  friend class EditorPalette;
  void Refresh();  // after every change: labels, audit, picture
  void Redraw();
  void EndTry();
  plat::Label& AddText(const std::string& name, plat::Rect r, const std::string& caption, double points,
                       plat::Color color, plat::Align align = plat::Align::Left);
  plat::CommandButton& AddButton(const std::string& name, plat::Rect r, const std::string& caption,
                                 std::function<void()> action);

  EditorView* view_ = nullptr;
  EditorPalette* palette_ = nullptr;
  plat::TextBox* title_ = nullptr;
  audit::Audit audit_;
  std::vector<std::string> tunes_;
  int16_t loadedStyle_ = 0;
  bool picturesReady_ = false;
  bool handingOver_ = false;  // unloading to let a try run, not to end the program
  bool closeWarned_ = false;
  bool leaveWarned_ = false;  // for going to another cave of the pack
  // Whether the cave may be left for another: with changes unsaved, the
  // first try warns and the second goes.
  bool MayLeaveCave();
};

}  // namespace quarrow::editor
