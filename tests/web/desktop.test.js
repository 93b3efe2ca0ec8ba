// The browser's game draws what the desktop's draws: the start-up picture
// with the menu, taken from the canvas and from the desktop program's window
// in an X server of the test's own (Xvfb), pixel by pixel.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

const desktop = process.env.QUARROW_DESKTOP || path.resolve(__dirname, '../../build/bin/quarrow');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Long enough for the start-up picture to have brought up the menu.
const settle = 8000;

// An X server of our own; its display number.
async function startX() {
  const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                  { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    x.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(':' + text.trim());
    });
    x.on('exit', (code) => reject(new Error('Xvfb ended: ' + code)));
  });
  return { display, stop: () => x.kill() };
}

// The desktop program's window on `display`, once it is there: its pixels
// as RGBA at its own size.
async function desktopPixels(display, home) {
  const env = { ...process.env, DISPLAY: display, HOME: home, SDL_AUDIODRIVER: 'dummy' };
  delete env.XDG_DATA_HOME;
  const game = spawn(desktop, [], { env, stdio: 'ignore' });
  try {
    await sleep(settle);
    let id = '';
    for (let i = 0; i < 100 && !id; i++) {
      await sleep(100);
      try {
        id = execFileSync('xdotool', ['search', '--onlyvisible', '--classname', 'quarrow'],
                          { env, encoding: 'utf8' }).trim().split('\n')[0];
      } catch (e) {
        id = '';
      }
    }
    assert.ok(id, 'the desktop program showed no window');
    const geometry = execFileSync('xdotool', ['getwindowgeometry', id], { env, encoding: 'utf8' });
    const [, w, hgt] = /Geometry: (\d+)x(\d+)/.exec(geometry).map(Number);
    const rgb = execFileSync('import', ['-window', id, '-depth', '8', 'rgb:-'], { env, maxBuffer: 64 << 20 });
    const data = new Uint8ClampedArray(w * hgt * 4);
    for (let i = 0, j = 0; i < w * hgt; i++, j += 3) {
      data[4 * i] = rgb[j];
      data[4 * i + 1] = rgb[j + 1];
      data[4 * i + 2] = rgb[j + 2];
      data[4 * i + 3] = 255;
    }
    return { width: w, height: hgt, data };
  } finally {
    game.kill();
  }
}

test('the start-up picture and the menu are the desktop\'s, pixel for pixel', async (t) => {
  for (const tool of ['Xvfb', 'xdotool', 'import']) {
    try {
      execFileSync('sh', ['-c', `command -v ${tool}`]);
    } catch (e) {
      t.skip(`${tool} is not installed`);
      return;
    }
  }
  assert.ok(fs.existsSync(desktop), `the desktop's program ${desktop} is needed`);
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'quarrow-home-'));
  const x = await startX();
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const want = await desktopPixels(x.display, home);
    const page = await h.open(browser, server.url);
    await h.waitForGame(page);
    await sleep(settle);
    const got = await h.canvasPixels(page);
    assert.equal(`${got.width}x${got.height}`, `${want.width}x${want.height}`);
    let same = 0;
    for (let i = 0; i < got.data.length; i += 4) {
      if (got.data[i] === want.data[i] && got.data[i + 1] === want.data[i + 1] && got.data[i + 2] === want.data[i + 2]) same++;
    }
    // The twinkles on the gems and the line of thanks move on their own.
    const share = same / (got.width * got.height);
    t.diagnostic(`${(100 * share).toFixed(2)} % of the pixels are the desktop's`);
    assert.ok(share > 0.97, `only ${(100 * share).toFixed(2)} % of the pixels are the desktop's`);
  } finally {
    await browser.close();
    await server.close();
    x.stop();
    fs.rmSync(home, { recursive: true, force: true });
  }
});
