// The README's picture of the page: the single file opened headless in
// Debian's Chromium, a run of the default settings, the results page in front.
// Usage: node scripts/screenshot.mjs [OUT.png]  (after npm run build)
import { chromium } from '@playwright/test';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = resolve(process.argv[2] ?? resolve(here, '../../docs/web-page-en.png'));
const single = resolve(here, '../dist-single/tavrel.html');
// Fills a box, bringing its page to the front first.
async function fill(page, id, text) {
  const sheet = await page.locator(`#${id}`).evaluate((box) => box.closest('.sheet')?.id ?? '');
  if (sheet) await page.locator(`#Tab${sheet.replace('TabSheet', '')}`).click();
  await page.locator(`#${id}`).fill(text);
}

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium' });
const page = await browser.newPage({ viewport: { width: 640, height: 520 } });
await page.goto(`${pathToFileURL(single).href}?lang=en`);
await page.locator('body[data-ready="1"]').waitFor();
await fill(page, 'Seed', '1');
await page.locator('#Tab1').click();
await page.locator('#Button1').click();
await page.locator('body[data-running="0"]').waitFor();
await page.locator('#Form1').screenshot({ path: out });
await browser.close();
console.log(out);
