// The page's figures, as ratios measured in one sitting (no test depends on them):
//  1. the single file opened from disk until it takes input (milliseconds, headless):
//     the settings page is shown (its own mark) and the page's thread is next free
//     to take an event (the first task after it: until then the parser, still in
//     the rest of the file, holds the thread), and START! is pressed then; the moment
//     the page took that START! is reported too, and the run it starts must end
//     with a table (the core may still be loading when START! is taken: the run
//     then waits for it); also when the page's script started and its core loaded;
//  2. a run of T = 10^5 drawn live against the same run undrawn, in the page;
//  3. the long run (M/M/1, rho = 0.9, T = 10^7) in the page against native tavrel-sim
//     (left out with BENCH_LONG=0; the drawn run with BENCH_DRAW=0).
// Usage: node scripts/bench.mjs /path/to/native/tavrel-sim  (after npm run build)
// TAVREL_SINGLE_FILE=path measures another build of the single file (an older one
// has no START! time of its own: it took input only with its core, so its ready time stands);
// TAVREL_BASELINE_FILE=path opens another build's single file in turn with it.
import { chromium } from '@playwright/test';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const sim = process.argv[2];
if (!sim) throw new Error('usage: node scripts/bench.mjs TAVREL_SIM');
const here = dirname(fileURLToPath(import.meta.url));
const single = pathToFileURL(resolve(process.env.TAVREL_SINGLE_FILE ?? resolve(here, '../dist-single/tavrel.html'))).href;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const repeats = Number(process.env.REPEATS ?? 5);

// Fills a box, bringing its page to the front first.
async function fill(page, id, text) {
  const sheet = await page.locator(`#${id}`).evaluate((box) => box.closest('.sheet')?.id ?? '');
  if (sheet) await page.locator(`#Tab${sheet.replace('TabSheet', '')}`).click();
  await page.locator(`#${id}`).fill(text);
}

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium' });

async function open(query) {
  const page = await browser.newPage();
  await page.goto(`${single}?lang=ja${query}`);
  await page.locator('body[data-ready="1"]').waitFor();
  return page;
}

// Milliseconds from the start of navigation until the page took input, until
// it took START! pressed at that moment, and until that run had its table.
// With TAVREL_BASELINE_FILE=path another build's single file is opened in turn
// with this one (the load of the machine then weighs on both alike).
const baseline = process.env.TAVREL_BASELINE_FILE ? pathToFileURL(resolve(process.env.TAVREL_BASELINE_FILE)).href : null;
const opens = (file) => ({ file, ready: [], free: [], started: [], firstRun: [], script: [], core: [] });
const measured = [opens(single), ...(baseline ? [opens(baseline)] : [])];
const mark = (page, name) => page.evaluate((wanted) => performance.getEntriesByName(wanted)[0]?.startTime ?? NaN, name);
const loads = [];
for (let i = 0; i < repeats; ++i) {
  loads.push(readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);
  for (const figures of i % 2 ? [...measured].reverse() : measured) {
    const page = await browser.newPage();
    // The first task the page's thread runs once the window is shown: an input
    // event could have been taken then (one the page had in its queue sooner).
    await page.addInitScript(() => {
      new MutationObserver((_records, observer) => {
        if (!document.body?.dataset.readyMs) return;
        observer.disconnect();
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { document.body.dataset.freeMs = String(performance.now()); };
        channel.port2.postMessage(0);
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready-ms'] });
    });
    await page.goto(`${figures.file}?lang=ja`, { waitUntil: 'commit' });
    await page.locator('body[data-ready="1"]').waitFor();
    await page.locator('body[data-free-ms]').waitFor({ state: 'attached' });
    await page.locator('#Button1').click();
    await page.waitForFunction(() => Number(document.body.dataset.runs ?? 0) > 0, null, { timeout: 0 });
    const rows = await page.locator('#StringGrid1 tr').count();
    if (rows < 10) throw new Error(`the first run shows no table (${rows} rows)`);
    const readyMs = Number(await page.evaluate(() => document.body.dataset.readyMs));
    figures.ready.push(readyMs);
    figures.free.push(Number(await page.evaluate(() => document.body.dataset.freeMs)));
    figures.started.push(Number(await page.evaluate(() => document.body.dataset.startMs ?? 'NaN')) || readyMs);
    figures.firstRun.push(Number(await page.evaluate(() => document.body.dataset.firstRunMs)));
    figures.script.push(await mark(page, 'tavrel-script'));
    figures.core.push(await mark(page, 'tavrel-core'));
    await page.close();
  }
}

async function pageRun(query, settings) {
  const page = await open(query);
  for (const [id, text] of Object.entries(settings)) await fill(page, id, text);
  await page.locator('#Tab1').click();
  // A first run loads the Worker; the second is the one measured.
  const times = [];
  for (let i = 0; i <= repeats; ++i) {
    const runs = Number(await page.evaluate(() => document.body.dataset.runs ?? 0));
    await page.locator('#Button1').click();
    await page.waitForFunction((before) => Number(document.body.dataset.runs ?? 0) > before, runs, { timeout: 0 });
    if (i > 0) times.push(Number(await page.evaluate(() => document.body.dataset.runMs)));
  }
  await page.close();
  return median(times);
}

const short = { Seed: '1', Edit6: '100000' };
const draw = process.env.BENCH_DRAW !== '0';
const drawn = draw ? await pageRun('', short) : 0;
const undrawn = draw ? await pageRun('&draw=0', short) : 0;

const long = process.env.BENCH_LONG === '0' ? null : { Seed: '1', Edit2: '0.9', Edit9: '1', Edit10: '1', Edit3: '1', Edit1: '1', Edit6: '10000000' };
const inPage = long ? await pageRun('&draw=0', long) : 0;
const native = [];
for (let i = 0; long && i < repeats; ++i) {
  const start = performance.now();
  const done = spawnSync(sim, ['--seed', '1', '--lambda', '0.9', '--r', '1', '--k', '1', '--mu', '1', '--s', '1', '--T', '10000000']);
  if (done.status !== 0) throw new Error(String(done.stderr));
  native.push(performance.now() - start);
}
await browser.close();

const under = (values) => `${values.filter((ms) => ms < 1000).length} of ${values.length}`;
for (const { file, ready, free, started, firstRun, script, core } of measured) {
  if (baseline) console.log(file);
  console.log(`single file ready for input: ${median(ready).toFixed(0)} ms, its thread free at ${median(free).toFixed(0)} ms, ` +
              `START! taken at ${median(started).toFixed(0)} ms, its first run's table at ${median(firstRun).toFixed(0)} ms (medians of ${repeats})`);
  console.log(`  script started at ${median(script).toFixed(0)} ms, core loaded at ${median(core).toFixed(0)} ms; ` +
              `under 1 s: ready ${under(ready)}, free ${under(free)}`);
  console.log(`  ready each time: ${ready.map((ms) => ms.toFixed(0)).join(' ')}`);
  console.log(`  free each time:  ${free.map((ms) => ms.toFixed(0)).join(' ')}`);
}
if (baseline) {
  // Opened in turn, each pair met the same load: the median of the differences.
  const paired = (key) => median(measured[0][key].map((ms, i) => ms - measured[1][key][i])).toFixed(0);
  console.log(`this file against the baseline, median of the paired differences: ready ${paired('ready')} ms, free ${paired('free')} ms, ` +
              `START! taken ${paired('started')} ms, first run's table ${paired('firstRun')} ms`);
}
console.log(`load average (1 min) while opening: ${loads.join(' ')}`);
if (draw) console.log(`T = 10^5 drawn live / undrawn: ${drawn.toFixed(0)} ms / ${undrawn.toFixed(0)} ms = ${(drawn / undrawn).toFixed(2)}x`);
if (long) console.log(`long run, page / native: ${inPage.toFixed(0)} ms / ${median(native).toFixed(0)} ms = ${(inPage / median(native)).toFixed(2)}x`);
