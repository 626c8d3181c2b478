// The one self-contained file, opened from disk with the network off, runs a
// default run; a page whose wasm cannot be had says so in one sentence.
import { expect, test } from '@playwright/test';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { resultsTableText, waitIdle } from './helpers';

test('tavrel.html from file:// with the network off runs a default run', async ({ page, context }) => {
  await context.setOffline(true);
  const requested: string[] = [];
  await context.route(/^(https?|wss?):/, (route) => {
    requested.push(route.request().url());
    return route.abort();
  });
  const single = resolve(dirname(fileURLToPath(import.meta.url)), '../dist-single/tavrel.html');
  await page.goto(pathToFileURL(single).href + '?lang=en');
  await expect(page.locator('body')).toHaveAttribute('data-ready', '1');
  await page.locator('#Button1').click();
  await waitIdle(page);
  const table = await resultsTableText(page);
  expect(table.split('\n').length).toBeGreaterThan(14);
  expect(table).toContain('Mean queue length');
  expect(requested).toEqual([]);
});

test('a wasm that cannot be loaded: one clear sentence', async ({ page }) => {
  await page.route(/\.wasm$/, (route) => route.fulfill({ status: 404, body: '' }));
  await page.goto('./');
  await expect(page.locator('body')).toHaveAttribute('data-ready', 'failed');
  await expect(page.locator('#load-failed')).toBeVisible();
  await expect(page.locator('#load-failed')).toContainText('WebAssembly');
});
