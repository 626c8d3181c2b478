// The analysis page in both languages: the summary chart (means, intervals,
// theory), its table and downloads after a batch; a result file opened from
// disk; a file that is not one gets the message naming its line.
import { expect, test } from '@playwright/test';
import { writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { downloadOf, languages, nativeBatch, openPage, setText, showTab, takeMessage, waitIdle } from './helpers';

const notResult = { ja: /^結果ファイルの 1 行目: /, en: /^Result file, line 1: / };

async function colourCount(page: import('@playwright/test').Page, rgb: number[]): Promise<number> {
  return page.locator('#Chart4 canvas').evaluate((canvas: HTMLCanvasElement, colour: number[]) => {
    const pixels = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4)
      if (pixels[i] === colour[0] && pixels[i + 1] === colour[1] && pixels[i + 2] === colour[2]) ++count;
    return count;
  }, rgb);
}

for (const lang of languages) {
  test(`analysis page (${lang}): chart, table, downloads, files from disk`, async ({ page }) => {
    // M/M/4: a model with a theory line.
    const args = ['--sweep', 'lambda=0.2:0.6:0.2', '--trials', '4', '--seed', '21', '--T', '400', '--k', '1'];
    const native = nativeBatch(args);
    await openPage(page, lang);
    await showTab(page, 3);
    await page.locator('#CheckBox3').check();
    await page.locator('#CheckBox5').check();
    await setText(page, 'Edit14', '0.2');
    await setText(page, 'Edit15', '0.6');
    await setText(page, 'Edit16', '0.2');
    await setText(page, 'Edit35', '4');
    await setText(page, 'Edit6', '400');
    await setText(page, 'Edit10', '1');
    await setText(page, 'Seed', '21');
    await page.locator('#Button1').click();
    await waitIdle(page);
    await expect(page.locator('#TabSheet4')).toHaveClass(/current/);
    await expect(page.locator('#ComboBox1')).toHaveValue('L');
    await expect(page.locator('#ComboBox2 option')).toHaveText(['λ']);
    // Means in blue with their intervals, the theory dashed in red.
    expect(await colourCount(page, [0, 0, 255])).toBeGreaterThan(20);
    expect(await colourCount(page, [255, 0, 0])).toBeGreaterThan(20);
    const rows = native.summary.trim().split('\n').length - 1;
    await expect(page.locator('#StringGrid2 tbody tr')).toHaveCount(rows);

    const csv = await downloadOf(page, () => page.locator('#Button7').click());
    expect(csv.bytes.toString('utf8')).toBe(native.summary);
    const png = await downloadOf(page, () => page.locator('#Button5').click());
    expect(png.bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))).toBe(true);

    // The same summary from the file on disk, at the page's confidence.
    const folder = mkdtempSync(join(tmpdir(), 'tavrel-open-'));
    const file = join(folder, 'Tavrel_data.txt');
    writeFileSync(file, native.file);
    await page.locator('#Edit37').fill('0.9');
    await page.locator('#OpenDialog').setInputFiles(file);
    await expect(page.locator('#StringGrid2 tbody tr')).toHaveCount(rows);
    // The file holds six digits of each value: the same combinations, measures
    // and trials as the batch's own summary, not its last digits.
    const opened = await downloadOf(page, () => page.locator('#Button7').click());
    const keys = (csv: string) => csv.trim().split('\n').map((line) => {
      const cells = line.split(',');
      return [cells[0], cells[10], cells[11]].join(',');
    });
    expect(keys(opened.bytes.toString('utf8'))).toEqual(keys(native.summary));

    const wrong = join(folder, 'notes.txt');
    writeFileSync(wrong, 'not a result file\r\n');
    await page.locator('#OpenDialog').setInputFiles(wrong);
    expect(await takeMessage(page)).toMatch(notResult[lang]);
    // What was shown stays.
    await expect(page.locator('#StringGrid2 tbody tr')).toHaveCount(rows);
    await showTab(page, 4);
  });
}
