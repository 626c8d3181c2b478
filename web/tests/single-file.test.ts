// The one self-contained file, opened from disk with the network off, runs a
// default run; a page whose wasm cannot be had says so in one sentence.
import { expect, test, type Page } from '@playwright/test';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { resultsTableText, runNative, setText, waitIdle } from './helpers';

const singleFile = () => resolve(dirname(fileURLToPath(import.meta.url)), '../dist-single/tavrel.html');

test('tavrel.html from file:// with the network off runs a default run', async ({ page, context }) => {
  await context.setOffline(true);
  const requested: string[] = [];
  await context.route(/^(https?|wss?):/, (route) => {
    requested.push(route.request().url());
    return route.abort();
  });
  await page.goto(pathToFileURL(singleFile()).href + '?lang=en');
  await expect(page.locator('body')).toHaveAttribute('data-ready', '1');
  await page.locator('#Button1').click();
  await waitIdle(page);
  const table = await resultsTableText(page);
  expect(table.split('\n').length).toBeGreaterThan(14);
  expect(table).toContain('Mean queue length');
  expect(requested).toEqual([]);
});

// The single file's wasm is unpacked from its own text, not fetched as the
// folder's is: a run with a seed gives tavrel-sim's table byte for byte.
test('tavrel.html from file://: a run with a seed equals tavrel-sim', async ({ page }) => {
  await page.goto(pathToFileURL(singleFile()).href + '?lang=ja');
  await expect(page.locator('body')).toHaveAttribute('data-ready', '1');
  await setText(page, 'Seed', '7');
  await setText(page, 'Edit6', '2000');
  await page.locator('#Button1').click();
  await waitIdle(page);
  expect(await resultsTableText(page)).toBe(runNative(['--seed', '7', '--T', '2000']).stdout);
});

// The page is shown before its core loads; a core that then fails to load
// takes the window away and leaves the sentence.
async function expectLoadFailed(page: Page): Promise<void> {
  await expect(page.locator('body')).toHaveAttribute('data-ready', 'failed');
  await expect(page.locator('#load-failed')).toBeVisible();
  await expect(page.locator('#load-failed')).toContainText('WebAssembly');
  await expect(page.locator('#Form1')).toBeHidden();
}

test('a wasm that cannot be loaded: one clear sentence', async ({ page }) => {
  await page.route(/\.wasm$/, (route) => route.fulfill({ status: 404, body: '' }));
  await page.goto('./');
  await expectLoadFailed(page);
});

// The packed wasm's text, damaged: not packed at all, cut short, or one
// character changed in its middle (the unpacker must fail, not hang or hand
// on wrong bytes).
const damages: Array<[string, (text: string) => string]> = [
  ['not packed', () => 'AAAAAAAA'],
  ['cut short', (text) => text.slice(0, Math.floor(text.length / 8) * 4)],
  ['one character changed', (text) => {
    const middle = Math.floor(text.length / 2);
    return text.slice(0, middle) + (text[middle] === 'A' ? 'B' : 'A') + text.slice(middle + 1);
  }],
];
for (const [damage, damaged] of damages) {
  test(`a single file whose inlined wasm is damaged (${damage}): the same sentence`, async ({ page }) => {
    const html = readFileSync(singleFile(), 'utf8');
    const element = /(<script type="application\/x-xz;base64" id="tavrel-wasm">)([^<]*)(<\/script>)/;
    expect(html).toMatch(element);
    const folder = mkdtempSync(join(tmpdir(), 'tavrel-web-'));
    const file = join(folder, 'tavrel.html');
    writeFileSync(file, html.replace(element, (_all, open: string, text: string, close: string) => open + damaged(text.trim()) + close));
    await page.goto(pathToFileURL(file).href + '?lang=en');
    await expectLoadFailed(page);
  });
}
