// The browser build's ties to its page (web/pre.js): writing the player's
// folder through to the browser's storage after a save.
#include "platform/system/Web.h"

#include <string>

#include "files/FileIo.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's answer comes later, from a callback: the game waits for it as it
// waits in its message loop, with the browser running meanwhile.
EM_ASYNC_JS(int, quarrow_persist, (), {
  if (!Module['quarrowPersist']) return 1;
  return (await Module['quarrowPersist']()) ? 1 : 0;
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

}  // namespace plat::web
