// The browser build's ties to its page: the player's folder lives in the
// browser's own storage (IndexedDB), read back in before the game starts
// (web/pre.js) and written through after each save.
#pragma once

namespace plat::web {

// Writes the player's folder through to the browser's storage and waits until
// the browser has answered: false when it refused (no room left, storage
// turned off for the page), so that the player can be told the save is lost
// when the page goes. Outside a browser every file is already on disk: true.
bool Persist();

// Makes every save of a file (files::ReplaceFile) write the player's folder
// through, and fail with a reason the player is shown when the browser
// refuses. Nothing outside a browser.
void KeepSaves();

}  // namespace plat::web
