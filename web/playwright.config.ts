// The page's tests in headless Chromium: Debian's own browser, never a download.
// One test at a time, each waiting on what the page shows rather than on the
// clock, so that a loaded machine only makes them slower.
import { defineConfig } from '@playwright/test';

const port = Number(process.env.TAVREL_WEB_PORT ?? 4173);
// How long a wait may last before it counts as a hang (generous: a loaded machine is slow).
const patience = Number(process.env.TAVREL_TEST_PATIENCE_MS ?? 10 * 60_000);

export default defineConfig({
  testDir: 'tests',
  testMatch: '*.test.ts',
  workers: 1,
  fullyParallel: false,
  retries: 0,
  timeout: 2 * patience,
  expect: { timeout: patience },
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    browserName: 'chromium',
    headless: true,
    acceptDownloads: true,
    launchOptions: { executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium' },
    actionTimeout: patience,
    navigationTimeout: patience,
  },
  webServer: {
    command: `npx vite preview --outDir dist --host 127.0.0.1 --port ${port} --strictPort`,
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
    timeout: 10 * 60_000,
  },
});
