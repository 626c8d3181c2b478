// The page takes input before its core has loaded: its settings come from the
// core at build time. Here the wasm's arrival is held back until the test lets
// it through, so every step below happens while the core is still missing.
import { expect, test, type Page } from '@playwright/test';
import { openPage, resultsTableText, runNative, takeMessage } from './helpers';

// Holds every request for the wasm until the returned release() is called.
async function holdCore(page: Page): Promise<() => void> {
  let release!: () => void;
  const released = new Promise<void>((done) => (release = done));
  await page.route(/\.wasm$/, async (route) => {
    await released;
    await route.continue();
  });
  return release;
}

async function runsEnded(page: Page): Promise<number> {
  return Number(await page.evaluate(() => document.body.dataset.runs ?? 0));
}

test('typed into before the core loads: the values stay, their handlers run, and an early START! runs them as tavrel-sim', async ({ page }) => {
  const release = await holdCore(page);
  await openPage(page, 'ja');
  await expect(page.locator('body')).not.toHaveAttribute('data-core', '1');
  // The new window's values are there before the core is.
  await expect(page.locator('#Edit2')).toHaveValue('0.80');
  await expect(page.locator('#RadioGroup2-0')).toBeChecked();
  // Keystrokes into the boxes, leaving each with Tab.
  const typed: Array<[string, string]> = [['Edit2', '0.5'], ['Edit1', '3'], ['Edit6', '3000']];
  for (const [id, text] of typed) {
    await page.locator(`#${id}`).click();
    await page.locator(`#${id}`).press('Control+a');
    await page.locator(`#${id}`).pressSequentially(text);
    await page.locator(`#${id}`).press('Tab');
  }
  await page.locator('#Tab3').click();
  await page.locator('#Seed').pressSequentially('11');
  await page.locator('#Tab1').click();
  await page.locator('#Button1').click();
  // START! is taken: the window waits, locked, for the core.
  await expect(page.locator('#Button1')).toBeDisabled();
  await expect(page.locator('#StopButton')).toBeEnabled();
  expect(await runsEnded(page)).toBe(0);
  await expect(page.locator('body')).not.toHaveAttribute('data-core', '1');

  release();
  await expect(page.locator('body')).toHaveAttribute('data-runs', '1');
  for (const [id, text] of typed) await expect(page.locator(`#${id}`)).toHaveValue(text);
  // Leaving λ ran its handler once the core was there: 1/λ beside the box.
  await expect(page.locator('#Label10')).toHaveText('2.000');
  const native = runNative(['--seed', '11', '--lambda', '0.5', '--s', '3', '--T', '3000']);
  expect(native.status).toBe(0);
  expect(await resultsTableText(page)).toBe(native.stdout);
});

test('Stop while START! waits for the core: no run, and the window takes input again', async ({ page }) => {
  const release = await holdCore(page);
  await openPage(page, 'en');
  await page.locator('#Button1').click();
  await expect(page.locator('#Button1')).toBeDisabled();
  await page.locator('#StopButton').click();
  await expect(page.locator('#Button1')).toBeEnabled();
  await expect(page.locator('body')).toHaveAttribute('data-running', '0');
  release();
  await expect(page.locator('body')).toHaveAttribute('data-core', '1');
  // The core is there and the dropped START! started nothing; a new one runs.
  await expect(page.locator('body')).toHaveAttribute('data-running', '0');
  await expect(page.locator('#Button1')).toBeEnabled();
  expect(await runsEnded(page)).toBe(0);
  await page.locator('#Button1').click();
  await expect(page.locator('body')).toHaveAttribute('data-runs', '1');
  expect(await resultsTableText(page)).toContain('Mean queue length');
});

// Two handlers queued while the core loads both refuse their box: the second
// message opens the moment the first is closed (takeMessage must see both).
test('two boxes refused while the core loads: both messages, one after the other, both boxes put back', async ({ page }) => {
  const release = await holdCore(page);
  await openPage(page, 'ja');
  const before = { Edit9: await page.locator('#Edit9').inputValue(), Edit10: await page.locator('#Edit10').inputValue() };
  for (const id of ['Edit9', 'Edit10']) {
    await page.locator(`#${id}`).click();
    await page.locator(`#${id}`).fill('0');
    await page.locator(`#${id}`).press('Tab');
  }
  release();
  expect(await takeMessage(page)).toBe('r≧1にしてください');
  expect(await takeMessage(page)).toBe('k≧1にしてください');
  await expect(page.locator('#message-box')).not.toHaveAttribute('open', '');
  await expect(page.locator('#Edit9')).toHaveValue(before.Edit9);
  await expect(page.locator('#Edit10')).toHaveValue(before.Edit10);
});

// A box left, entered again and left again before the core has judged it: the
// desktop refuses it once, on the first leaving, and puts back the last text
// it accepted (a text it cannot read it leaves, the focus back in the box).
const leftTwice: Array<{ box: string; typed: string; message: string; after: string }> = [
  { box: 'Edit9', typed: '0', message: 'r≧1にしてください', after: '1' },
  { box: 'Edit1', typed: '0', message: '1≦sにしてください', after: '4' },
  { box: 'Edit2', typed: '-1', message: '0<λにしてください！', after: '0.80' },
  { box: 'Edit10', typed: 'x', message: "'x' は整数ではありません", after: 'x' },
];
for (const { box, typed, message, after } of leftTwice) {
  test(`${box} left twice with ${typed} while the core loads: refused once, ${after} shown`, async ({ page }) => {
    const release = await holdCore(page);
    await openPage(page, 'ja');
    const field = page.locator(`#${box}`);
    await field.click();
    await field.fill(typed);
    await field.press('Tab');
    await field.click();
    await field.press('Tab');
    await expect(field).not.toBeFocused();
    release();
    expect(await takeMessage(page)).toBe(message);
    // A second refusal would open the box again as the first one closes.
    await expect(page.locator('#message-box')).not.toHaveAttribute('open', '');
    await expect(field).toHaveValue(after);
    await expect(field).toBeFocused();
  });
}
