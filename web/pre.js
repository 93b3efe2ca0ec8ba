// Run inside the game's own script before main(): the player's folder lives
// in the browser's IndexedDB. It is read back in before the game starts, and
// written through after each save (Module.quarrowPersist, which
// platform/Web.cpp waits for).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The game keeps the player's files in $HOME/.local/share/quarrow.
  var home = '/home/web_user';
  ENV['HOME'] = home;
  // page.html?trace=screens: the game says on the console which screen it
  // shows where, as QUARROW_TRACE does on the desktop.
  var trace = new URLSearchParams(location.search).get('trace');
  if (trace && /^[a-z,]+$/.test(trace)) ENV['QUARROW_TRACE'] = trace;
  var folder = home + '/.local/share/quarrow';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  Module['quarrowPlayerFolder'] = folder;
  addRunDependency('quarrow-player-files');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Quarrow: the files kept in this browser cannot be read: ' + err);
    removeRunDependency('quarrow-player-files');
  });
});

// Whether the last write-through was kept: a browser may refuse (no room,
// storage turned off).
Module['quarrowPersist'] = function () {
  return new Promise(function (resolve) {
    FS.syncfs(false, function (err) {
      if (err) console.warn('Quarrow: this browser did not keep the files: ' + err);
      resolve(!err);
    });
  });
};

// For the page and its tests: a file of the player's folder, or null.
Module['quarrowReadPlayerFile'] = function (name) {
  try {
    return FS.readFile(Module['quarrowPlayerFolder'] + '/' + name);
  } catch (e) {
    return null;
  }
};
