// Forms: the screens of the program, each a layer of its one window (see
// Screen.h). A main screen (the start-up picture, the menu, the game, the
// editor) fills the window; every other form is drawn over it at its own
// size, centred, in a frame that shows its caption. Each form paints its own
// controls. A form is created when it is loaded and destroyed after it is
// unloaded; code that holds on to a form asks Loaded() or looks it up again
// through the App.
//
// Everything a form's code sees is in its own client pixels. On a large
// screen the window opens at a whole-number scale: controls, text and
// pictures are painted at that scale and clicks are mapped back, so nothing
// outside the platform layer knows.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Basics.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Surface.h"

namespace plat {

class Control;

class Form {
 public:
  Form(std::string name, int clientW, int clientH);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }
  int ClientWidth() const { return w_; }
  int ClientHeight() const { return h_; }

  // Look of the screen; set in the constructor or the load event. The
  // caption is the window's title while the screen is the topmost one that
  // has one, and stands in the frame's title strip when it has a title bar.
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetTitleBar(bool on) { titleBar_ = on; }
  bool TitleBar() const { return titleBar_; }
  // A main screen fills the window and hides every screen below it.
  void SetMainScreen(bool on) { main_ = on; }
  bool MainScreen() const { return main_; }
  // Above every screen that is not, whenever it was shown ("Loading...",
  // a message).
  void SetTopmost(bool on) { topmost_ = on; }
  bool Topmost() const { return topmost_; }
  void SetBackColor(Color c);
  void SetPicture(Surface picture);  // stretched over the whole client area
  void SetIcon(const Surface& icon);  // the window's, while this screen is shown
  void SetHourglass(bool on);
  // Moves the screen from the centre of the window, in client pixels.
  void MoveBy(int dx, int dy);
  Point Offset() const { return offset_; }

  // The scale the client area is painted at (1 on a screen of 1080 lines).
  int Scale() const { return scale_; }
  // Where the painted client area lies in the window, in window pixels.
  Rect View() const { return view_; }
  // The whole program fullscreen and back (see App::SetFullscreen). Every
  // screen does it on Alt+Enter, or on the key set here instead (with Alt
  // when alt is set).
  void AllowFullscreen(bool on) { fullscreenAllowed_ = on; }
  void SetFullscreenKey(Key k, bool alt) {
    fullscreenKey_ = k;
    fullscreenAlt_ = alt;
  }
  void SetFullscreen(bool on);
  void ToggleFullscreen();
  bool Fullscreen() const;
  // A copy of what the window shows now, bars and other screens and all
  // (tests, screenshots).
  Surface WindowPicture();

  void Show();       // modeless
  void ShowModal();  // returns when the form has been unloaded
  void Unload();     // runs the unload event; never refused
  bool Loaded() const { return loaded_; }
  bool Visible() const { return visible_; }

  template <class T, class... A>
  T& Add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Adopt(std::move(c));
    return ref;
  }
  // The control of that name (and index, for control arrays), or null.
  Control* Find(const std::string& name, int index = -1) const;
  // Every control, in the order they were added (and are painted).
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  // Gives the focus to a control that takes it, or to one of the focus order.
  void SetFocus(Control* c);
  Control* Focus() const { return focus_; }
  // The controls the keys and a game pad move the focus over, and the
  // screen's way out; a form that states none keeps its keys to itself.
  FocusOrder& Order() { return order_; }

  void Invalidate() { dirty_ = whole_ = true; }
  // Only this part of the client area needs painting again.
  void Invalidate(const Rect& r);
  bool Dirty() const { return dirty_; }
  // Paints what changed into the canvas (the loop shows it in the window).
  void Render();
  // The last painted picture of the client area, at Scale() (tests look at it).
  const Surface& Canvas() const { return canvas_; }
  // The screen's own id while it is loaded (0 before and after): events of
  // a script name the screen they were meant for by it.
  uint32_t WindowId() const { return loaded_ ? static_cast<uint32_t>(serial_) : 0; }
  // Unique among all forms of the program's life, unlike addresses.
  uint64_t Serial() const { return serial_; }

 protected:
  virtual void OnLoad() {}
  virtual void OnUnload() {}
  virtual void OnActivate() {}
  // The window's close box while this is the topmost screen, or the
  // platform's close shortcut.
  virtual void OnCloseRequest() { Unload(); }
  // A key that neither the focused control nor the focus order took.
  virtual void OnKeyDown(Key) {}
  // Every key before anything else of the window sees it, repeats too; true
  // when it was taken (a screen waiting for whatever key comes next).
  virtual bool OnAnyKey(Key, bool /*alt*/, bool /*repeat*/) { return false; }
  // A new press of a game pad's button or stick (its own key, Key::PadSouth
  // ...) before the window is sent the key it stands for; true when taken.
  virtual bool OnPadButton(Key) { return false; }
  // Whether Ctrl was held with the key being handled now.
  bool CtrlKey() const { return ctrl_; }
  // The program went fullscreen or came back (Alt+Enter); every loaded form hears it.
  virtual void OnFullscreenChange(bool) {}
  // For the unload event: the screen goes at once rather than after the
  // event, so that a screen the event opens (the menu after a game) is not
  // shown, and in memory, beside it. The form is unloaded from here on.
  void CloseWindowNow() { Close(); }

 private:
  friend class App;
  friend class Screen;
  void Adopt(std::unique_ptr<Control> c);
  void Load();  // runs the load event; the screen is not shown yet
  // Makes it the active form, the one the keys go to when no modal one is open.
  void Activate();
  // The left button on the control under (x, y); a click is a press and a
  // release on the same control (inside: released on this screen).
  void DispatchMouseDown(int x, int y);
  void DispatchMouseMove(int x, int y);
  void DispatchMouseUp(int x, int y, bool inside);
  Control* ControlAt(int x, int y) const;
  void DispatchWheel(int x, int y, int amount);
  // True when the key was used: it then belongs to this window until it is let go.
  bool DispatchKey(Key k, bool alt = false, bool ctrl = false, bool repeat = false);
  void DispatchText(const std::string& text);
  // A point of the window in client pixels; false outside the screen.
  bool ToClient(int wx, int wy, int* cx, int* cy) const;
  // Placed in the window anew: the scale and where the client area lies.
  void Place(int scale, const Rect& view);
  // Paints what changed into the canvas; returns the parts painted, in
  // window pixels.
  std::vector<Rect> RenderParts();
  void PaintAll(const Rect* clip);
  Rect Scaled(const Rect& r) const { return Rect{r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_}; }
  // Takes the screen off the window without running the unload event; the
  // last picture stays readable in Canvas() when asked to.
  void Close(bool keepCanvas = true);
  // Lets go of the picture (a screen covered by a main screen needs none);
  // it is painted whole when it is seen again.
  void DropCanvas();

  std::string name_;
  int w_, h_;
  std::string caption_;
  bool titleBar_ = true;
  bool topmost_ = false;
  bool main_ = false;
  Point offset_;
  Color back_{192, 192, 192};
  Surface picture_;
  Surface icon_;
  bool hourglass_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
  Control* capture_ = nullptr;  // the control a held mouse button went down on
  bool ctrl_ = false;
  FocusOrder order_;
  Surface canvas_;
  uint64_t serial_;
  uint64_t shownAt_ = 0;  // when it was last shown: the order of the layers
  bool loaded_ = false;
  bool visible_ = false;
  bool dirty_ = true;
  bool whole_ = true;
  std::vector<Rect> parts_;  // what changed, when not the whole
  bool unloading_ = false;
  int scale_ = 1;  // what the canvas is painted at now
  Rect view_;      // where the client area lies in the window
  // The canvas is the window's own picture there, not a copy (a main screen).
  bool shared_ = false;
  bool fullscreenAllowed_ = true;
  Key fullscreenKey_ = Key::Enter;
  bool fullscreenAlt_ = true;
};

}  // namespace plat
