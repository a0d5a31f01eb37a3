// axe-core on every page of the window and on the DCF panel; every field named by
// its label.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { axeSource, launch, openWindow, pageButton } from './Browser.mjs';

let browser;
let page;
before(async () => {
  browser = await launch();
  ({ page } = await openWindow(browser));
  // Its source into the page itself: nothing is fetched.
  await page.addScriptTag({ path: axeSource });
});
after(async () => {
  await browser.close();
});

async function violations(context) {
  return page.evaluate(async (selector) => {
    const result = await window.axe.run(selector, { resultTypes: ['violations'] });
    return result.violations.map((violation) =>
      `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  }, context);
}

test('no violation on any page of the window', async () => {
  for (let index = 0; index < 5; index += 1) {
    await pageButton(page, index).click();
    assert.deepEqual(await violations('.tessarel-window'), [], `page ${index}`);
  }
});

test('no violation in the DCF panel', async () => {
  assert.deepEqual(await violations('#dcf-panel'), []);
});

test('every field has its label\'s text as its accessible name', async () => {
  for (let index = 0; index < 5; index += 1) {
    await pageButton(page, index).click();
    const unnamed = await page.evaluate(() =>
      [...document.querySelectorAll('.tessarel-window .page:not([hidden]) input, .tessarel-window select')]
        .filter((field) => {
          const label = document.getElementById(field.getAttribute('aria-labelledby') || '');
          return !label || label.textContent.trim() === '';
        })
        .map((field) => field.dataset.name));
    assert.deepEqual(unnamed, [], `page ${index}`);
  }
});
