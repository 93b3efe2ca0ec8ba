// The browser build's ties to its page: the player's folder lives in the
// browser's own storage (IndexedDB), read back in before the game starts
// (web/pre.js) and written through after each save.
#pragma once
#include <string>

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

// The oldest file the player gave the page (dropped on it, or chosen with its
// file button) and the page put into the game's files under /opened: its
// path, taken from the page's queue; empty when none waits (and always
// outside a browser).
std::string TakeOpened();
// Removes what the page put in for a given file, once the game is done with
// it (the folder under /opened that holds it).
void DoneWithOpened(const std::string& path);

// The replay file the page's download button offers from now on; empty: the
// newest replay, as when no table is shown. Nothing outside a browser.
void OfferReplay(const std::string& path);

// Hands the page back to the browser for ms milliseconds, or less when a key,
// a click, a touch or a change of the page's size or focus comes first (once
// the browser has given it to SDL). True when woken so. Outside a browser
// nothing waits: false.
bool SleepUntilInput(int ms);

}  // namespace plat::web
