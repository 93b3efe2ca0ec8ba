// The browser build's ties to its page (web/pre.js): writing the player's
// folder through to the browser's storage after a save.
#include "platform/system/Web.h"

#include <filesystem>
#include <string>
#include <vector>

#include "files/FileIo.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's answer comes later, from a callback: the game waits for it as it
// waits in its message loop, with the browser running meanwhile.
EM_ASYNC_JS(int, quarrow_persist, (), {
  if (!Module['quarrowPersist']) return 1;
  return (await Module['quarrowPersist']()) ? 1 : 0;
});

// The queue web/page.js fills: the length of its oldest path in bytes (0 when
// empty); with a buffer large enough, the path is copied and taken off.
EM_JS(int, quarrow_take_opened, (char* buffer, int size), {
  var queue = Module['quarrowOpened'];
  if (!queue || !queue.length) return 0;
  var length = lengthBytesUTF8(queue[0]);
  if (buffer && size > length) stringToUTF8(queue.shift(), buffer, size);
  return length;
});

// The wake-up comes from a timer of its own, a moment after the event: SDL's
// handlers, which put it in SDL's queue, have run by then.
EM_ASYNC_JS(int, quarrow_sleep_until_input, (int ms), {
  return await new Promise(function (resolve) {
    var kinds = ['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'wheel', 'touchstart', 'touchend',
                 'touchmove', 'resize', 'focus', 'blur', 'visibilitychange', 'fullscreenchange', 'gamepadconnected',
                 'gamepaddisconnected'];
    var timer = 0;
    function end(woken) {
      clearTimeout(timer);
      for (var i = 0; i < kinds.length; i++) window.removeEventListener(kinds[i], wake, true);
      resolve(woken);
    }
    function wake() {
      clearTimeout(timer);
      timer = setTimeout(function () { end(1); }, 0);
    }
    for (var i = 0; i < kinds.length; i++) window.addEventListener(kinds[i], wake, true);
    timer = setTimeout(function () { end(0); }, ms);
  });
});

EM_JS(void, quarrow_offer_replay, (const char* path), {
  if (Module['quarrowReplayOffered']) Module['quarrowReplayOffered'](UTF8ToString(path));
});
#endif

namespace plat::web {

bool Persist() {
#ifdef __EMSCRIPTEN__
  return quarrow_persist() != 0;
#else
  return true;
#endif
}

void KeepSaves() {
#ifdef __EMSCRIPTEN__
  files::afterReplaceHook = [](const std::string&, std::string* error) {
    if (Persist()) return true;
    *error = "this browser did not keep it (its storage for this page is full or turned off)";
    return false;
  };
#endif
}

std::string TakeOpened() {
#ifdef __EMSCRIPTEN__
  const int length = quarrow_take_opened(nullptr, 0);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  quarrow_take_opened(buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data());
#else
  return {};
#endif
}

void DoneWithOpened([[maybe_unused]] const std::string& path) {
#ifdef __EMSCRIPTEN__
  // /opened/N/...: the page's folder N for that file.
  const std::string root = "/opened/";
  if (path.rfind(root, 0) != 0) return;
  const size_t end = path.find('/', root.size());
  if (end == root.size()) return;
  std::error_code ec;
  std::filesystem::remove_all(path.substr(0, end), ec);
#endif
}

bool SleepUntilInput([[maybe_unused]] int ms) {
#ifdef __EMSCRIPTEN__
  return quarrow_sleep_until_input(ms) != 0;
#else
  return false;
#endif
}

void OfferReplay([[maybe_unused]] const std::string& path) {
#ifdef __EMSCRIPTEN__
  quarrow_offer_replay(path.c_str());
#endif
}

}  // namespace plat::web
