// Forms: real SDL windows, centred, of fixed size, with or without a title
// bar, each painting its own controls. A form is created when it is loaded
// and destroyed after it is unloaded; code that holds on to a form asks
// Loaded() or looks it up again through the App.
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
#include "platform/Focus.h"
#include "platform/Surface.h"

struct SDL_Window;
struct SDL_Surface;

namespace plat::x11 {
class Enlarger;
}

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

  // Look of the window; set in the constructor or the load event.
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetTitleBar(bool on) { titleBar_ = on; }
  void SetTopmost(bool on);
  void SetBackColor(Color c);
  void SetPicture(Surface picture);  // stretched over the whole client area
  void SetIcon(const Surface& icon);
  void SetHourglass(bool on);
  void MoveBy(int dx, int dy);  // moves the window on the screen, in client pixels
  void WindowPosition(int* x, int* y) const;
  bool AlwaysOnTop() const;

  // The scale the client area is painted at (1 on a screen of 1080 lines).
  int Scale() const { return scale_; }
  // Where the painted client area lies in the window, in window pixels.
  Rect View() const { return view_; }
  // Fullscreen on the screen the window is on, the client area kept in
  // shape with black bars. Forms that allow it go there and back on Alt+Enter.
  void AllowFullscreen(bool on) { fullscreenAllowed_ = on; }
  // The key that does it instead of Alt+Enter (with Alt, when alt is set).
  void SetFullscreenKey(Key k, bool alt) {
    fullscreenKey_ = k;
    fullscreenAlt_ = alt;
  }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool Fullscreen() const { return fullscreen_; }
  // A copy of what the window shows now, bars and all (tests, screenshots).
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
  // Paints every control into the canvas and shows it in the window.
  void Render();
  // The last painted picture of the client area, at Scale() (tests look at it).
  const Surface& Canvas() const { return canvas_; }
  uint32_t WindowId() const { return windowId_; }
  // Unique among all forms of the program's life, unlike addresses.
  uint64_t Serial() const { return serial_; }

 protected:
  virtual void OnLoad() {}
  virtual void OnUnload() {}
  virtual void OnActivate() {}
  // The window's close box or the platform's close shortcut; also a window
  // that another program destroyed.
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
  // The window went fullscreen or came back (Alt+Enter).
  virtual void OnFullscreenChange(bool) {}
  // For the unload event: the window goes at once rather than after the
  // event, so that a window the event opens (the menu after a game) is not
  // on the screen, and in memory, beside it. The form is unloaded from here on.
  void CloseWindowNow() { Close(); }

 private:
  friend class App;
  void Adopt(std::unique_ptr<Control> c);
  void Load();  // creates the window (hidden) and runs the load event
  // Makes it the active form; with takeFocus its window also gets the keyboard.
  void Activate(bool takeFocus = true);
  // The left button on the control under (x, y); a click is a press and a
  // release on the same control (inside: released on this window's picture).
  void DispatchMouseDown(int x, int y);
  void DispatchMouseMove(int x, int y);
  void DispatchMouseUp(int x, int y, bool inside);
  Control* ControlAt(int x, int y) const;
  // Another program destroyed the window: nothing is shown in it any more.
  void WindowLost() { lost_ = true; }
  uint64_t NativeId() const { return nativeId_; }
  void DispatchWheel(int x, int y, int amount);
  // True when the key was used: it then belongs to this window until it is let go.
  bool DispatchKey(Key k, bool alt = false, bool ctrl = false, bool repeat = false);
  void DispatchText(const std::string& text);
  // A point of the window in client pixels; false on a black bar.
  bool ToClient(int wx, int wy, int* cx, int* cy) const;
  void ChooseScale();
  void FollowWindowSize();
  SDL_Surface* WindowSurface();
  // A changed part of a picture that the X server shows enlarged; the
  // canvas is not painted there.
  struct Enlarged {
    const Surface* picture;
    Rect part;  // in the picture's own pixels
    Rect at;    // where that lies in the client area
  };
  // The control that shows a picture of its own over all of r, with nothing
  // painted over it there; null when there is none.
  const Control* PictureOver(const Rect& r) const;
  void Present(const std::vector<Rect>& parts, const std::vector<Enlarged>& enlarged);
  void PaintAll(const Rect* clip);
  Rect Scaled(const Rect& r) const { return Rect{r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_}; }
  // Destroys the window without running the unload event; the last picture
  // stays readable in Canvas() when asked to.
  void Close(bool keepCanvas = true);

  std::string name_;
  int w_, h_;
  std::string caption_;
  bool titleBar_ = true;
  bool topmost_ = false;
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
  SDL_Window* window_ = nullptr;
  uint32_t windowId_ = 0;
  uint64_t nativeId_ = 0;
  uint64_t serial_;
  bool lost_ = false;
  bool loaded_ = false;
  bool visible_ = false;
  bool dirty_ = true;
  bool whole_ = true;
  std::vector<Rect> parts_;  // what changed, when not the whole
  bool unloading_ = false;
  int scale_ = 1;        // what the canvas is painted at now
  int windowScale_ = 1;  // what the window has when it is not fullscreen
  Rect view_;
  // The window's own picture last painted for; the canvas may live inside it.
  SDL_Surface* target_ = nullptr;
  void* targetPixels_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  bool shared_ = false;
  bool barsDue_ = false;
  // Enlarges the play field in the X server at a scale above 1; and whether
  // the window shows parts the canvas has not had painted since.
  std::unique_ptr<x11::Enlarger> enlarger_;
  int enlargerScale_ = 0;  // the scale it was last tried for
  bool canvasBehind_ = false;
  bool fullscreen_ = false;
  bool fullscreenAllowed_ = false;
  Key fullscreenKey_ = Key::Enter;
  bool fullscreenAlt_ = true;
};

}  // namespace plat
