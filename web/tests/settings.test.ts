// The settings page in both languages: the new window's texts, the display of
// rho and the model names, and a refused setting with its message and undo.
import { expect, test } from '@playwright/test';
import { languages, openPage, setText, takeMessage } from './helpers';

const words = {
  ja: { tab: '設定', names: /^指数到着、$/, r: 'r≧1にしてください', T: '1≦tにしてください', uniform: '一様サービス' },
  en: { tab: 'Settings', names: /Poisson arrivals/, r: 'Please make r ≥ 1', T: 'Please make the end time T ≥ 1', uniform: /uniform service/i },
};

for (const lang of languages) {
  test.describe(`settings page (${lang})`, () => {
    test('a new window: defaults, rho and the model names', async ({ page }) => {
      await openPage(page, lang);
      await expect(page.locator('#Tab1')).toHaveText(words[lang].tab);
      await expect(page.locator('#Edit2')).toHaveValue('0.80');
      await expect(page.locator('#Edit3')).toHaveValue('0.25');
      await expect(page.locator('#Edit1')).toHaveValue('4');
      await expect(page.locator('#Edit8')).toBeDisabled();
      await expect(page.locator('#Label7')).toHaveText('0.800');
      await expect(page.locator('#Label25')).toHaveText(words[lang].names);
      // The uniform model frees its bounds and names itself.
      await page.locator('#RadioButton2').check();
      await expect(page.locator('#Edit4')).toBeEnabled();
      await expect(page.locator('#Label5')).toHaveText(words[lang].uniform);
      // More arrivals than the servers serve: rho over 1 turns the panel red.
      await setText(page, 'Edit2', '5');
      await page.locator('#Button2').click();
      await expect(page.locator('#Panel1')).toHaveClass(/warning/);
    });

    test('a refused r: the message, the box put back and focused', async ({ page }) => {
      await openPage(page, lang);
      await page.locator('#Edit9').click();
      await page.locator('#Edit9').fill('0');
      await page.locator('#Edit2').click();
      expect(await takeMessage(page)).toBe(words[lang].r);
      await expect(page.locator('#Edit9')).toHaveValue('1');
      await expect(page.locator('#Edit9')).toBeFocused();
    });

    test('START! refuses an end time below 1', async ({ page }) => {
      await openPage(page, lang);
      await setText(page, 'Edit6', '0');
      await page.locator('#Button1').click();
      expect(await takeMessage(page)).toBe(words[lang].T);
      await expect(page.locator('#Edit6')).toBeFocused();
    });
  });
}

// The other three pages are built after the window is shown, before or after
// a switch: either way they speak the language chosen last.
const otherPages: Array<{ at: string; ja: string | RegExp; en: string | RegExp }> = [
  { at: '#Tab3', ja: '実験', en: 'Batch' },
  { at: 'label[for="CheckBox3"]', ja: 'バッチ処理を行う', en: 'Run a batch' },
  { at: '#Streams-independent-text', ja: /^独立（ワーカー \d+ 個）$/, en: /^Independent \(\d+ workers\)$/ },
  { at: '#Label32', ja: '指標', en: 'Measure' },
  { at: '#Chart1-showall', ja: '全体表示', en: 'Show All' },
];

test('the language switch rewrites the captions', async ({ page }) => {
  await openPage(page, 'ja');
  await page.locator('#lang-en').click();
  await expect(page.locator('#Tab1')).toHaveText('Settings');
  await expect(page.locator('#Label25')).toHaveText(/Poisson arrivals/);
  for (const { at, en } of otherPages) await expect(page.locator(at)).toHaveText(en);
  await page.locator('#lang-ja').click();
  await expect(page.locator('#Tab1')).toHaveText('設定');
  await expect(page.locator('#Label25')).toHaveText('指数到着、');
  for (const { at, ja } of otherPages) await expect(page.locator(at)).toHaveText(ja);
});
