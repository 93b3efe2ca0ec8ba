// The controls forms are made of. Positions are pixels within the parent
// (the form, or a container control such as a picture box or a frame).
// Paint gets its rectangle on the form's canvas, which is Scale() times the
// client pixels: a control draws its lines, text and pictures that much larger.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Basics.h"
#include "platform/ui/Surface.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

namespace plat {

class Form;

class Control {
 public:
  Control(std::string name, int index, Rect bounds);
  virtual ~Control() = default;

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  const Rect& Bounds() const { return bounds_; }
  Rect FormBounds() const;  // position within the form's client area
  void SetVisible(bool on);
  bool Visible() const;
  void SetParent(Control* parent) { parent_ = parent; }
  Control* Parent() const { return parent_; }
  Form* OwnerForm() const { return form_; }
  int Scale() const;  // the scale the owning form is painted at

  // Click handler; receives the control's index (control arrays share one).
  std::function<void(int)> onClick;

  virtual void Paint(Surface& canvas, const Rect& at) = 0;
  // Whether Paint covers every pixel of its rectangle.
  virtual bool Opaque() const { return false; }
  // A control that paints nothing but a picture of its own size, pixel for
  // pixel (enlarged at the form's scale), returns it: what changed in it may
  // then be enlarged by the X server instead.
  virtual const Surface* Pixels() const { return nullptr; }
  virtual bool TakesClicks() const { return static_cast<bool>(onClick); }
  virtual bool TakesFocus() const { return false; }
  // The left button went down on the control; x, y within it. A click, which
  // runs onClick, is the press and the release both on it.
  virtual void MouseDown(int, int) {}
  virtual void Click(int x, int y);
  // A drag that began on this control: the mouse moved with the button held,
  // and the button came up (inside: on the window's picture where it began).
  virtual void MouseMove(int, int) {}
  virtual void MouseUp(int, int, bool) {}
  // Enter or Space on the focused control: what a click does.
  virtual void Press();
  // What the focus frame goes round, within the form's client area.
  virtual Rect FocusRect() const { return FormBounds(); }
  virtual void Wheel(int) {}
  virtual bool Key(plat::Key) { return false; }  // true when the key was taken
  virtual void Text(const std::string&) {}

 protected:
  void Invalidate();

 private:
  friend class Form;
  std::string name_;
  int index_;
  Rect bounds_;
  bool visible_ = true;
  Control* parent_ = nullptr;
  Form* form_ = nullptr;
};

// A line or block of text, wrapped at its width, clipped to its rectangle.
class Label : public Control {
 public:
  Label(std::string name, int index, Rect bounds, std::string caption = {});
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetFont(const FontSpec& f);
  void SetForeColor(Color c);
  Color ForeColor() const { return fore_; }
  void SetBackColor(std::optional<Color> c);  // nullopt: transparent
  void SetAlign(Align a);
  void Paint(Surface& canvas, const Rect& at) override;
  bool Opaque() const override { return back_.has_value(); }
  Rect FocusRect() const override;  // round the text, not the whole line

 private:
  std::string caption_;
  FontSpec font_;
  Color fore_{0, 0, 0};
  std::optional<Color> back_;
  Align align_ = Align::Left;
  Surface cache_;
  int cacheScale_ = 0;
  bool stale_ = true;
};

// A picture, stretched to its rectangle; clickable when given a handler.
class Image : public Control {
 public:
  Image(std::string name, int index, Rect bounds, Surface picture = {});
  void SetPicture(Surface picture);
  const Surface& Picture() const { return picture_; }
  void Paint(Surface& canvas, const Rect& at) override;

 private:
  Surface picture_;
};

// A box with a picture of its own that code draws into; also a container.
class PictureBox : public Control {
 public:
  PictureBox(std::string name, int index, Rect bounds, Color back = {});
  Surface& Picture() { return picture_; }  // call Changed() after drawing into it
  void Changed() { Invalidate(); }
  // Only this part of the picture (in its own pixels) was drawn into.
  void Changed(const Rect& part);
  // Counts the times the box itself painted its picture over (Cls,
  // SetBackground), so that code that draws only what changed since its last
  // frame knows when that frame is gone.
  uint32_t Repaints() const { return repaints_; }
  void SetBackground(const Surface& picture);  // copied in, stretched
  void Cls();  // back to the background colour and picture
  void SetFocus();
  void Paint(Surface& canvas, const Rect& at) override;
  bool Opaque() const override { return true; }
  const Surface* Pixels() const override { return &picture_; }
  bool TakesFocus() const override { return true; }

 private:
  Color back_;
  Surface background_;
  Surface picture_;
  uint32_t repaints_ = 0;
};

// Pictures drawn with a transparent colour, numbered from 1.
class ImageList {
 public:
  void SetTransparent(Color c) { transparent_ = c; }
  void Add(Surface picture);
  size_t Count() const { return images_.size(); }
  bool Draw(int index, Surface& target, int x, int y) const;

 private:
  Color transparent_{0, 0, 0};
  std::vector<Surface> images_;
};

// A captioned group box; a container for option buttons.
class Frame : public Control {
 public:
  Frame(std::string name, int index, Rect bounds, std::string caption);
  void SetColors(Color fore, Color back);
  void SetFont(const FontSpec& f) { font_ = f; }
  void Paint(Surface& canvas, const Rect& at) override;
  bool Opaque() const override { return true; }

 private:
  std::string caption_;
  Color fore_ = theme::kHeading, back_ = theme::kGround;
  FontSpec font_ = theme::kHeadingFont;
};

// One of a group of option buttons sharing a parent; one is chosen at a time.
class OptionButton : public Control {
 public:
  OptionButton(std::string name, int index, Rect bounds, std::string caption);
  void SetColors(Color fore, Color back);
  void SetFont(const FontSpec& f) { font_ = f; }
  // Chooses this button, clears its siblings and raises the click.
  void Choose();
  bool Value() const { return value_; }
  void Paint(Surface& canvas, const Rect& at) override;
  bool Opaque() const override { return true; }
  bool TakesClicks() const override { return true; }
  void Click(int x, int y) override;
  void Press() override { Choose(); }
  Rect FocusRect() const override;  // round the mark and the caption

 private:
  std::string caption_;
  Color fore_ = theme::kText, back_ = theme::kGround;
  FontSpec font_{9.75, true, false};
  bool value_ = false;
};

// The one button of every screen, drawn in the theme: a raised face with its
// caption in the middle, in the theme's button font for its height. Focused,
// its caption is gold; held down by the mouse, the face is pressed in. One
// that is not enabled shows its caption quietly and takes no click.
class CommandButton : public Control {
 public:
  CommandButton(std::string name, int index, Rect bounds, std::string caption);
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetFont(const FontSpec& f);
  // The font the caption is written in.
  FontSpec Font() const { return font_ ? *font_ : theme::ButtonFont(Bounds().h); }
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  // The colour the caption is written in now.
  Color CaptionColor() const;
  void Paint(Surface& canvas, const Rect& at) override;
  bool Opaque() const override { return true; }
  bool TakesClicks() const override { return enabled_ && Control::TakesClicks(); }
  void MouseDown(int x, int y) override;
  void MouseUp(int x, int y, bool inside) override;
  void Press() override;

 private:
  std::string caption_;
  std::optional<FontSpec> font_;
  bool enabled_ = true;
  bool pressed_ = false;
};

// The face of a button under a caption that is a label of its own (the
// clickable captions of a screen): it draws the face and takes no click.
class Plate : public Control {
 public:
  Plate(std::string name, int index, Rect bounds) : Control(std::move(name), index, bounds) {}
  void Paint(Surface& canvas, const Rect& at) override;
  bool Opaque() const override { return true; }
  bool TakesClicks() const override { return false; }
};

// A single-line text box with a maximum length.
class TextBox : public Control {
 public:
  TextBox(std::string name, int index, Rect bounds, std::string text = {});
  void SetText(const std::string& t);
  const std::string& Text() const { return text_; }
  void SetMaxLength(size_t n) { maxLength_ = n; }
  void SetFont(const FontSpec& f);
  // Called for keys such as Enter before the box edits anything.
  std::function<void(plat::Key)> onKeyDown;
  // Called after the player changed the text.
  std::function<void()> onChange;
  void Paint(Surface& canvas, const Rect& at) override;
  bool Opaque() const override { return true; }
  bool TakesClicks() const override { return true; }
  bool TakesFocus() const override { return true; }
  void MouseDown(int x, int y) override;
  void Press() override {}  // Space is typed, Enter goes to onKeyDown
  bool Key(plat::Key k) override;
  void Text(const std::string& typed) override;

 private:
  std::string text_;
  size_t maxLength_ = 0;  // 0: no limit
  FontSpec font_;
  bool selectAll_ = true;  // a box that gets the focus starts with its text selected
};

// A one-column list of centred text rows with a scroll bar when they do not fit.
class Grid : public Control {
 public:
  Grid(std::string name, int index, Rect bounds);
  void SetFont(const FontSpec& f) { font_ = f; }
  // What an empty list says in its middle, in its own font.
  void SetEmptyText(const std::string& text);
  const std::string& EmptyText() const { return empty_; }
  void AddRow(const std::string& text);
  // Gives a row new text (a list filled in as what it shows is read).
  void SetRow(size_t row, const std::string& text);
  void Clear();
  size_t RowCount() const { return rows_.size(); }
  const std::string& Row(size_t i) const { return rows_[i]; }
  int TopRow() const { return top_; }
  int VisibleRows() const;
  void ScrollTo(int top);
  void Paint(Surface& canvas, const Rect& at) override;
  bool Opaque() const override { return true; }
  bool TakesClicks() const override { return true; }
  void MouseDown(int x, int y) override;
  void Wheel(int amount) override;
  // Up and Down scroll a row, Page Up and Page Down a page, Home and End to the ends.
  bool Key(plat::Key k) override;

  // Rows can be marked (a small arrow at their left) and chosen: a click
  // selects a row, and Enter or a double click on a row calls onActivate
  // with it. While the grid has the focus, the arrow and page keys move the
  // selection; otherwise they scroll. Without onActivate the grid is a plain
  // list, as it always was.
  void SetMark(size_t row, bool on);
  bool Marked(size_t row) const { return row < marks_.size() && marks_[row]; }
  int Selected() const { return selected_; }
  void Select(int row);
  std::function<void(int row)> onActivate;
  // Called when another row is chosen (a click, the keys, Select).
  std::function<void(int row)> onSelect;
  bool TakesFocus() const override { return static_cast<bool>(onActivate); }

 private:
  int RowHeight() const;
  FontSpec font_;
  std::vector<std::string> rows_;
  std::string empty_;
  std::vector<bool> marks_;
  int selected_ = -1;
  int lastClickRow_ = -1;
  int64_t lastClickMs_ = 0;
  std::vector<Surface> cache_;
  int cacheScale_ = 1;
  int top_ = 0;
};

}  // namespace plat
