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
    const found = window.Module && Module.FS && Module.quarrowPlayerFolder ? newestReplay() : null;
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

  function fail(text) {
    loading.classList.remove('hidden');
    document.getElementById('progress').classList.add('hidden');
    message.textContent = text;
  }

  window.Module = {
    canvas: canvas,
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
