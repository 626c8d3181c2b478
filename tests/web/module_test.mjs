// The bound module (build-web/web/tavrel-core.mjs) in node: its runs, batches
// and files are tavrel-sim's, byte for byte; its failures are the window's.
//   node --no-experimental-fetch module_test.mjs WEB_FOLDER NATIVE_TAVREL_SIM NATIVE_T_QUANTILE_GRID
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const [webFolder, nativeSim, nativeTGrid] = process.argv.slice(2);
// Emscripten 3.1.6's ES module reaches node through these two names.
globalThis.require = createRequire(import.meta.url);
globalThis.__dirname = webFolder;
const { default: createTavrel } = await import(path.join(webFolder, 'tavrel-core.mjs'));
const tavrel = await createTavrel({ wasmBinary: fs.readFileSync(path.join(webFolder, 'tavrel-core.wasm')) });

// Native tavrel-sim in a fresh folder: stdout and the files it left.
function native(args) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrel-web-'));
  try {
    const stdout = execFileSync(nativeSim, args, { cwd: folder });
    const files = {};
    for (const name of fs.readdirSync(folder)) files[name] = fs.readFileSync(path.join(folder, name));
    return { stdout: stdout.toString('utf8'), files };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const tests = [];
const test = (name, body) => tests.push([name, body]);

test('a single run gives tavrel-sim\'s table, both generators, drawn or not, its drawing kept or handed out', () => {
  const cases = [
    [{ Edit10: '3', Edit6: '3000' }, { seed: 3 }, ['--seed', '3', '--k', '3', '--T', '3000']],
    [{ Edit8: '7', CheckBox2: false }, { seed: 4, draw: true, onDraw: () => {} }, ['--seed', '4', '--N', '7']],
    [{ Edit1: '3', Edit2: '0.6', Edit6: '5000' }, { seed: 9, draw: true, keepPicture: true, onDraw: () => {} },
     ['--seed', '9', '--s', '3', '--lambda', '0.6', '--T', '5000']],
    [{ Edit9: '2' }, { streams: 'independent', seed: 12345678901234567890n },
     ['--seed', '12345678901234567890', '--streams', 'independent', '--r', '2']],
  ];
  for (const [form, options, args] of cases) {
    const run = tavrel.run(form, options);
    assert.equal(run.failure, null);
    assert.equal(run.tableText, native(args).stdout, args.join(' '));
  }
});

test('Student\'s t is the native build\'s to the bit, 1 to 300 degrees at twelve levels', () => {
  const lines = execFileSync(nativeTGrid).toString('utf8').trim().split('\n');
  assert.equal(lines.length, 300 * 12);
  const differing = lines.filter((line) => {
    const [level, degrees, t] = line.split(' ').map(Number);
    return !Object.is(tavrel.tQuantile(level, degrees), t);
  });
  assert.deepEqual(differing, []);
  assert.equal(tavrel.tQuantile(1, 5), null);
  assert.equal(tavrel.tQuantile(0.95, 0), null);
  assert.equal(tavrel.tQuantile(0.95, 2.5), null);
});

test('drawing reaches the page in chunks that end with the results', () => {
  const chunks = [];
  const run = tavrel.run({ Edit6: '20000' }, { seed: 5, draw: true, onDraw: (chunk) => chunks.push(chunk) });
  assert.ok(run.ok);
  assert.ok(chunks.length > 1);
  assert.ok(chunks.slice(0, -1).every((chunk) => !chunk.showResults) && chunks.at(-1).showResults);
  const last = chunks.at(-1);
  assert.equal(last.series1.length % 2, 0);
  assert.equal(chunks.reduce((sum, chunk) => sum + chunk.bars.length, 0) % 3, 0);
  assert.ok(chunks.at(-2).progress <= 20000 && chunks.at(-2).progress > 0);
  // The same run undrawn gives the same table.
  assert.equal(tavrel.run({ Edit6: '20000' }, { seed: 5 }).tableText, run.tableText);
});

test('the checks refuse with the window\'s messages and name the box', () => {
  assert.deepEqual(tavrel.checkRun({ Edit9: '0' }).failure,
                   { kind: 'refused', message: 'r≧1にしてください', undo: ['Edit9'], focus: 'Edit9' });
  assert.equal(tavrel.checkRun({ Edit2: '0.8x' }).failure.focus, 'Edit2');
  assert.equal(tavrel.checkRun({ Edit2: '0.8x' }).failure.message, "'0.8x' は数値ではありません");
  assert.equal(tavrel.run({ Edit2: '2' }).failure.message, 'ρ<1にしてください');
  const batch = tavrel.checkBatch({ CheckBox5: true, Edit16: '0' });
  assert.equal(batch.failure.message, 'λのStep>0にしてください');
  assert.equal(tavrel.checkBatch({ CheckBox5: true }).runs, 80);
  assert.equal(tavrel.windowText('r≧1にしてください', 'en'), 'Please make r ≥ 1');
  assert.equal(tavrel.windowText("'0.8x' は数値ではありません", 'en'), "'0.8x' is not a number");
  assert.throws(() => tavrel.checkRun({ Edit99: '1' }), TypeError);
  assert.throws(() => tavrel.checkRun({ Edit2: 0.8 }), TypeError);
});

test('the settings display writes rho and the model names', () => {
  const display = tavrel.display('Update_rho', { Edit2: '0.9', Edit3: '0.3', Edit1: '3' });
  assert.equal(display.failure, null);
  assert.deepEqual(display.writes.find((w) => w.control === 'Label7'), { control: 'Label7', kind: 'text', text: '1.000', on: false });
  assert.equal(tavrel.display('Edit9_exit', { Edit9: '0' }).failure.message, 'r≧1にしてください');
  assert.equal(tavrel.defaultForm().Edit2, '0.80');
});

const batchForm = { CheckBox5: true, CheckBox10: true, Edit18: '2', Edit35: '3', Edit6: '300', Edit36: 'out.txt' };
const batchArgs = ['--batch', '--sweep', 'lambda=0.1:0.8:0.1', '--sweep', 's=1:2:1', '--trials', '3', '--T', '300',
                   '--out', 'out.txt', '--summary', 'sum.csv'];

test('a batch gives tavrel-sim\'s result file and summary, on either generator', () => {
  for (const [options, args] of [[{ seed: 9 }, ['--seed', '9']],
                                 [{ seed: 9, streams: 'independent' }, ['--seed', '9', '--streams', 'independent', '--jobs', '1']]]) {
    const batch = tavrel.runBatch(batchForm, options);
    const expected = native([...args, ...batchArgs]);
    assert.equal(batch.outcome, 'completed');
    assert.equal(batch.fileName, 'out.txt');
    assert.deepEqual(Buffer.from(batch.file), expected.files['out.txt']);
    assert.equal(batch.summaryCsv, expected.files['sum.csv'].toString('utf8'));
  }
});

test('the file is the same for any number of Workers, and a stop keeps the lines before it', () => {
  const whole = tavrel.runBatch(batchForm, { seed: 9, streams: 'independent' });
  for (const workers of [1, 2, 5]) {
    const parts = [];
    for (let worker = 0; worker < workers; ++worker)
      parts.push(tavrel.makeBatchRuns(batchForm, { seed: 9, worker, workers, onPart: (part) => parts.push(part) }));
    const assembled = tavrel.assembleBatch(batchForm, { seed: 9, parts: parts.reverse() });
    assert.deepEqual(Buffer.from(assembled.file), Buffer.from(whole.file), `${workers} workers`);
    assert.equal(assembled.summaryCsv, whole.summaryCsv);
  }
  const half = tavrel.makeBatchRuns(batchForm, { seed: 9, worker: 0, workers: 2 });
  const stopped = tavrel.assembleBatch(batchForm, { seed: 9, parts: [half], missing: 'stop' });
  assert.equal(stopped.outcome, 'stopped');
  assert.equal(stopped.runsMade, 1);
  assert.ok(whole.file.length > stopped.file.length && stopped.file.length > 0);
  assert.deepEqual(Buffer.from(whole.file.subarray(0, stopped.file.length)), Buffer.from(stopped.file));
});

test('a stop request ends a run and a batch', () => {
  let asked = 0;
  assert.equal(tavrel.run({ Edit6: '1000000' }, { seed: 1, shouldStop: () => ++asked > 2 }).failure.kind, 'stopped');
  let runs = 0;
  const batch = tavrel.runBatch(batchForm, { seed: 9, shouldStop: () => runs >= 4, onProgress: (done) => { runs = done; } });
  assert.equal(batch.outcome, 'stopped');
  assert.equal(batch.runsMade, 4);
  assert.equal(tavrel.run({}, { seed: 3 }).failure, null, 'the next run is not stopped');
});

test('the result file reader gives the summary or names the faulty line', () => {
  const batch = tavrel.runBatch(batchForm, { seed: 9 });
  const read = tavrel.readResultFile(batch.file, 0.95);
  assert.ok(read.ok);
  assert.equal(read.summaries.length, 16);
  assert.deepEqual(tavrel.sweptParameters(read.summaries), ['lambda', 's']);
  const series = tavrel.sweepSeries(read.summaries, 'L', 'lambda');
  assert.equal(series.length, 2);
  assert.equal(series[0].points.length, 8);
  assert.equal(tavrel.summaryCsv(read.summaries, false), read.summaryCsv);
  const broken = tavrel.readResultFile(new TextEncoder().encode('\r\n\r\nnot a parameter line\r\n'), 0.95);
  assert.deepEqual([broken.ok, broken.line], [false, 3]);
  assert.match(broken.message, /^結果ファイルの 3 行目: /);
});

test('a model that needs more memory than wasm32 has fails with the memory message, and the module goes on', () => {
  // An overloaded line with its cap above what wasm32 can hold: the line's
  // ring cannot double past 1 GiB.
  const run = tavrel.run({ Edit1: '1', Edit2: '100', Edit3: '1', Edit6: '10000000', CheckBox1: true },
                         { seed: 1, lineCapMiB: 4096 });
  assert.deepEqual([run.failure.kind, run.failure.message], ['fatal', 'Memory Allocation Error!!!!']);
  const again = tavrel.run({}, { seed: 3 });
  assert.equal(again.tableText, native(['--seed', '3']).stdout);
});

let failed = 0;
for (const [name, body] of tests) {
  try {
    body();
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}\n${error.stack}`);
  }
}
process.exit(failed ? 1 : 0);
