// Batches in both languages: the result file downloaded from the page equals
// native tavrel-sim's byte for byte (Shift-JIS, CR LF), and so does the summary
// CSV, on the window's sequential generator and on independent streams over
// any number of Workers; a stopped batch offers the lines made so far.
import { expect, test, type Page } from '@playwright/test';
import { downloadOf, languages, nativeBatch, openPage, setText, showTab, takeMessage, waitIdle, type Lang } from './helpers';

// λ from 0.3 to 0.7 on a short horizon, three trials each: 15 runs.
async function lambdaSweep(page: Page, streams: 'sequential' | 'independent', seed: string, trials = '3'): Promise<void> {
  await showTab(page, 3);
  await page.locator('#CheckBox3').check();
  await page.locator('#CheckBox5').check();
  await setText(page, 'Edit14', '0.3');
  await setText(page, 'Edit15', '0.7');
  await setText(page, 'Edit16', '0.1');
  await setText(page, 'Edit35', trials);
  await page.locator(`#Streams-${streams}`).check();
  await setText(page, 'Seed', seed);
}
const sweepArgs = (streams: string, seed: string, trials = '3') =>
  ['--sweep', 'lambda=0.3:0.7:0.1', '--trials', trials, '--streams', streams, '--seed', seed];

async function downloads(page: Page): Promise<{ file: Buffer; name: string; summary: string }> {
  await showTab(page, 3);
  const file = await downloadOf(page, () => page.locator('#DownloadResult').click());
  const summary = await downloadOf(page, () => page.locator('#DownloadSummary').click());
  return { file: file.bytes, name: file.name, summary: summary.bytes.toString('utf8') };
}

const batchStopped = (lang: Lang, runs: number) => lang === 'ja'
  ? `バッチ処理を中断しました。${runs} 回の試行を結果ファイルに書きました。`
  : `The batch was stopped. ${runs} trials were written to the result file.`;

for (const lang of languages) {
  test.describe(`batch page (${lang})`, () => {
    test('sequential: the file and the summary of tavrel-sim', async ({ page }) => {
      await openPage(page, lang);
      await lambdaSweep(page, 'sequential', '11');
      await setText(page, 'Edit6', '500');
      await page.locator('#Button1').click();
      await waitIdle(page);
      await expect(page.locator('#TabSheet4')).toHaveClass(/current/);
      const made = await downloads(page);
      const native = nativeBatch([...sweepArgs('sequential', '11'), '--T', '500']);
      expect(made.name).toBe('Tavrel_data.txt');
      expect(made.file.equals(native.file)).toBe(true);
      expect(made.file.includes(Buffer.from('\r\n'))).toBe(true);
      expect(made.summary).toBe(native.summary);
    });

    test('Stop: the lines made so far, a beginning of the whole file', async ({ page }) => {
      await openPage(page, lang);
      // 10 000 runs: far more than can end between the first progress and the
      // click, however slow the machine, so Stop always finds the batch going.
      await lambdaSweep(page, 'sequential', '5', '2000');
      await setText(page, 'Edit6', '20000');
      await page.locator('#Button1').click();
      await expect(page.locator('#ProgressBar1')).not.toHaveJSProperty('value', 0);
      await page.locator('#StopButton').click();
      const message = await takeMessage(page);
      await waitIdle(page);
      const runs = Number(/(\d+)/.exec(message)![1]);
      expect(message).toBe(batchStopped(lang, runs));
      expect(runs).toBeGreaterThan(0);
      const made = await downloads(page);
      const native = nativeBatch([...sweepArgs('sequential', '5', '2000'), '--T', '20000']);
      expect(made.file.length).toBeGreaterThan(0);
      expect(made.file.length).toBeLessThan(native.file.length);
      expect(native.file.subarray(0, made.file.length).equals(made.file)).toBe(true);
    });
  });
}

test('independent streams: the same file from one Worker and from three, equal to tavrel-sim', async ({ page }) => {
  const native = nativeBatch([...sweepArgs('independent', '99'), '--T', '500']);
  for (const workers of [1, 3]) {
    await openPage(page, 'ja', `&workers=${workers}`);
    await lambdaSweep(page, 'independent', '99');
    await setText(page, 'Edit6', '500');
    await page.locator('#Button1').click();
    await waitIdle(page);
    await expect(page.locator('#TabSheet4')).toHaveClass(/current/);
    const made = await downloads(page);
    expect(made.file.equals(native.file)).toBe(true);
    expect(made.summary).toBe(native.summary);
  }
});

test('independent streams stopped on three Workers: whole lines, a beginning of the file', async ({ page }) => {
  const native = nativeBatch([...sweepArgs('independent', '3', '40'), '--T', '20000']);
  await openPage(page, 'en', '&workers=3');
  await lambdaSweep(page, 'independent', '3', '40');
  await setText(page, 'Edit6', '20000');
  await page.locator('#Button1').click();
  await expect(page.locator('#ProgressBar1')).not.toHaveJSProperty('value', 0);
  await page.keyboard.press('Escape');
  const message = await takeMessage(page);
  await waitIdle(page);
  expect(message).toMatch(/^The batch was stopped\. \d+ trials were written to the result file\.$/);
  const made = await downloads(page);
  expect(native.file.subarray(0, made.file.length).equals(made.file)).toBe(true);
});
