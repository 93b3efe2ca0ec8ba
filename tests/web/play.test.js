// Playing in a real browser: Enter on the menu starts a game, the arrows walk
// Tamrek, and a game played to its end with initials typed puts the score in
// the table, which a reload keeps; its replay checks with the desktop's
// `quarrow --check-replay`; a replay or a pack given to the page (its
// "Open..." button, a drop) is opened as the desktop opens one.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

let server;
let browser;

test.before(async () => {
  server = await h.serve();
  browser = await h.launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// How many pixels of a part of the canvas differ between two pictures.
function changed(a, b, x0 = 0, y0 = 0, w = a.width, hgt = a.height) {
  let n = 0;
  for (let y = y0; y < y0 + hgt; y++) {
    for (let x = x0; x < x0 + w; x++) {
      const i = 4 * (y * a.width + x);
      if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) n++;
    }
  }
  return n;
}

// Waits for the canvas to settle on a new picture: at least `min` pixels
// changed from `before`.
async function waitForChange(page, before, min, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const now = await h.canvasPixels(page);
    if (now.width === before.width && now.height === before.height && changed(before, now) >= min) return now;
    if (now.width !== before.width || now.height !== before.height) return now;
    if (Date.now() > end) throw new Error(`the picture did not change (${changed(before, now)} pixels)`);
    await sleep(200);
  }
}

// The play field of the quick cave below, less its one gem's cell (the gem
// twinkles): what changes there, changes because Tamrek moved.
function fieldChanged(a, b) {
  return changed(a, b, 0, 0, 576, 576) - changed(a, b, 64, 64, 32, 32);
}

// Waits until the play field holds still for a second (fewer than 50 pixels
// changed), and gives that picture.
async function waitForStill(page, timeout = 40000) {
  const end = Date.now() + timeout;
  let before = await h.canvasPixels(page);
  for (;;) {
    await sleep(1000);
    const now = await h.canvasPixels(page);
    const n = fieldChanged(before, now);
    if (n < 50) return now;
    if (Date.now() > end) throw new Error(`the play field kept moving by itself (${n} pixels in a second)`);
    before = now;
  }
}

// The desktop's program, built beside the pictures the browser's game got.
const desktop = process.env.QUARROW_DESKTOP || path.resolve(__dirname, '../../build/bin/quarrow');

// Waits for a file of the player's folder that `wanted(path, text)` accepts;
// its path, text and bytes.
async function waitForFile(page, wanted, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const files = await page.evaluate(() => {
      const found = [];
      const walk = (dir) => {
        for (const name of Module.FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const p = dir + '/' + name;
          try {  // a save in progress renames its file away
            if (Module.FS.isDir(Module.FS.stat(p).mode)) walk(p);
            else found.push({ path: p, bytes: Array.from(Module.FS.readFile(p)) });
          } catch (e) {
            continue;
          }
        }
      };
      walk(Module.quarrowPlayerFolder);
      return found;
    });
    for (const f of files) {
      if (f.path.endsWith('.tmp')) continue;  // a save on its way
      f.text = Buffer.from(f.bytes).toString();
      if (wanted(f.path, f.text)) return f;
    }
    if (Date.now() > end) throw new Error('no such file in ' + files.map((f) => f.path).join(' '));
    await sleep(250);
  }
}

// A page on the main menu: the start-up picture gives way to it by itself.
async function waitForMenu(page) {
  const splash = await h.waitForPicture(page);
  // (Unless the menu was up already.)
  await waitForChange(page, splash, splash.width * splash.height / 30, 8000).catch(() => {});
  await sleep(500);
}

// Waits until the game says (on the console, as asked by ?trace=screens) that
// the screen `name` is shown (after the line `since` of its log) and no
// "Loading..." is left over it.
async function waitForScreen(page, name, since = 0, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const shown = page.log.slice(since).some((l) => l.startsWith(`shown ${name} `));
    const loading = page.log.filter((l) => l.startsWith('shown Loading ')).length -
                    page.log.filter((l) => /^(closed|hidden) Loading$/.test(l)).length;
    if (shown && loading <= 0) return;
    if (Date.now() > end) throw new Error(`the screen ${name} was not shown:\n${page.log.join('\n')}`);
    await sleep(200);
  }
}

async function startedPage() {
  const page = await h.open(browser, server.url + '?trace=screens');
  await h.waitForGame(page);
  await waitForMenu(page);
  return page;
}

// A cave of one gem inside a ring of walls, without trolls or rogues, whose
// clock starts at `time`: at 0 every life is lost at once, and the game ends.
function quickCave(name, time = 0) {
  const rows = (cell) => {
    let s = '';
    for (let r = 1; r <= 18; r++) {
      const row = [];
      for (let c = 1; c <= 18; c++) row.push(cell(r, c));
      s += row.join(',') + '\r\n';
    }
    return s;
  };
  return `${name}\r\n1\r\nhall.mid\r\n1\r\n${time}\r\n${time}\r\n0\r\n0\r\n0\r\nWalls\r\n` +
         rows((r, c) => (r === 1 || r === 18 || c === 1 || c === 18 ? 1 : 0)) +
         'Gems\r\n' + rows((r, c) => (r === 3 && c === 3 ? 1 : 0)) +
         'Ale\r\n' + rows(() => 0);
}

// A page whose player has a pack "quick" of that cave in the caves folder,
// as the desktop's player would, with the game started again on it.
async function pageWithPack(time) {
  const page = await startedPage();
  await page.evaluate(async (cave) => {
    const dir = Module.quarrowPlayerFolder + '/caves/quick';
    Module.FS.mkdirTree(dir);
    Module.FS.writeFile(dir + '/pack.txt', 'Quick\nThe tests\n');
    Module.FS.writeFile(dir + '/m1.lvl', cave);
    return Module.quarrowPersist();
  }, quickCave('Quick Hall', time));
  await page.reload({ waitUntil: 'load' });
  await h.waitForGame(page);
  await waitForMenu(page);
  return page;
}

// C: the Caves screen; the pack's row is below the game's own caves.
async function playPack(page) {
  const mark = page.log.length;
  await page.keyboard.press('KeyC');
  await waitForScreen(page, 'Caves', mark);
  await sleep(300);
  await page.keyboard.press('ArrowDown');
  await sleep(500);
  await page.keyboard.press('Enter');
}

test('Enter on the menu starts a game', async () => {
  const page = await startedPage();
  try {
    const menu = await h.canvasPixels(page);
    await page.keyboard.press('Enter');
    // The game's screen is a new picture: the play field and its panel.
    const game = await waitForChange(page, menu, menu.width * menu.height / 4);
    assert.ok(game.width >= 576 && game.height >= 576, `a game screen of ${game.width}x${game.height}`);
    assert.ok(!page.log.some((l) => /abort|page error/i.test(l)), page.log.join('\n'));
  } finally {
    await page.close();
  }
});

test('the arrows walk Tamrek', async () => {
  const page = await pageWithPack(300);
  try {
    await playPack(page);
    await waitForScreen(page, 'Game');
    // Nothing but the gem moves in this cave while nobody presses a key: once
    // the game is up (how long "Loading..." takes depends on the machine's
    // load), its play field holds still from one second to the next.
    const still = await waitForStill(page);
    await page.keyboard.down('ArrowRight');
    await sleep(1200);
    await page.keyboard.up('ArrowRight');
    await page.keyboard.down('ArrowDown');
    await sleep(800);
    await page.keyboard.up('ArrowDown');
    await sleep(300);
    const walked = await h.canvasPixels(page);
    assert.ok(fieldChanged(still, walked) > 300, 'Tamrek did not walk');
  } finally {
    await page.close();
  }
});

test('a game played to its end keeps its score through a reload, and its replay checks on the desktop', async () => {
  assert.ok(fs.existsSync(desktop), `the desktop's program ${desktop} is needed to check the replay`);
  const page = await pageWithPack(0);
  try {
    const mark = page.log.length;
    await playPack(page);
    // Three lives go at once. The game's replay is kept as it ends, and the
    // initials are asked for.
    const replay = await waitForFile(page, (p) => p.endsWith('.replay'));
    await waitForScreen(page, 'Initials', mark);
    await sleep(500);
    await page.keyboard.type('ABC', { delay: 100 });
    await page.keyboard.press('Enter');
    const table = await waitForFile(page, (p, text) => !p.endsWith('.replay') && /ABC/.test(text));
    // The table follows, its new row chosen: the page's button offers that
    // row's replay.
    await waitForScreen(page, 'HighScores', mark);
    await sleep(500);
    const offered = await page.$eval('#replay', (b) => [b.textContent, b.dataset.path]);
    assert.deepEqual(offered, ['This replay', replay.path]);

    await page.reload({ waitUntil: 'load' });
    await h.waitForGame(page);
    const kept = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), table.path);
    assert.equal(Buffer.from(kept).toString(), table.text, 'the table changed in the reload');

    // The replay, downloaded with the page's button, checks with the desktop's program.
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'quarrow-home-'));
    try {
      const downloads = path.join(home, 'Downloads');
      fs.mkdirSync(downloads);
      const said = [];
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
      cdp.on('Browser.downloadWillBegin', (e) => said.push('begin ' + e.suggestedFilename));
      cdp.on('Browser.downloadProgress', (e) => said.push(e.state));
      page.on('dialog', (d) => { said.push(d.message()); d.dismiss(); });
      await page.click('#replay');
      let file = '';
      for (let i = 0; i < 100 && !file; i++) {
        await sleep(100);
        const done = fs.readdirSync(downloads).filter((f) => f.endsWith('.replay'));
        if (done.length) file = path.join(downloads, done[0]);
      }
      assert.ok(file, 'nothing was downloaded ' + said.join(' '));
      assert.equal(path.basename(file), path.basename(replay.path));
      assert.deepEqual([...fs.readFileSync(file)], replay.bytes);
      const pack = path.join(home, '.local/share/quarrow/caves/quick');
      fs.mkdirSync(pack, { recursive: true });
      fs.writeFileSync(path.join(pack, 'pack.txt'), 'Quick\nThe tests\n');
      fs.writeFileSync(path.join(pack, 'm1.lvl'), quickCave('Quick Hall'));
      const env = { ...process.env, HOME: home };
      delete env.XDG_DATA_HOME;
      const out = execFileSync(desktop, ['--check-replay', file], { env, encoding: 'utf8' });
      // Exit status 0: the game replays to the end it was recorded at.
      assert.match(out, /^score=0 level=1 lives=0 /, out);
    } finally {
      fs.rmSync(home, { recursive: true, force: true });
    }
  } finally {
    await page.close();
  }
});

// A file given to the page with its "Open..." button.
async function openWithButton(page, files) {
  const input = await page.$('#openFile');
  await input.uploadFile(...files);
}

test('a desktop replay chosen with Open... plays in the game window', async () => {
  const page = await startedPage();
  try {
    const mark = page.log.length;
    await openWithButton(page, [path.resolve(__dirname, '../replays/bot-normal-1.replay')]);
    await waitForScreen(page, 'Game', mark);
    // The recorded keys walk Tamrek and the trolls roam: the field changes.
    await sleep(1500);
    const a = await h.canvasPixels(page);
    await sleep(1500);
    const b = await h.canvasPixels(page);
    assert.ok(changed(a, b, 0, 0, 576, 576) > 300, 'the replay did not play');
    assert.ok(!page.log.some((l) => /abort|page error/i.test(l)), page.log.join('\n'));
  } finally {
    await page.close();
  }
});

test('a pack\'s files chosen with Open... are added to the caves', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarrow-web-pack-'));
  const page = await startedPage();
  try {
    fs.writeFileSync(path.join(dir, 'pack.txt'), 'Dropped Hall\nThe tests\n');
    fs.writeFileSync(path.join(dir, 'm1.lvl'), quickCave('Dropped Hall', 300));
    const mark = page.log.length;
    await openWithButton(page, [path.join(dir, 'pack.txt'), path.join(dir, 'm1.lvl')]);
    // "Add the cave pack ... to your caves?": "Add" has the focus.
    await waitForScreen(page, 'AddPack', mark);
    await sleep(300);
    await page.keyboard.press('Enter');
    // (The browser's storage is the same for every test of this file: other
    // packs may be there.)
    const cave = await waitForFile(page, (p, text) => /\/caves\/[^/]+\/m1\.lvl$/.test(p) && text.startsWith('Dropped Hall\r\n'));
    assert.ok(!cave.path.startsWith('/opened'), cave.path);
    // The Caves screen opens on it.
    await waitForScreen(page, 'Caves', mark);
    // What the page put in for it is gone once it was added.
    const left = await page.evaluate(() => Module.FS.readdir('/opened').filter((n) => n !== '.' && n !== '..'));
    assert.deepEqual(left, []);
  } finally {
    await page.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('a replay file dropped on the page plays in the game window', async () => {
  const page = await startedPage();
  try {
    const bytes = [...fs.readFileSync(path.resolve(__dirname, '../replays/idle-normal-1.replay'))];
    const mark = page.log.length;
    await page.evaluate((b) => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(b)], 'idle-normal-1.replay'));
      document.getElementById('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    }, bytes);
    await waitForScreen(page, 'Game', mark);
  } finally {
    await page.close();
  }
});
