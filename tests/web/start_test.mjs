// The page where it cannot run says why and what to do: JavaScript switched off,
// WebAssembly switched off (as a browser's hardening does), the site's separate files
// opened from the disk, where the browser fetches none of them. And leaving the page
// where the browser keeps no more does not fail.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { launch, openWindow, pageUrl } from './Browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

async function opened(t, url, options = {}, startedBrowser = browser) {
  const context = await startedBrowser.newContext(options);
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(url);
  return page;
}

const said = async (page, language) => page.locator(`.page-problem[lang=${language}], #page-problem p[lang=${language}]`)
  .filter({ visible: true }).textContent();

describe('a page that cannot run', () => {
  test('without JavaScript says so in both languages', async (t) => {
    const page = await opened(t, pageUrl, { javaScriptEnabled: false });
    assert.match(await said(page, 'en'), /needs JavaScript, which is switched off/);
    assert.match(await said(page, 'de'), /braucht JavaScript/);
  });

  test('without WebAssembly says so, and the panel offers no file to choose', async (t) => {
    const hardened = await launch(['--js-flags=--jitless']);
    t.after(() => hardened.close());
    const page = await opened(t, pageUrl, {}, hardened);
    await page.locator('#page-problem').waitFor();
    assert.match(await said(page, 'en'), /runs no WebAssembly/);
    assert.match(await said(page, 'de'), /kein WebAssembly/);
    assert.equal(await page.locator('#dcf-file').isDisabled(), true);
  });

  test('from the site\'s files opened from the disk says to open the one file', async (t) => {
    const page = await opened(t, pathToFileURL(join(process.env.TESSAREL_SITE, 'index.html')).href);
    await page.locator('#page-problem').waitFor();
    assert.match(await said(page, 'en'), /could not be loaded .*open tessarel\.html/);
    assert.match(await said(page, 'de'), /tessarel\.html/);
    assert.equal(await page.locator('#dcf-file').isDisabled(), true);
  });

  test('runs with nothing said where it can', async (t) => {
    const { context, page } = await openWindow(browser);
    t.after(() => context.close());
    assert.equal(await page.locator('#page-problem').isHidden(), true);
    assert.equal(await page.locator('noscript').isHidden(), true);
  });
});

test('a page left while the browser\'s storage is full fails on nothing', async (t) => {
  const { context, page, errors } = await openWindow(browser);
  t.after(() => context.close());
  // Filled up to the last character the browser takes, the settings' own key emptied.
  await page.evaluate(() => {
    localStorage.clear();
    let chunk = 'x'.repeat(1 << 20);
    for (let key = 0; chunk.length > 0; key += 1) {
      try {
        localStorage.setItem(`filler${key}`, chunk);
      } catch (error) {
        chunk = chunk.slice(Math.ceil(chunk.length / 2));
      }
    }
  });
  // The page's own leaving, as the browser starts it, without the page going.
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
  assert.deepEqual(errors, []);
});
