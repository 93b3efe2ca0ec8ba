// The page around the game: the canvas enlarged by whole numbers to fit the
// window, the bar while the data loads, sound from the first key or click,
// the fullscreen button. The player's files are kept by pre.js, inside the
// game's own script.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const bar = document.getElementById('bar');
  const loading = document.getElementById('loading');
  const message = document.getElementById('message');
  const progress = document.querySelector('#progress div');
  const soundNote = document.getElementById('sound');

  // The largest whole enlargement that fits beside the bar, at least 1: every
  // pixel of the game becomes a square of the same size.
  function fit() {
    const w = canvas.width, h = canvas.height;
    if (w <= 1 || h <= 1) return;
    const room = window.innerHeight - bar.offsetHeight;
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / w, room / h)));
    canvas.style.width = w * scale + 'px';
    canvas.style.height = h * scale + 'px';
    canvas.dataset.scale = String(scale);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // The game sets the canvas's size when it opens or changes its window.
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });

  function audioContext() {
    const sdl = window.Module && Module.SDL2;
    return sdl && sdl.audioContext;
  }
  function showSound() {
    const ctx = audioContext();
    soundNote.classList.toggle('hidden', !ctx || ctx.state === 'running');
  }
  // Browsers start no sound before the player has touched the page.
  function gesture() {
    const ctx = audioContext();
    if (ctx && ctx.state !== 'running') ctx.resume().then(showSound, showSound);
    canvas.focus({ preventScroll: true });
    showSound();
  }
  for (const type of ['keydown', 'mousedown', 'touchend', 'pointerdown'])
    window.addEventListener(type, gesture, { capture: true });
  setInterval(showSound, 1000);

  document.getElementById('fullscreen').addEventListener('click', (e) => {
    e.currentTarget.blur();
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  });

  // The newest replay the game kept, as a file of the player's own: the
  // desktop's game watches it (quarrow FILE) and checks it (--check-replay).
  function newestReplay() {
    const FS = Module.FS;
    let best = null;
    const walk = (dir) => {
      let names = [];
      try { names = FS.readdir(dir); } catch (e) { return; }
      for (const name of names) {
        if (name === '.' || name === '..') continue;
        const p = dir + '/' + name;
        const st = FS.stat(p);
        if (FS.isDir(st.mode)) walk(p);
        else if (name.endsWith('.replay') && (!best || st.mtime > best.mtime)) best = { path: p, name, mtime: st.mtime };
      }
    };
    walk(Module.quarrowPlayerFolder);
    return best;
  }
  document.getElementById('replay').addEventListener('click', (e) => {
    e.currentTarget.blur();
    const ready = window.Module && Module.FS && Module.quarrowPlayerFolder;
    const chosen = e.currentTarget.dataset.path;
    const found = !ready ? null : chosen ? { path: chosen, name: chosen.split('/').pop() } : newestReplay();
    if (!found) {
      alert('No replay yet: the replay of a game is kept when it ends.');
      return;
    }
    const url = URL.createObjectURL(new Blob([Module.FS.readFile(found.path)], { type: 'text/plain' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = found.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  });

  // A replay or a cave pack the player gives the page, dropped on it or chosen
  // with "Open...": its files go into the game's files under /opened/N (a
  // pack's into a folder named for it) and its path into a queue the game
  // takes from when its menu is up, to open it as the desktop's program opens
  // a file (quarrow FILE): a replay is watched, a pack is offered to add.
  const kMaxGiven = 64 * 1024 * 1024;
  let given = 0;
  // A name the game's files can hold: no folders, nothing hidden.
  function plainName(name) {
    const plain = String(name).replace(/[^A-Za-z0-9._ -]/g, '_').replace(/^[.\s]+/, '').slice(0, 100);
    return plain || 'file';
  }
  function give(files, folderName) {
    if (!window.Module || !Module.calledRun || !Module.FS) {
      alert('Quarrow is still loading: give the file again when the menu shows.');
      return;
    }
    if (!files.length) return;
    if (files.reduce((n, f) => n + f.bytes.length, 0) > kMaxGiven) {
      alert('That is too large to be a replay or a cave pack.');
      return;
    }
    const FS = Module.FS;
    const dir = '/opened/' + (++given);
    const pack = folderName !== undefined || files.length > 1 || files[0].name === 'pack.txt';
    if (!pack) {
      FS.mkdirTree(dir);
      const file = dir + '/' + plainName(files[0].name);
      FS.writeFile(file, files[0].bytes);
      Module.quarrowOpened.push(file);
    } else {
      // Files chosen together: the pack is named by its pack.txt's first line.
      const list = files.find((f) => f.name === 'pack.txt');
      const named = list ? new TextDecoder().decode(list.bytes.subarray(0, 200)).split(/\r?\n/)[0].trim() : '';
      const folder = dir + '/' + plainName(folderName || named || 'pack');
      FS.mkdirTree(folder);
      for (const f of files) FS.writeFile(folder + '/' + plainName(f.name), f.bytes);
      Module.quarrowOpened.push(folder);
    }
    canvas.focus({ preventScroll: true });
  }
  const readFile = (file) => file.arrayBuffer().then((b) => ({ name: file.name, bytes: new Uint8Array(b) }));
  const chooser = document.getElementById('openFile');
  document.getElementById('open').addEventListener('click', (e) => {
    e.currentTarget.blur();
    chooser.click();
  });
  chooser.addEventListener('change', async () => {
    const files = await Promise.all(Array.from(chooser.files).map(readFile));
    chooser.value = '';
    give(files);
  });
  // A dropped folder is a pack of that name: its own files, not its folders.
  function entryFile(entry) {
    return new Promise((resolve, reject) => entry.file((f) => readFile(f).then(resolve, reject), reject));
  }
  async function folderFiles(entry) {
    const reader = entry.createReader();
    const entries = [];
    for (;;) {
      const some = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (!some.length) break;
      entries.push(...some);
    }
    return Promise.all(entries.filter((x) => x.isFile).map(entryFile));
  }
  window.addEventListener('dragover', (e) => {
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', async (e) => {
    e.preventDefault();
    const items = Array.from(e.dataTransfer.items || []).map((i) => i.webkitGetAsEntry && i.webkitGetAsEntry());
    const folder = items.find((x) => x && x.isDirectory);
    try {
      if (folder) give(await folderFiles(folder), folder.name);
      else give(await Promise.all(Array.from(e.dataTransfer.files).map(readFile)));
    } catch (err) {
      alert('That cannot be read: ' + err);
    }
  });

  // The download button: the replay of the table's chosen row while the
  // high-score table is up (the game says which), else the newest.
  const replayButton = document.getElementById('replay');
  function offeredReplay(path) {
    replayButton.dataset.path = path || '';
    replayButton.textContent = path ? 'This replay' : 'Last replay';
  }

  function fail(text) {
    loading.classList.remove('hidden');
    document.getElementById('progress').classList.add('hidden');
    message.textContent = text;
  }

  window.Module = {
    canvas: canvas,
    quarrowOpened: [],
    quarrowReplayOffered: offeredReplay,
    // Without a server (the page opened as a file) nothing can be fetched.
    locateFile: (path) => path,
    setStatus(text) {
      // "Downloading data... (loaded/total)" from the data's loader.
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (text) message.textContent = text.replace(/\s*\(.*\)$/, '') || 'Loading Quarrow...';
    },
    monitorRunDependencies(left) {
      if (left === 0) progress.style.width = '100%';
    },
    onRuntimeInitialized() {
      loading.classList.add('hidden');
      fit();
      canvas.focus({ preventScroll: true });
    },
    onExit(status) {
      fail(status === 0 ? 'Quarrow has ended. Reload the page to play again.'
                        : 'Quarrow has stopped (' + status + '). Reload the page to play again.');
    },
    onAbort(what) {
      fail('Quarrow has stopped: ' + what + '. Reload the page to play again.');
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  window.addEventListener('error', (e) => {
    if (/quarrow\.js/.test(e.filename || '')) fail('Quarrow cannot start: ' + e.message);
  });
  fit();
})();
