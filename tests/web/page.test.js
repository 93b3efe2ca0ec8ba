// The page in a real browser: it loads, the game draws, the canvas fits the
// window by whole numbers, and the player's folder survives a reload.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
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

test('the page loads the game and the canvas gets drawn', async () => {
  const page = await h.open(browser, server.url);
  try {
    await h.waitForGame(page);
    const shot = await h.waitForPicture(page);
    assert.ok(shot.width >= 320 && shot.height >= 200, `a canvas of ${shot.width}x${shot.height}`);
    assert.ok(h.litPixels(shot) > shot.width * shot.height / 10, 'most of the picture is dark');
    assert.ok(!page.log.some((l) => /abort|page error/i.test(l)), page.log.join('\n'));
  } finally {
    await page.close();
  }
});

test('the canvas is enlarged by a whole number and centred', async () => {
  const page = await h.open(browser, server.url);
  try {
    await h.waitForGame(page);
    await h.waitForPicture(page);
    for (const [w, ht] of [[1280, 860], [700, 500], [2000, 1400]]) {
      await page.setViewport({ width: w, height: ht });
      // Until the page has answered the new size (or a while has passed).
      await page.waitForFunction((vw) => {
        const c = document.getElementById('canvas');
        const room = window.innerHeight - document.getElementById('bar').offsetHeight;
        return window.innerWidth === vw &&
               Number(c.dataset.scale) === Math.max(1, Math.floor(Math.min(vw / c.width, room / c.height)));
      }, { polling: 100, timeout: 5000 }, w).catch(() => {});
      const box = await page.waitForFunction((vw) => {
        const c = document.getElementById('canvas');
        if (window.innerWidth !== vw) return null;
        const r = c.getBoundingClientRect();
        return { cw: c.width, ch: c.height, x: r.left, y: r.top, w: r.width, h: r.height,
                 vw: window.innerWidth, vh: window.innerHeight,
                 bar: document.getElementById('bar').offsetHeight,
                 scale: Number(c.dataset.scale) };
      }, { polling: 100 }, w).then((handle) => handle.jsonValue());
      const want = Math.max(1, Math.floor(Math.min(box.vw / box.cw, (box.vh - box.bar) / box.ch)));
      assert.equal(box.scale, want, JSON.stringify(box));
      assert.equal(box.w, box.cw * want);
      assert.equal(box.h, box.ch * want);
      if (box.w <= box.vw) assert.ok(Math.abs(box.x - (box.vw - box.w) / 2) <= 1, `not centred: ${JSON.stringify(box)}`);
    }
  } finally {
    await page.close();
  }
});

test('a file of the player\'s folder survives a reload', async () => {
  const page = await h.open(browser, server.url);
  try {
    await h.waitForGame(page);
    const stamp = `kept ${Date.now()}\n`;
    // Written as the game writes its files, then through to IndexedDB as the
    // game asks after a save.
    const kept = await page.evaluate(async (text) => {
      Module.FS.writeFile(Module.quarrowPlayerFolder + '/web-test.txt', text);
      return Module.quarrowPersist();
    }, stamp);
    assert.equal(kept, true);
    await page.reload({ waitUntil: 'load' });
    await h.waitForGame(page);
    const back = await page.evaluate(() => {
      const bytes = Module.quarrowReadPlayerFile('web-test.txt');
      return bytes && new TextDecoder().decode(bytes);
    });
    assert.equal(back, stamp);
  } finally {
    await page.close();
  }
});

test('sound starts with the first key, and the note asking for one goes', async () => {
  const page = await h.open(browser, server.url);
  try {
    await h.waitForGame(page);
    await h.waitForPicture(page);
    // The game opens its sound device at start; the browser holds it until
    // the player has touched the page.
    const before = await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                    Module.SDL2.audioContext.state, { polling: 100 });
    if ((await before.jsonValue()) !== 'running') {
      assert.equal(await page.$eval('#sound', (e) => e.classList.contains('hidden')), false);
    }
    await page.keyboard.press('Shift');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { polling: 100, timeout: 10000 });
    await page.waitForFunction(() => document.getElementById('sound').classList.contains('hidden'),
                               { polling: 100, timeout: 5000 });
  } finally {
    await page.close();
  }
});

test('the fullscreen button shows the game alone on the screen, still enlarged by a whole number', async () => {
  const page = await h.open(browser, server.url);
  try {
    await h.waitForGame(page);
    await h.waitForPicture(page);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('stage'),
                               { polling: 100, timeout: 10000 });
    const box = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { scale: Number(c.dataset.scale), w: c.getBoundingClientRect().width, cw: c.width };
    });
    assert.ok(box.scale >= 1);
    assert.equal(box.w, box.cw * box.scale);
    await page.click('#fullscreen');
    await page.waitForFunction(() => !document.fullscreenElement, { polling: 100, timeout: 10000 });
  } finally {
    await page.close();
  }
});
