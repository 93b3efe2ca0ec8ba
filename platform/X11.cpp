// The X side of windows: errors, raw button and destroy events, focus.
// Kept apart because Xlib's macros (None, Bool, Status) clash with our names.
#include "platform/X11.h"

#include "platform/Library.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace plat::x11 {

namespace {
bool started = false;
std::atomic<uint64_t> errors{0};
// SDL's connection to the server, the same for every window it makes.
Display* connection = nullptr;
// The keys the server told us went down and not yet up, by key code.
std::set<unsigned> keysDown;

// An X error is the answer to one request that could not be done: drawing
// into a window another program destroyed, giving the focus to a window that
// is not shown yet. None of them is a reason to end the game, so it is noted
// (the first few on stderr) and the program goes on.
//
// One kind is no news at all: a request on a window another program has
// destroyed (xdotool windowclose, a window manager's kill), made before we
// had read that it was gone, or by SDL taking down its side of the window
// afterwards. Such errors (BadWindow, BadDrawable) are held back until the
// events read with them have been seen (ReportErrors, when the loop has
// taken every event), and told only if their window is not one the server
// said was destroyed, and no window of ours went among those events: SDL
// asks about the window manager's frame around a window too, which goes
// with it. Every other error is told at once.
struct Noted {
  int request = 0;
  unsigned long resource = 0;
  char text[96] = {};
};
std::mutex noteMutex;  // the handler runs wherever Xlib reads the answer
std::vector<Noted> held;
constexpr size_t kMostHeld = 64;
// Our windows the server said were destroyed, the latest last. The server
// hands a window's number out again only after the numbers run out; the
// list keeps the last few all the same.
std::deque<unsigned long> destroyed;
constexpr size_t kMostDestroyed = 64;
// Windows of ours the server said were destroyed: in all, and as of the last
// report.
uint64_t destroyedCount = 0, destroyedReported = 0;
uint64_t told = 0;
// The Render extension's "no such picture", once it is in use: a picture on
// a window another program destroyed is gone with the window. Which window
// each such picture of ours was on (the latest last), so that an error about
// it counts as one about its window.
std::atomic<int> badPicture{-1};
std::deque<std::pair<unsigned long, unsigned long>> windowPictures;
// Set while a request that may well be refused is tried (shared memory with
// a server on another machine): its error is counted, not told.
std::atomic<bool> quiet{false};
std::atomic<uint64_t> quietErrors{0};

void Tell(const Noted& n) {
  ++told;
  if (told <= 10)
    std::fprintf(stderr, "Quarrow: X error %s (request %d) on 0x%lx; going on\n", n.text, n.request, n.resource);
  else if (told == 11)
    std::fprintf(stderr, "Quarrow: further X errors are not shown\n");
}

int NoteError(Display* d, XErrorEvent* e) {
  ++errors;
  if (quiet) {
    ++quietErrors;
    return 0;
  }
  Noted n;
  n.request = e->request_code;
  n.resource = e->resourceid;
  XGetErrorText(d, e->error_code, n.text, sizeof n.text);
  std::lock_guard<std::mutex> lock(noteMutex);
  const bool mayBeGone =
      e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code == badPicture.load();
  if (mayBeGone && started && held.size() < kMostHeld) held.push_back(n);
  else Tell(n);
  return 0;
}

bool Info(SDL_Window* w, SDL_SysWMinfo& info) {
  if (!started || !w) return false;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  connection = info.info.x11.display;
  return true;
}
}  // namespace

void Start() {
  if (started) return;
  started = true;
  XSetErrorHandler(NoteError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool Active() { return started; }

uint64_t WindowOf(SDL_Window* w) {
  SDL_SysWMinfo info;
  return Info(w, info) ? static_cast<uint64_t>(info.info.x11.window) : 0;
}

Raw Translate(const SDL_Event& e) {
  Raw raw;
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return raw;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
      if (x.xbutton.button != Button1) return raw;
      raw.kind = x.type == ButtonPress ? Raw::Kind::Press : Raw::Kind::Release;
      raw.window = x.xbutton.window;
      raw.x = x.xbutton.x;
      raw.y = x.xbutton.y;
      return raw;
    case KeyPress:
    case KeyRelease:
      raw.kind = Raw::Kind::Key;
      raw.window = x.xkey.window;
      if (x.type == KeyRelease) keysDown.erase(x.xkey.keycode);
      else raw.repeat = !keysDown.insert(x.xkey.keycode).second;
      return raw;
    case FocusIn: {
      // A key let go while another program had the keyboard was never
      // told to us: what is not down now is not held.
      char now[32] = {};
      XQueryKeymap(x.xfocus.display, now);
      for (auto it = keysDown.begin(); it != keysDown.end();)
        it = (now[*it / 8] & (1 << (*it % 8))) ? std::next(it) : keysDown.erase(it);
      return raw;
    }
    case DestroyNotify: {
      raw.kind = Raw::Kind::Destroyed;
      raw.window = x.xdestroywindow.window;
      std::lock_guard<std::mutex> lock(noteMutex);
      destroyed.push_back(x.xdestroywindow.window);
      if (destroyed.size() > kMostDestroyed) destroyed.pop_front();
      ++destroyedCount;
      return raw;
    }
    default: return raw;
  }
}

void TakeFocus(SDL_Window* w) {
  SDL_SysWMinfo info;
  if (!Info(w, info)) return;
  Display* d = info.info.x11.display;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, info.info.x11.window, &a) || a.map_state != IsViewable) return;
  // Should this window go, the keys go back to whatever window the pointer
  // is in rather than to nowhere.
  XSetInputFocus(d, info.info.x11.window, RevertToPointerRoot, CurrentTime);
  XFlush(d);
}

void Forget(SDL_Window* w) {
  SDL_SysWMinfo info;
  if (!Info(w, info)) return;
  // SDL hides a window before destroying it and waits for the server to say
  // it is unmapped; a window destroyed elsewhere never will, so that word is
  // put in the queue for it. Left unread, it is dropped as one for a window
  // we no longer know.
  XEvent unmap{};
  unmap.xunmap.type = UnmapNotify;
  unmap.xunmap.display = info.info.x11.display;
  unmap.xunmap.event = info.info.x11.window;
  unmap.xunmap.window = info.info.x11.window;
  XPutBackEvent(info.info.x11.display, &unmap);
}

uint64_t ErrorCount() { return errors; }

void ReportErrors() {
  std::lock_guard<std::mutex> lock(noteMutex);
  const bool windowWent = destroyedCount != destroyedReported;
  destroyedReported = destroyedCount;
  for (const Noted& n : held) {
    unsigned long window = n.resource;
    for (const auto& [picture, on] : windowPictures)
      if (picture == n.resource) window = on;
    if (!windowWent && std::find(destroyed.begin(), destroyed.end(), window) == destroyed.end()) Tell(n);
  }
  held.clear();
}

int ConnectionFd() { return started && connection ? ConnectionNumber(connection) : -1; }

bool EventsQueued() {
  if (!started || !connection) return false;
  XFlush(connection);
  return XEventsQueued(connection, QueuedAlready) > 0;
}

void Stop() {
  // The answers to what was sent last (SDL destroys a window without waiting
  // for one) come in now, while the windows' ends are still known.
  if (started && connection) XSync(connection, False);
  ReportErrors();
  started = false;
  connection = nullptr;
}

// Enlarger

namespace {
// The Render library, opened when a window is first enlarged by the server.
// SDL's own X libraries have it loaded already.
struct RenderLibrary {
  Bool (*queryExtension)(Display*, int*, int*) = nullptr;
  Status (*queryVersion)(Display*, int*, int*) = nullptr;
  XRenderPictFormat* (*findVisualFormat)(Display*, const Visual*) = nullptr;
  Picture (*createPicture)(Display*, Drawable, const XRenderPictFormat*, unsigned long,
                           const XRenderPictureAttributes*) = nullptr;
  void (*freePicture)(Display*, Picture) = nullptr;
  void (*setTransform)(Display*, Picture, XTransform*) = nullptr;
  void (*setFilter)(Display*, Picture, const char*, XFixed*, int) = nullptr;
  void (*composite)(Display*, int, Picture, Picture, Picture, int, int, int, int, int, int, unsigned,
                    unsigned) = nullptr;
  bool all = false;
};

const RenderLibrary& Render() {
  static const RenderLibrary lib = [] {
    RenderLibrary r;
    void* so = dlopen("libXrender.so.1", RTLD_NOW | RTLD_LOCAL);
    r.all = so != nullptr;
    Bind(so, r.queryExtension, "XRenderQueryExtension", r.all);
    Bind(so, r.queryVersion, "XRenderQueryVersion", r.all);
    Bind(so, r.findVisualFormat, "XRenderFindVisualFormat", r.all);
    Bind(so, r.createPicture, "XRenderCreatePicture", r.all);
    Bind(so, r.freePicture, "XRenderFreePicture", r.all);
    Bind(so, r.setTransform, "XRenderSetPictureTransform", r.all);
    Bind(so, r.setFilter, "XRenderSetPictureFilter", r.all);
    Bind(so, r.composite, "XRenderComposite", r.all);
    return r;
  }();
  return lib;
}

// The shared-memory extension's calls, in SDL's X libraries too.
struct ShmLibrary {
  Bool (*query)(Display*) = nullptr;
  Bool (*attach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*detach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*put)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool) = nullptr;
  bool all = false;
};

const ShmLibrary& Shm() {
  static const ShmLibrary lib = [] {
    ShmLibrary m;
    void* so = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
    m.all = so != nullptr;
    Bind(so, m.query, "XShmQueryExtension", m.all);
    Bind(so, m.attach, "XShmAttach", m.all);
    Bind(so, m.detach, "XShmDetach", m.all);
    Bind(so, m.put, "XShmPutImage", m.all);
    return m;
  }();
  return lib;
}

// Describes 32-bit XRGB rows in memory to Xlib.
bool Describe(XImage& image, char* data, int w, int h, int pitch) {
  image = XImage{};
  image.width = w;
  image.height = h;
  image.format = ZPixmap;
  image.data = data;
  image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 32;
  image.depth = 24;
  image.bytes_per_line = pitch;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000;
  image.green_mask = 0xFF00;
  image.blue_mask = 0xFF;
  return XInitImage(&image) != 0;
}

// The changed parts of a frame travel to the server through a small block
// of shared memory, packed in rows, rather than down the connection (where
// the kernel copies and accounts for every buffer of them).
constexpr int kStageW = 1024, kStageH = 96;
}  // namespace

struct Enlarger::Server {
  Display* d = nullptr;
  Pixmap pixmap = 0;
  GC gc = nullptr;
  Picture from = 0, to = 0;
  int w = 0, h = 0;
  // The shared block, when the server could attach it.
  XShmSegmentInfo shm{};
  XImage stage{};
  bool shared = false;
  // Where the next part goes in the block: along a shelf of parts, and the
  // tallest part of the shelf so far.
  int atX = 0, atY = 0, shelf = 0;
  bool staged = false;  // parts of this frame went through the block
  // The block is written again only once the server has read the last
  // frame's parts: the request after which it says so (0: read already).
  unsigned long readBy = 0;

  void AttachStage();
  bool Stage(const SDL_Surface* picture, int x0, int y0, int w, int h);
};

void Enlarger::Server::AttachStage() {
  const ShmLibrary& m = Shm();
  if (!m.all || !m.query(d)) return;
  const size_t bytes = size_t{kStageW} * kStageH * 4;
  shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shm.shmid < 0) return;
  void* at = shmat(shm.shmid, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) {
    shmctl(shm.shmid, IPC_RMID, nullptr);
    return;
  }
  shm.shmaddr = static_cast<char*>(at);
  shm.readOnly = True;
  // A server on another machine refuses the block; it is then not used.
  const uint64_t before = quietErrors;
  quiet = true;
  const bool asked = m.attach(d, &shm);
  XSync(d, False);
  quiet = false;
  // Gone from the system once both ends let go, however the program ends.
  shmctl(shm.shmid, IPC_RMID, nullptr);
  if (!asked || quietErrors != before || !Describe(stage, shm.shmaddr, kStageW, kStageH, kStageW * 4)) {
    shmdt(shm.shmaddr);
    shm = XShmSegmentInfo{};
    return;
  }
  stage.obdata = reinterpret_cast<char*>(&shm);
  shared = true;
}

bool Enlarger::Server::Stage(const SDL_Surface* picture, int x0, int y0, int pw, int ph) {
  if (!shared || pw > kStageW || ph > kStageH) return false;
  if (!staged) {
    // A new frame: the block is free once the server has read the last one.
    if (readBy != 0 && static_cast<long>(LastKnownRequestProcessed(d) - readBy) < 0) return false;
    readBy = 0;
    atX = atY = shelf = 0;
  }
  if (atX + pw > kStageW) {
    atX = 0;
    atY += shelf;
    shelf = 0;
  }
  if (atY + ph > kStageH) return false;
  for (int row = 0; row < ph; ++row)
    std::memcpy(shm.shmaddr + (static_cast<size_t>(atY + row) * kStageW + atX) * 4,
                static_cast<const char*>(picture->pixels) + static_cast<ptrdiff_t>(y0 + row) * picture->pitch + x0 * 4,
                static_cast<size_t>(pw) * 4);
  Shm().put(d, pixmap, gc, &stage, atX, atY, x0, y0, static_cast<unsigned>(pw), static_cast<unsigned>(ph), False);
  atX += pw;
  shelf = std::max(shelf, ph);
  staged = true;
  return true;
}

std::unique_ptr<Enlarger> Enlarger::Open(SDL_Window* window, int w, int h, int k) {
  const char* where = std::getenv("QUARROW_ENLARGE");
  if (where && std::strcmp(where, "here") == 0) return nullptr;
  SDL_SysWMinfo info;
  if (k < 2 || w <= 0 || h <= 0 || !Info(window, info)) return nullptr;
  const RenderLibrary& r = Render();
  if (!r.all) return nullptr;
  Display* d = info.info.x11.display;
  const Window xw = info.info.x11.window;
  int events = 0, errorBase = 0, major = 0, minor = 0;
  // Scaling by a transform came with version 0.6.
  if (!r.queryExtension(d, &events, &errorBase) || !r.queryVersion(d, &major, &minor) ||
      (major == 0 && minor < 6))
    return nullptr;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, xw, &a) || a.depth != 24 || !a.visual || a.visual->red_mask != 0xFF0000 ||
      a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
    return nullptr;
  XRenderPictFormat* format = r.findVisualFormat(d, a.visual);
  if (!format) return nullptr;
  badPicture = errorBase + 1;  // BadPicture, the extension's first error
  auto e = std::unique_ptr<Enlarger>(new Enlarger);
  e->k_ = k;
  e->s_ = std::make_unique<Server>();
  Server& s = *e->s_;
  s.d = d;
  s.w = w;
  s.h = h;
  s.pixmap = XCreatePixmap(d, xw, static_cast<unsigned>(w), static_cast<unsigned>(h), 24);
  s.gc = XCreateGC(d, s.pixmap, 0, nullptr);
  s.from = r.createPicture(d, s.pixmap, format, 0, nullptr);
  s.to = r.createPicture(d, xw, format, 0, nullptr);
  {
    std::lock_guard<std::mutex> lock(noteMutex);
    windowPictures.emplace_back(s.to, xw);
    if (windowPictures.size() > kMostDestroyed) windowPictures.pop_front();
  }
  // Each pixel of the window looks up the one k times nearer the corner.
  XTransform t{};
  t.matrix[0][0] = t.matrix[1][1] = XDoubleToFixed(1.0 / k);
  t.matrix[2][2] = XDoubleToFixed(1.0);
  r.setTransform(d, s.from, &t);
  r.setFilter(d, s.from, "nearest", nullptr, 0);
  s.AttachStage();
  return e;
}

Enlarger::~Enlarger() {
  if (!s_ || !started || s_->d != connection) return;  // the connection went first
  const RenderLibrary& r = Render();
  if (s_->to) r.freePicture(s_->d, s_->to);
  r.freePicture(s_->d, s_->from);
  XFreeGC(s_->d, s_->gc);
  XFreePixmap(s_->d, s_->pixmap);
  if (s_->shared) {
    Shm().detach(s_->d, &s_->shm);
    // Detached before the memory goes, for the server may still read it.
    XSync(s_->d, False);
    shmdt(s_->shm.shmaddr);
  }
}

void Enlarger::WindowGone() {
  if (s_) s_->to = 0;
}

void Enlarger::Show(const SDL_Surface* picture, const Rect& part, int x, int y) {
  if (!s_ || !s_->to || !picture || !picture->pixels || picture->format->BytesPerPixel != 4) return;
  const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
  const int x1 = std::min({part.x + part.w, picture->w, s_->w}), y1 = std::min({part.y + part.h, picture->h, s_->h});
  if (x0 >= x1 || y0 >= y1) return;
  const auto uw = static_cast<unsigned>(x1 - x0), uh = static_cast<unsigned>(y1 - y0);
  if (!s_->Stage(picture, x0, y0, x1 - x0, y1 - y0)) {
    // Down the connection: the picture's own rows, described as they lie.
    XImage image;
    if (!Describe(image, static_cast<char*>(picture->pixels), picture->w, picture->h, picture->pitch)) return;
    XPutImage(s_->d, s_->pixmap, s_->gc, &image, x0, y0, x0, y0, uw, uh);
  }
  const int k = k_;
  Render().composite(s_->d, PictOpSrc, s_->from, 0, s_->to, x0 * k, y0 * k, 0, 0, x + (x0 - part.x) * k,
                     y + (y0 - part.y) * k, uw * static_cast<unsigned>(k), uh * static_cast<unsigned>(k));
}

void Enlarger::Flush() {
  if (!s_ || !started || s_->d != connection) return;
  Server& s = *s_;
  if (s.staged) {
    // One more pixel through the block, with word back when it is read:
    // every part before it has been read by then. Where it lands in the
    // pixmap is of no matter, each part having been shown already.
    s.readBy = NextRequest(s.d);
    Shm().put(s.d, s.pixmap, s.gc, &s.stage, 0, 0, 0, 0, 1, 1, True);
    s.staged = false;
  }
  XFlush(s.d);
}

}  // namespace plat::x11
