// What the browser tests share: a static server of their own over the built
// page, Debian's chromium started headless in a fresh profile through
// puppeteer-core, and a few ways to look at the game's canvas.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

// The built page: QUARROW_WEB_ROOT, else build-web/bin of the repository.
const root = process.env.QUARROW_WEB_ROOT || path.resolve(__dirname, '../../build-web/bin');
const chromium = process.env.QUARROW_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.replay': 'text/plain; charset=utf-8',
};

// Any static server will do for the page; this one serves `dir` on a free
// port of 127.0.0.1 and nothing outside it.
function serve(dir = root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file = path.normalize(path.join(dir, decodeURIComponent(url.pathname)));
    if (!file.startsWith(path.resolve(dir))) {
      res.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, bytes) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

// Debian's chromium, headless, in a profile made for this run only (and
// removed with it): nothing of an earlier run is in its IndexedDB.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quarrow-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: false,  // the flags below say headless; puppeteer adds none of its own
    userDataDir: profile,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--mute-audio', '--window-size=1280,900',
    ],
    defaultViewport: { width: 1280, height: 860 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the browser with what the game says in the console kept, and a
// stop of the game (an abort, an uncaught error) failing the wait helpers.
async function open(browser, url) {
  const page = await browser.newPage();
  page.log = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.log.push('page error: ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// Waits until the game's runtime has started (the data loaded, the player's
// files read back from IndexedDB, main() called).
async function waitForGame(page, timeout = 60000) {
  await page.waitForFunction(
    () => document.getElementById('loading').classList.contains('hidden') &&
          window.Module && Module.calledRun === true,
    { timeout, polling: 100 });
}

// The canvas's pixels as the player sees them, at the game's own size:
// { width, height, data (RGBA) }. The game draws with a 2D context, whose
// pixels stay readable.
async function canvasPixels(page) {
  const shot = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    // As base64: a list of two million numbers is slow to pass out.
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(s) };
  });
  shot.data = new Uint8ClampedArray(Buffer.from(shot.data, 'base64'));
  return shot;
}

// How many pixels are not black.
function litPixels(shot) {
  let n = 0;
  for (let i = 0; i < shot.data.length; i += 4)
    if (shot.data[i] || shot.data[i + 1] || shot.data[i + 2]) n++;
  return n;
}

// Waits until the canvas shows at least `min` lit pixels.
async function waitForPicture(page, min = 1000, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const shot = await canvasPixels(page);
    if (shot.width > 1 && litPixels(shot) >= min) return shot;
    if (Date.now() > end) throw new Error(`the canvas stayed dark (${litPixels(shot)} lit pixels)`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

module.exports = { root, serve, launch, open, waitForGame, canvasPixels, litPixels, waitForPicture };
