// What the page costs in a browser: the time from opening it to the menu,
// the CPU of the browser's processes together at rest on the menu and while
// a game plays, and the sizes of what it downloads. Printed, never judged;
// bench/web/cost.sh runs it beside the desktop's game and the floor.
//
//   node bench/web/cost.js [SECONDS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const h = require('../../tests/web/harness');

const seconds = Number(process.argv[2] || 15);
const hz = 100;  // CLK_TCK on Linux
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// utime + stime, in ticks, of a process and every process under it.
function treeTicks(root) {
  const parent = new Map();
  const ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      ticks.set(Number(name), Number(f[11]) + Number(f[12]));
    } catch (e) { /* gone meanwhile */ }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === root) { sum += t; break; }
      if (!parent.has(p)) break;
    }
  }
  return sum;
}

async function cpuOver(root, s) {
  const a = treeTicks(root);
  const t0 = Date.now();
  await sleep(s * 1000);
  const b = treeTicks(root);
  return (100 * (b - a) / hz) / ((Date.now() - t0) / 1000);
}

async function waitForLine(page, re, since, timeout = 120000) {
  const end = Date.now() + timeout;
  while (!page.log.slice(since).some((l) => re.test(l))) {
    if (Date.now() > end) throw new Error(`no ${re} in\n${page.log.join('\n')}`);
    await sleep(20);
  }
}

(async () => {
  for (const f of ['quarrow.wasm', 'quarrow.js', 'quarrow.data', 'index.html', 'page.js'])
    console.log(`size ${f}: ${(fs.statSync(path.join(h.root, f)).size / 1024).toFixed(0)} KB`);
  const server = await h.serve();
  const floors = await h.serve(__dirname);
  const browser = await h.launch();
  try {
    const root = browser.process().pid;
    // The floor in the same browser: an empty page, then a canvas given a
    // new picture every 20 ms (floor.html).
    const floor = await browser.newPage();
    await floor.goto(floors.url + 'floor.html?rest', { waitUntil: 'load' });
    await sleep(2000);
    console.log(`floor: browser CPU with a page drawing nothing: ${(await cpuOver(root, seconds)).toFixed(1)} % of one core over ${seconds} s`);
    await floor.goto(floors.url + 'floor.html', { waitUntil: 'load' });
    await sleep(2000);
    console.log(`floor: browser CPU with a canvas drawn every 20 ms: ${(await cpuOver(root, seconds)).toFixed(1)} % of one core over ${seconds} s`);
    await floor.close();
    const page = await browser.newPage();
    page.log = [];
    page.on('console', (m) => page.log.push(m.text()));
    const t0 = Date.now();
    await page.goto(server.url + '?trace=screens', { waitUntil: 'load' });
    await waitForLine(page, /^shown Main /, 0);
    console.log(`time from opening the page to the menu: ${((Date.now() - t0) / 1000).toFixed(2)} s`);
    await sleep(3000);
    console.log(`browser CPU at rest on the menu: ${(await cpuOver(root, seconds)).toFixed(1)} % of one core over ${seconds} s`);
    const mark = page.log.length;
    await page.keyboard.press('Enter');
    await waitForLine(page, /^shown Game /, mark);
    await sleep(4000);
    console.log(`browser CPU while a game plays (cave 1): ${(await cpuOver(root, seconds)).toFixed(1)} % of one core over ${seconds} s`);
  } finally {
    await browser.close();
    await server.close();
    await floors.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
