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
