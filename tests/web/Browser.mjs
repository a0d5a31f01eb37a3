// The system's Chromium driven by Playwright: no browser of Playwright's own, no
// network at start, every request the page makes recorded.
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

export const axeSource = require.resolve('axe-core/axe.min.js');

export const pageFile = process.env.TESSAREL_PAGE;
export const pageUrl = pathToFileURL(pageFile).href;

// flags: the browser's own, besides those.
export async function launch(flags = []) {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--disable-background-networking', '--disable-component-update', ...flags],
  });
}

// A fresh page of its own storage, opened on the single file unless told another
// address; errors of its script fail the test that reads them.
export async function openWindow(browser, options = {}, url = pageUrl) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.locator('[data-name=Label32]').filter({ hasText: /\S/ }).waitFor();
  return { context, page, requests, errors };
}

// What the two result fields show.
export async function results(page) {
  return {
    hex: await page.locator('[data-name=Label32]').textContent(),
    dec: await page.locator('[data-name=Label34]').textContent(),
  };
}

export function pageButton(page, index) {
  return page.getByRole('tab').nth(index);
}

// A field on the page shown, by its label.
export function field(page, label) {
  return page.getByRole('textbox', { name: label, exact: true });
}
