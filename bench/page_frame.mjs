// The whole page frame in headless Chromium beside node: the game's frame composed through the
// surfaces and looked up through the palette by the frame timing harness (frame_timing_page, the
// web-bench preset's page of bench/frame_timing.cpp), and the page's own step, a 640 x 480 frame
// copied into the canvas's ImageData and put on the canvas, timed in the page. Prints each step
// in Chromium and in node (frame_timing.js, the same harness), and the frame's total as time and
// as a share of a 60 Hz refresh. It reports and never fails on a time: the machine may be busy.
// Usage: node bench/page_frame.mjs [BENCH_FOLDER] (build-web-bench/bin/bench by default); the
// browser test's node modules must be installed (npm ci in tests/e2e/web).
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium } from '../tests/e2e/web/chromium.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const folder = path.resolve(process.argv[2] || path.join(root, 'build-web-bench/bin/bench'));
const refreshMicroseconds = 1e6 / 60;
const putRuns = 5, putFramesPerRun = 200;

const pageFiles = ['frame_timing_page.js', 'frame_timing_page.wasm', 'frame_timing_page.worker.js'];
for (const file of ['frame_timing.js', ...pageFiles]) {
  if (!fs.existsSync(path.join(folder, file))) {
    console.error(`no ${file} in ${folder}: build the web-bench preset first`);
    process.exit(2);
  }
}

// "NAME median 12.3 us of 5 runs" lines of the harness, by name.
function parseHarness(text) {
  const steps = new Map();
  for (const line of text.split('\n')) {
    const match = /^(.*?)\s+median\s+([\d.]+) us/.exec(line);
    if (match) steps.set(match[1].trim(), Number(match[2]));
  }
  return steps;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Starts the page's server (the isolation headers the harness's threads need) on a free port.
async function serve(directory) {
  const server = spawn('python3', [path.join(root, 'scripts/serve_site.py'), directory,
                                   '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  const url = await new Promise((resolve, reject) => {
    const look = chunk => {
      log += chunk;
      const match = /http:\/\/\S+/.exec(log);
      if (match) resolve(match[0].replace(/\/$/, ''));
    };
    server.stdout.on('data', look);
    server.stderr.on('data', look);
    server.on('exit', () => reject(new Error(`the page's server ended: ${log}`)));
  });
  return { server, url };
}

const node = parseHarness(execFileSync('node', ['--no-experimental-fetch',
                                                path.join(folder, 'frame_timing.js')],
                                       { encoding: 'utf8' }));

// The page: the harness's program and nothing else, its printing to the console.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-page-frame-'));
const site = path.join(work, 'site');
fs.mkdirSync(site);
for (const file of pageFiles) fs.copyFileSync(path.join(folder, file), path.join(site, file));
fs.writeFileSync(path.join(site, 'index.html'), `<!doctype html>
<html><head><meta charset="utf-8"><title>frame timing</title></head><body>
<script>var Module = { print: text => console.log(text), printErr: text => console.error(text) };</script>
<script src="frame_timing_page.js"></script></body></html>
`);
const { server, url } = await serve(site);
let browser;
try {
  browser = await launchChromium(path.join(work, 'profile'));
  const page = await browser.newPage();
  let printed = '';
  const finished = new Promise((resolve, reject) => {
    page.on('console', message => {
      printed += message.text() + '\n';
      if (/palette lookup .* median/.test(message.text())) resolve();
    });
    page.on('pageerror', error => reject(error));
  });
  await page.goto(`${url}/index.html`);
  let timer;
  await Promise.race([finished, new Promise((_, reject) => {
    timer = setTimeout(
      () => reject(new Error(`the harness printed no lookup in 5 minutes:\n${printed}`)), 300000);
  })]).finally(() => clearTimeout(timer));
  const chromium = parseHarness(printed);
  // The page's step, as quorvane-page.js takes each new frame: the 32-bit pixels copied into
  // the ImageData and put on the canvas. The runs take turns with nothing else, so each is the
  // mean of a batch, and the median of the runs is reported.
  const putRunsMicroseconds = await page.evaluate((runs, frames) => {
    const canvas = document.createElement('canvas');
    canvas.width = 640;
    canvas.height = 480;
    document.body.appendChild(canvas);
    const context = canvas.getContext('2d', { alpha: false });
    const image = new ImageData(640, 480);
    const pixels = new Uint8Array(640 * 480 * 4);
    for (let i = 0; i < pixels.length; ++i) pixels[i] = (i * 7) & 255;
    const spent = [];
    for (let run = 0; run < runs; ++run) {
      const start = performance.now();
      for (let frame = 0; frame < frames; ++frame) {
        pixels[frame] = frame & 255;  // a frame unlike the one before
        image.data.set(pixels);
        context.putImageData(image, 0, 0);
      }
      spent.push((performance.now() - start) * 1000 / frames);
    }
    return spent;
  }, putRuns, putFramesPerRun);
  const put = median(putRunsMicroseconds);

  const composeName = [...chromium.keys()].find(name => name.includes("the driver's choice"));
  const lookupName = [...chromium.keys()].find(name => name.startsWith('palette lookup'));
  if (!composeName || !lookupName) throw new Error(`the harness printed no frame:\n${printed}`);
  const rows = [
    ['compose (' + composeName.replace(/^frame through the surfaces, /, '') + ')',
     chromium.get(composeName), node.get(composeName)],
    ['look up through the palette', chromium.get(lookupName), node.get(lookupName)],
    ['copy into the ImageData and put on the canvas', put, undefined],
  ];
  const format = value => value === undefined ? '     -' : value.toFixed(1).padStart(6);
  console.log(`${'step'.padEnd(62)} Chromium us   node us`);
  for (const [name, inChromium, inNode] of rows)
    console.log(`${name.padEnd(62)} ${format(inChromium)}    ${format(inNode)}`);
  const total = rows.reduce((sum, row) => sum + row[1], 0);
  const nodeTotal = rows.reduce((sum, row) => sum + (row[2] ?? 0), 0);
  const share = value => `${(100 * value / refreshMicroseconds).toFixed(1)} %`;
  console.log(`${'the page frame (node: without the canvas)'.padEnd(62)} ${format(total)}` +
              `    ${format(nodeTotal)}`);
  console.log(`${'its share of a 60 Hz refresh'.padEnd(62)} ${share(total).padStart(6)}` +
              `    ${share(nodeTotal).padStart(6)}`);
} finally {
  await browser?.close();
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
