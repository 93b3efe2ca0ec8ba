// The controls forms are made of, and how each paints and answers the mouse and keys.
#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/ui/App.h"
#include "platform/ui/Form.h"
#include "platform/ui/Theme.h"

namespace plat {

namespace {
// Copies src to (dx, dy) on canvas, clipped to clip.
void BlitClipped(Surface& canvas, const Surface& src, int dx, int dy, const Rect& clip) {
  // A picture with no pixels has nothing to copy, so it returns before any clipping arithmetic.
  if (src.Empty()) return;
  int sx = 0, sy = 0, w = src.Width(), h = src.Height();
  // When the picture starts left of the clip, the hidden columns are skipped in the source and the
  // copy starts at the clip edge. For example, dx = -5 with clip.x = 0 gives sx = 5, five columns
  // fewer and dx = 0.
  if (dx < clip.x) {
    sx = clip.x - dx;
    w -= sx;
    dx = clip.x;
  }
  // The same trimming as for the left side, applied to rows hidden above the clip.
  if (dy < clip.y) {
    sy = clip.y - dy;
    h -= sy;
    dy = clip.y;
  }
  // Trims the right and bottom overhang. This can leave a width or height of zero or less when the
  // picture lies wholly outside the clip.
  w = std::min(w, clip.x + clip.w - dx);
  h = std::min(h, clip.y + clip.h - dy);
  // Nothing of the picture falls inside the clip, so nothing is drawn.
  if (w <= 0 || h <= 0) return;
  canvas.Blit(src, Rect{sx, sy, w, h}, dx, dy, true);
}

// Gives the left edge for content of the given width inside at. Centring halves the spare room
// with integer division, so an odd spare pixel goes to the right side. Any alignment other than
// Center or Right counts as left.
int AlignedX(const Rect& at, int width, Align a) {
  switch (a) {
    case Align::Center: return at.x + (at.w - width) / 2;
    case Align::Right: return at.x + at.w - width;
    default: return at.x;
  }
}

// Shrinks the rectangle by d on each of its four sides.
Rect Inset(const Rect& r, int d) { return Rect{r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }
}  // namespace

Control::Control(std::string name, int index, Rect bounds) : name_(std::move(name)), index_(index), bounds_(bounds) {}

// Bounds are kept relative to the parent, so the parents' offsets are added up the chain to give
// the position within the form.
Rect Control::FormBounds() const {
  Rect r = bounds_;
  if (parent_) {
    const Rect p = parent_->FormBounds();
    r.x += p.x;
    r.y += p.y;
  }
  return r;
}

// The whole form is invalidated, not just this control's rectangle, because hiding a control also
// hides its children and uncovers whatever lies beneath it.
void Control::SetVisible(bool on) {
  visible_ = on;
  if (form_) form_->Invalidate();  // children and what lies below change too
}

// A control shows only while it and every one of its ancestors are visible.
bool Control::Visible() const { return visible_ && (!parent_ || parent_->Visible()); }

// A control that is not on a form paints at scale 1.
int Control::Scale() const { return form_ ? form_->Scale() : 1; }

// The click position is ignored here; the handler only receives the control's index.
void Control::Click(int, int) {
  if (onClick) onClick(index_);
}

void Control::Press() {
  if (onClick) onClick(index_);
}

// Only the control's own area, in form coordinates, is marked for repaint. A control that is not
// on a form marks nothing.
void Control::Invalidate() {
  if (form_) form_->Invalidate(FormBounds());
}

// Label

Label::Label(std::string name, int index, Rect bounds, std::string caption)
    : Control(std::move(name), index, bounds), caption_(std::move(caption)) {}

// When the caption is unchanged, the cached rendering is kept and no repaint is asked for.
void Label::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  stale_ = true;
  Invalidate();
}

void Label::SetFont(const FontSpec& f) {
  font_ = f;
  stale_ = true;
  Invalidate();
}

void Label::SetForeColor(Color c) {
  if (c == fore_) return;
  fore_ = c;
  stale_ = true;
  Invalidate();
}

// The background is not marked stale, because it is filled on every paint and is not part of the
// cached text.
void Label::SetBackColor(std::optional<Color> c) {
  back_ = c;
  Invalidate();
}

void Label::SetAlign(Align a) {
  align_ = a;
  stale_ = true;
  Invalidate();
}

// The background is filled on every paint, but the text is rendered again only when it was marked
// stale or the form's scale has changed since the last rendering.
void Label::Paint(Surface& canvas, const Rect& at) {
  if (back_) canvas.FillRect(at, *back_);
  if (stale_ || cacheScale_ != Scale()) {
    const FontSpec font = ScaledFont(font_, Scale());
    // Text is wrapped to the box width only when it would not fit on one line. Otherwise a wrap of
    // 0 keeps it on a single line.
    const int wrap = TextWidth(caption_, font) > at.w ? at.w : 0;
    cache_ = RenderText(caption_, font, fore_, wrap, align_);
    cacheScale_ = Scale();
    stale_ = false;
  }
  if (!cache_.Empty()) BlitClipped(canvas, cache_, AlignedX(at, cache_.Width(), align_), at.y, at);
}

// The rectangle is measured with the unscaled font, in form pixels. It is capped to the control's
// bounds and clings to the text rather than filling the whole label.
Rect Label::FocusRect() const {
  const Rect at = FormBounds();
  const int w = std::min(at.w, TextWidth(caption_, font_));
  const int h = std::min(at.h, LineHeight(font_));
  // With an empty caption, the focus frame covers the whole label.
  if (w <= 0) return at;
  // A little room beside the text, as on a button.
  constexpr int kRoom = 6;
  return Rect{AlignedX(at, w, align_) - kRoom, at.y, w + 2 * kRoom, h};
}

// Image

Image::Image(std::string name, int index, Rect bounds, Surface picture)
    : Control(std::move(name), index, bounds), picture_(std::move(picture)) {}

void Image::SetPicture(Surface picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void Image::Paint(Surface& canvas, const Rect& at) {
  if (!picture_.Empty()) canvas.BlitStretched(picture_, at);
}

// PictureBox

PictureBox::PictureBox(std::string name, int index, Rect bounds, Color back)
    : Control(std::move(name), index, bounds), back_(back), picture_(bounds.w, bounds.h, back) {}

// A picture of any other size, or one with a colour key, is stretched onto a fresh surface filled
// with the back colour. That way the back colour shows through wherever the key makes the picture
// transparent.
void PictureBox::SetBackground(const Surface& picture) {
  if (picture.Width() == Bounds().w && picture.Height() == Bounds().h && !picture.HasColorKey()) {
    // Nothing to stretch and nothing to show through: kept as it came (an
    // 8-bit picture stays a quarter of the size of a 32-bit copy).
    background_ = picture.Copy();
  } else {
    background_ = Surface(Bounds().w, Bounds().h, back_);
    background_.BlitStretched(picture, Rect{0, 0, Bounds().w, Bounds().h});
  }
  // Clearing the box copies the new background into the visible picture at once.
  Cls();
}

// The visible picture is reset to the back colour and then to the background, if one is set. The
// repaints_ counter goes up once for each clear.
void PictureBox::Cls() {
  picture_.Fill(back_);
  if (!background_.Empty()) picture_.Blit(background_, 0, 0, false);
  ++repaints_;
  Invalidate();
}

// The part is given in the box's own pixels. It is shifted to form coordinates so that only that
// area is repainted.
void PictureBox::Changed(const Rect& part) {
  Form* f = OwnerForm();
  if (!f) return;
  const Rect at = FormBounds();
  f->Invalidate(Rect{at.x + part.x, at.y + part.y, part.w, part.h});
}

void PictureBox::SetFocus() {
  if (Form* f = OwnerForm()) f->SetFocus(this);
}

// The picture is kept at unscaled size and enlarged by the form's scale only when it is drawn.
void PictureBox::Paint(Surface& canvas, const Rect& at) {
  canvas.BlitScaled(picture_, Rect{0, 0, picture_.Width(), picture_.Height()}, at.x, at.y, Scale(), false);
}

// ImageList

void ImageList::Add(Surface picture) {
  // Every image added is given the list's transparent colour as its colour key.
  picture.SetColorKey(transparent_);
  images_.push_back(std::move(picture));
}

// Indices start at 1. An index of 0, a negative index or one past the end draws nothing and
// returns false.
bool ImageList::Draw(int index, Surface& target, int x, int y) const {
  if (index < 1 || static_cast<size_t>(index) > images_.size()) return false;
  return target.Blit(images_[index - 1], x, y, true);
}

// Frame

Frame::Frame(std::string name, int index, Rect bounds, std::string caption)
    : Control(std::move(name), index, bounds), caption_(std::move(caption)) {}

void Frame::SetColors(Color fore, Color back) {
  fore_ = fore;
  back_ = back;
  Invalidate();
}

void Frame::Paint(Surface& canvas, const Rect& at) {
  const int k = Scale();
  const FontSpec font = ScaledFont(font_, k);
  canvas.FillRect(at, back_);
  const int lh = LineHeight(font);
  // The group line starts half a line down, so the caption sits centred across its top edge.
  const Rect box{at.x, at.y + lh / 2, at.w, at.h - lh / 2};
  theme::GroupLine(canvas, box, k);
  Surface text = RenderText(caption_, font, fore_, 0, Align::Left);
  if (!text.Empty()) {
    // The background is painted behind the caption, from 6k to 2k past the text, to break the
    // group line there. The text itself starts at 8k, leaving a gap on both sides.
    canvas.FillRect(Rect{at.x + 6 * k, at.y, text.Width() + 4 * k, text.Height()}, back_);
    BlitClipped(canvas, text, at.x + 8 * k, at.y, at);
  }
}

// OptionButton

OptionButton::OptionButton(std::string name, int index, Rect bounds, std::string caption)
    : Control(std::move(name), index, bounds), caption_(std::move(caption)) {}

void OptionButton::SetColors(Color fore, Color back) {
  fore_ = fore;
  back_ = back;
  Invalidate();
}

// Choosing a button clears the other buttons of the same name and the same parent, then selects
// this one and fires its click handler. Buttons in a different parent container form a separate
// group.
void OptionButton::Choose() {
  if (Form* f = OwnerForm()) {
    // The scan goes past gaps in the index numbering up to index 16. It stops at the first missing
    // index after that, or it keeps going for as long as further indices exist.
    for (int i = 0;; ++i) {
      auto* sibling = dynamic_cast<OptionButton*>(f->Find(Name(), i));
      if (!sibling) {
        if (i > 16) break;
        continue;
      }
      if (sibling->Parent() == Parent() && sibling->value_) {
        sibling->value_ = false;
        sibling->Invalidate();
      }
    }
  }
  value_ = true;
  Invalidate();
  if (onClick) onClick(Index());
}

void OptionButton::Click(int, int) { Choose(); }

// The width is the socket's 13 pixels, a 6-pixel gap and the caption, plus one pixel, capped at
// the control's width.
Rect OptionButton::FocusRect() const {
  const Rect at = FormBounds();
  const int w = std::min(at.w, 13 + 6 + TextWidth(caption_, font_) + 1);
  return Rect{at.x, at.y, w, at.h};
}

void OptionButton::Paint(Surface& canvas, const Rect& at) {
  const int k = Scale();
  canvas.FillRect(at, back_);
  const int d = 13;
  // The socket sits k pixels in from the left and is centred vertically. Each character of the
  // pattern becomes a k-by-k block.
  const int cx = at.x + k, cy = at.y + (at.h - d * k) / 2;
  // A round socket sunk in the stone, lit from the top left ('#' dark rim,
  // '+' lit rim, '.' the hollow); the chosen one holds a gold stone.
  static const char* kSocket[13] = {"    #####    ", "  ##.....##  ", " #.........+ ", " #.........+ ",
                                    "#...........+", "#...........+", "#...........+", "#...........+",
                                    "#...........+", " #.........+ ", " +.........+ ", "  ++.....++  ",
                                    "    +++++    "};
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x) {
      const char ch = kSocket[y][x];
      if (ch == '#') canvas.FillRect(Rect{cx + x * k, cy + y * k, k, k}, theme::kGranite);
      if (ch == '+') canvas.FillRect(Rect{cx + x * k, cy + y * k, k, k}, theme::kMist);
      if (ch == '.') canvas.FillRect(Rect{cx + x * k, cy + y * k, k, k}, theme::kNight);
    }
  if (value_) {
    // The stone, 7 by 7, is inset 3 cells into the socket and drawn only while the button is
    // chosen.
    static const char* kStone[7] = {"  ###  ", " #*###b", "##*####", "#######", "######b", " ####bb", "  bbb  "};
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        const char ch = kStone[y][x];
        if (ch == ' ') continue;
        const Color c = ch == '*' ? theme::kWhite : ch == 'b' ? theme::kBronze : theme::kGold;
        canvas.FillRect(Rect{cx + (3 + x) * k, cy + (3 + y) * k, k, k}, c);
      }
  }
  Surface text = RenderText(caption_, ScaledFont(font_, k), fore_, 0, Align::Left);
  // The caption starts after the socket and the gap, and is centred on the control's height.
  if (!text.Empty()) BlitClipped(canvas, text, at.x + (d + 6) * k, at.y + (at.h - text.Height()) / 2, at);
}

// CommandButton

CommandButton::CommandButton(std::string name, int index, Rect bounds, std::string caption)
    : Control(std::move(name), index, bounds), caption_(std::move(caption)) {}

void CommandButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void CommandButton::SetFont(const FontSpec& f) {
  font_ = f;
  Invalidate();
}

void CommandButton::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Invalidate();
}

// A disabled button shows the quiet colour. The gold heading colour appears only when this button
// has the focus and its form takes input.
Color CommandButton::CaptionColor() const {
  if (!enabled_) return theme::kQuiet;
  // Gold where the focus frame is drawn: not on a screen below a modal one.
  const Form* f = OwnerForm();
  return f && f->Focus() == this && App::Get().TakesInput(*f) ? theme::kHeading : theme::kText;
}

// A disabled button ignores keyboard presses.
void CommandButton::Press() {
  if (enabled_) Control::Press();
}

// The button's face is drawn sunken only while it is pressed. A control that does not take clicks
// never enters the pressed state.
void CommandButton::MouseDown(int, int) {
  if (!TakesClicks()) return;
  pressed_ = true;
  Invalidate();
}

// A release that follows no accepted press changes nothing.
void CommandButton::MouseUp(int, int, bool) {
  if (!pressed_) return;
  pressed_ = false;
  Invalidate();
}

void CommandButton::Paint(Surface& canvas, const Rect& at) {
  const int k = Scale();
  theme::Face(canvas, at, k, pressed_);
  Surface text = RenderText(caption_, ScaledFont(Font(), k), CaptionColor(), 0, Align::Left);
  if (text.Empty()) return;
  // In the middle of the face, by the height the text really has; pressed,
  // a pixel lower and to the right, with the face.
  const int sink = pressed_ ? k : 0;
  // The area inside the face's rim, where the caption is centred and clipped.
  const Rect room{at.x + theme::kFaceRim * k, at.y + theme::kFaceRim * k, at.w - 2 * theme::kFaceRim * k,
                  at.h - 2 * theme::kFaceRim * k};
  BlitClipped(canvas, text, room.x + (room.w - text.Width()) / 2 + sink, room.y + (room.h - text.Height()) / 2 + sink,
              room);
}

// Plate

void Plate::Paint(Surface& canvas, const Rect& at) { theme::Face(canvas, at, Scale()); }

// TextBox

TextBox::TextBox(std::string name, int index, Rect bounds, std::string text)
    : Control(std::move(name), index, bounds), text_(std::move(text)) {}

namespace {
// Counts code points by skipping UTF-8 continuation bytes, which look like 10xxxxxx. For example,
// "é!" is three bytes but two code points.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void TextBox::SetText(const std::string& t) {
  text_ = t;
  Invalidate();
}

void TextBox::SetFont(const FontSpec& f) {
  font_ = f;
  Invalidate();
}

void TextBox::MouseDown(int, int) {
  selectAll_ = false;
  Invalidate();
}

// The key handler runs first and may unload the form. In that case the key is reported as used and
// the box touches nothing more.
bool TextBox::Key(plat::Key k) {
  if (onKeyDown) onKeyDown(k);
  if (!OwnerForm() || !OwnerForm()->Loaded()) return true;  // the key closed the form
  if (k == plat::Key::Backspace || k == plat::Key::Delete) {
    // When everything is selected, either key empties the box. Otherwise both Backspace and Delete
    // remove the last code point, stepping back over its continuation bytes.
    if (selectAll_) {
      text_.clear();
    } else if (!text_.empty()) {
      size_t end = text_.size() - 1;
      while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
      text_.erase(end);
    }
    selectAll_ = false;
    Invalidate();
    if (onChange) onChange();
    return true;
  }
  // Cursor keys only drop the select-all state. They are consumed without moving anything.
  if (k == plat::Key::Left || k == plat::Key::Right || k == plat::Key::Home || k == plat::Key::End) {
    selectAll_ = false;
    Invalidate();
    return true;
  }
  // Enter is reported as used; any other key is left for the form.
  return k == plat::Key::Enter;
}

// Typing replaces the whole text while it is all selected. It then appends one UTF-8 sequence at a
// time, with the sequence length taken from the lead byte.
void TextBox::Text(const std::string& typed) {
  if (selectAll_) {
    text_.clear();
    selectAll_ = false;
  }
  size_t i = 0;
  while (i < typed.size()) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(typed[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    // Input stops once the text reaches maxLength_ code points; a limit of 0 means no limit. For
    // example, with a limit of 3, "ab" and typed "cd" becomes "abc".
    if (maxLength_ && CodePoints(text_) >= maxLength_) break;
    text_ += typed.substr(i, len);
    i += len;
  }
  Invalidate();
  if (onChange) onChange();
}

void TextBox::Paint(Surface& canvas, const Rect& at) {
  const int k = Scale();
  const FontSpec font = ScaledFont(font_, k);
  // The text is clipped 2k inside the recessed border. The caret is a k-wide bar placed just after
  // the text, and it shows only when the box has the focus and nothing is selected.
  theme::Recess(canvas, at, k);
  const bool focused = OwnerForm() && OwnerForm()->Focus() == this;
  const bool selected = selectAll_ && focused;
  Surface text = RenderText(text_, font, selected ? theme::kSelectedText : theme::kText, 0, Align::Left);
  const int tx = at.x + 4 * k;
  const int lh = LineHeight(font);
  const int ty = at.y + (at.h - lh) / 2;
  if (selected && !text.Empty()) canvas.FillRect(Rect{tx, ty, text.Width(), text.Height()}, theme::kSelectedRow);
  BlitClipped(canvas, text, tx, ty, Inset(at, 2 * k));
  if (focused && !selectAll_) canvas.FillRect(Rect{tx + text.Width() + k, ty + 2 * k, k, lh - 4 * k}, theme::kHeading);
}

// Grid

Grid::Grid(std::string name, int index, Rect bounds) : Control(std::move(name), index, bounds) {}

// Rows are measured in client pixels, before scaling: the font's line height plus 4.
int Grid::RowHeight() const { return LineHeight(font_) + 4; }

// The 4 pixels subtracted are the border's 2 pixels top and bottom. For example, a height of 100
// with 20-pixel rows gives (100 − 4) / 20 = 4 rows. There is always at least one row.
int Grid::VisibleRows() const { return std::max(1, (Bounds().h - 4) / std::max(1, RowHeight())); }

// rows_, cache_ and marks_ always grow and shrink together, with one entry per row.
void Grid::AddRow(const std::string& text) {
  rows_.push_back(text);
  cache_.emplace_back();
  marks_.push_back(false);
  Invalidate();
}

void Grid::SetRow(size_t row, const std::string& text) {
  if (row >= rows_.size() || rows_[row] == text) return;
  rows_[row] = text;
  // Dropping the cached picture makes Paint render the row again.
  cache_[row] = Surface();
  Invalidate();
}

void Grid::SetEmptyText(const std::string& text) {
  empty_ = text;
  Invalidate();
}

void Grid::Clear() {
  rows_.clear();
  cache_.clear();
  marks_.clear();
  top_ = 0;
  selected_ = -1;
  Invalidate();
}

void Grid::SetMark(size_t row, bool on) {
  if (row >= marks_.size()) return;
  marks_[row] = on;
  Invalidate();
}

// Out-of-range rows are clamped: with 10 rows, Select(12) picks 9 and Select(-3) picks 0. onSelect
// fires only when the selection really changes.
void Grid::Select(int row) {
  if (rows_.empty()) return;
  const int was = selected_;
  selected_ = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
  // The chosen row is always in sight.
  if (selected_ < top_) ScrollTo(selected_);
  else if (selected_ >= top_ + VisibleRows()) ScrollTo(selected_ - VisibleRows() + 1);
  Invalidate();
  if (selected_ != was && onSelect) onSelect(selected_);
}


void Grid::ScrollTo(int top) {
  // The top row is kept between 0 and the last position that still fills the view. For example,
  // with 20 rows and 4 visible, it stays between 0 and 16.
  const int maxTop = std::max(0, static_cast<int>(rows_.size()) - VisibleRows());
  top_ = std::clamp(top, 0, maxTop);
  Invalidate();
}

// Each wheel step moves three rows, and a positive amount scrolls up.
void Grid::Wheel(int amount) { ScrollTo(top_ - amount * 3); }

bool Grid::Key(plat::Key k) {
  // With the focus, the keys choose a row and Enter plays it; without it they
  // scroll, as on any list.
  if (onActivate && !rows_.empty() && OwnerForm() && OwnerForm()->Focus() == this) {
    const int last = static_cast<int>(rows_.size()) - 1;
    switch (k) {
      // Up with nothing selected picks the last row.
      case plat::Key::Up: Select(selected_ < 0 ? last : selected_ - 1); return true;
      case plat::Key::Down: Select(selected_ + 1); return true;
      case plat::Key::PageUp: Select(selected_ - VisibleRows()); return true;
      case plat::Key::PageDown: Select(selected_ + VisibleRows()); return true;
      case plat::Key::Home: Select(0); return true;
      case plat::Key::End: Select(last); return true;
      case plat::Key::Enter:
        // Enter is consumed even when no row is selected.
        if (selected_ >= 0) onActivate(selected_);
        return true;
      default: return false;
    }
  }
  switch (k) {
    case plat::Key::Up: ScrollTo(top_ - 1); return true;
    case plat::Key::Down: ScrollTo(top_ + 1); return true;
    case plat::Key::PageUp: ScrollTo(top_ - VisibleRows()); return true;
    case plat::Key::PageDown: ScrollTo(top_ + VisibleRows()); return true;
    case plat::Key::Home: ScrollTo(0); return true;
    // Scrolling to the row count is clamped by ScrollTo to the last full page.
    case plat::Key::End: ScrollTo(static_cast<int>(rows_.size())); return true;
    default: return false;
  }
}

// Clicks outside the 18-pixel scroll strip select a row. Two clicks on the same row within 500 ms
// activate it. The stored row is then reset, so a third click starts a new pair instead of
// activating again.
void Grid::MouseDown(int x, int y) {
  const bool scrolls = static_cast<int>(rows_.size()) > VisibleRows();
  if (!scrolls || x < Bounds().w - 18) {
    if (!onActivate) return;
    // The 2 is the top border: clicks on it, or below the last row, are ignored.
    const int row = top_ + (y - 2) / std::max(1, RowHeight());
    if (y < 2 || row >= static_cast<int>(rows_.size())) return;
    const int64_t now = App::Get().NowMs();
    const bool twice = row == lastClickRow_ && now - lastClickMs_ <= 500;
    Select(row);
    lastClickRow_ = twice ? -1 : row;
    lastClickMs_ = now;
    if (twice) onActivate(row);
    return;
  }
  // In the strip, the end buttons scroll by one row. Clicks on the track above or below its middle
  // scroll by a page, not relative to the thumb.
  const int h = Bounds().h;
  if (y < 18) ScrollTo(top_ - 1);
  else if (y >= h - 18) ScrollTo(top_ + 1);
  else if (y < h / 2) ScrollTo(top_ - VisibleRows());
  else ScrollTo(top_ + VisibleRows());
}

void Grid::Paint(Surface& canvas, const Rect& at) {
  // Laid out in client pixels like the clicks, then drawn k times larger.
  const int k = Scale();
  // Rendered rows depend on the scale, so the whole cache is dropped when the scale changes.
  if (cacheScale_ != k) {
    for (auto& c : cache_) c = Surface();
    cacheScale_ = k;
  }
  theme::Recess(canvas, at, k);
  const Rect inner = Inset(at, 2 * k);
  const bool scrolls = static_cast<int>(rows_.size()) > VisibleRows();
  const int textW = inner.w - (scrolls ? 17 * k : 0);
  const int rh = RowHeight() * k;
  if (rows_.empty() && !empty_.empty()) {
    Surface t = RenderText(empty_, ScaledFont(font_, k), theme::kQuiet, 0, Align::Left);
    BlitClipped(canvas, t, inner.x + (inner.w - t.Width()) / 2, inner.y + (inner.h - t.Height()) / 2, inner);
  }
  // One row more than fits is drawn, so a partly visible row at the bottom still shows. The clip
  // stops it at the border.
  for (int i = 0; i < VisibleRows() + 1; ++i) {
    const size_t row = static_cast<size_t>(top_ + i);
    if (row >= rows_.size()) break;
    const Rect cell{inner.x, inner.y + i * rh, textW, rh};
    if (static_cast<int>(row) == selected_) canvas.FillRect(cell, theme::kSelectedRow);
    if (marks_[row]) {
      // A small arrow pointing right: this row can be played again.
      const int size = std::max(4, rh / 3);
      const int cx = cell.x + 4 * k, cy = cell.y + rh / 2;
      for (int dx = 0; dx < size; ++dx) {
        const int half = size - dx;
        canvas.FillRect(Rect{cx + dx, cy - half, 1, 2 * half}, theme::kAllWell);
      }
    }
    if (cache_[row].Empty()) cache_[row] = RenderText(rows_[row], ScaledFont(font_, k), theme::kText, 0, Align::Left);
    const Surface& t = cache_[row];
    BlitClipped(canvas, t, cell.x + (cell.w - t.Width()) / 2, cell.y + (rh - t.Height()) / 2,
                Rect{inner.x, inner.y, textW, inner.h});
    // The separator under each row is clamped so it never lies below the inner area.
    canvas.FillRect(Rect{cell.x, std::min(cell.y + rh - k, inner.y + inner.h - k), textW, k}, theme::kSlate);
  }
  if (scrolls) {
    const int b = 17 * k;
    const Rect bar{inner.x + inner.w - b, inner.y, b, inner.h};
    canvas.FillRect(bar, theme::kSlate);
    // The two ends are small buttons with an arrow each.
    for (int end = 0; end < 2; ++end) {
      const Rect face{bar.x, end == 0 ? bar.y : bar.y + bar.h - b, b, b};
      theme::Face(canvas, face, k);
      const int mid = face.x + face.w / 2, size = 4;
      // The arrow rows are 1, 3, 5 and 7 cells wide. At the top they widen downwards, so the arrow
      // points up; at the bottom they widen upwards, so it points down.
      for (int j = 0; j < size; ++j) {
        const int y = end == 0 ? face.y + 6 * k + j * k : face.y + face.h - 7 * k - j * k;
        canvas.FillRect(Rect{mid - j * k - k / 2, y, (2 * j + 1) * k, k}, theme::kFrost);
      }
    }
    const int track = bar.h - 2 * b;
    const int total = static_cast<int>(rows_.size());
    // The thumb's length is in proportion to the share of rows on view, with a minimum of 10k. For
    // example, a track of 100, 5 visible rows and 20 total rows gives 25. At a top row of 15
    // (maxTop 15), the thumb sits 75 below the upper button.
    const int thumbH = std::max(10 * k, track * VisibleRows() / std::max(1, total));
    const int maxTop = std::max(1, total - VisibleRows());
    const int thumbY = bar.y + b + (track - thumbH) * top_ / maxTop;
    const Rect thumb{bar.x + k, thumbY, bar.w - 2 * k, thumbH};
    canvas.FillRect(thumb, theme::kIron);
    canvas.FillRect(Rect{thumb.x, thumb.y, thumb.w, k}, theme::kMist);
    canvas.FillRect(Rect{thumb.x, thumb.y, k, thumb.h}, theme::kMist);
    canvas.FillRect(Rect{thumb.x, thumb.y + thumb.h - k, thumb.w, k}, theme::kNearBlack);
    canvas.FillRect(Rect{thumb.x + thumb.w - k, thumb.y, k, thumb.h}, theme::kNearBlack);
  }
}

}  // namespace plat
