// What the page's tests share: opening the page in a language, reading its
// message box and tables, and running native tavrel-sim for the same settings.
import { expect, type Page } from '@playwright/test';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const languages = ['ja', 'en'] as const;
export type Lang = (typeof languages)[number];

// The native program the page must agree with, byte for byte.
export function nativeSim(): string {
  const path = process.env.TAVREL_SIM;
  if (!path) throw new Error('TAVREL_SIM must name the native tavrel-sim');
  return path;
}

export async function openPage(page: Page, lang: Lang, query = ''): Promise<void> {
  await page.goto(`./?lang=${lang}${query}`);
  await expect(page.locator('body')).toHaveAttribute('data-ready', '1');
  // The results, batch and analysis pages are built just after the window is
  // shown: a test reading their controls without a tab click waits for them.
  await expect(page.locator('body')).toHaveAttribute('data-pages-ms', /\d/);
}

// Fills a box, bringing its page to the front first.
export async function setText(page: Page, id: string, text: string): Promise<void> {
  const sheet = await page.locator(`#${id}`).evaluate((box) => box.closest('.sheet')?.id ?? '');
  if (sheet) await showTab(page, Number(sheet.replace('TabSheet', '')));
  await page.locator(`#${id}`).fill(text);
}

// The text of the message box now open; closes it. A message waiting behind
// it opens the same box again as this one closes, often before a look at the
// box could see it closed (and with the same text, if it is the same message):
// so what is waited for is the box's close event, listened for before OK.
export async function takeMessage(page: Page): Promise<string> {
  const box = page.locator('#message-box');
  await expect(box).toHaveAttribute('open', '');
  const text = (await page.locator('#message-text').textContent()) ?? '';
  const closing = await box.evaluateHandle((dialog) => ({
    closed: new Promise<void>((done) => dialog.addEventListener('close', () => done(), { once: true })),
  }));
  await page.locator('#message-ok').click();
  await closing.evaluate((holder) => holder.closed);
  await closing.dispose();
  return text;
}

export async function waitIdle(page: Page): Promise<void> {
  await expect(page.locator('body')).toHaveAttribute('data-running', '0');
}

// The results table as tavrel-sim prints it: every cell then a tab, every row then a line feed.
export async function resultsTableText(page: Page): Promise<string> {
  return page.locator('#StringGrid1').evaluate((table) => {
    let text = '';
    for (const row of table.querySelectorAll('tr')) {
      for (const cell of row.querySelectorAll('th, td')) text += (cell.textContent ?? '') + '\t';
      text += '\n';
    }
    return text;
  });
}

export function runNative(args: string[]): { stdout: string; stderr: string; status: number } {
  const done = spawnSync(nativeSim(), args, { encoding: 'utf8' });
  return { stdout: done.stdout, stderr: done.stderr, status: done.status ?? -1 };
}

// A native batch's result file and summary CSV.
export function nativeBatch(args: string[]): { file: Buffer; summary: string } {
  const folder = mkdtempSync(join(tmpdir(), 'tavrel-web-'));
  const out = join(folder, 'Tavrel_data.txt'), summary = join(folder, 'summary.csv');
  execFileSync(nativeSim(), ['--batch', '--out', out, '--summary', summary, ...args]);
  return { file: readFileSync(out), summary: readFileSync(summary, 'utf8') };
}

export async function downloadOf(page: Page, click: () => Promise<void>): Promise<{ name: string; bytes: Buffer }> {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path!) };
}

export async function showTab(page: Page, n: number): Promise<void> {
  await page.locator(`#Tab${n}`).click();
}
