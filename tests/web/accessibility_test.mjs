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

// What a screen reader hears beside what it reads from the focused control: the new
// signature of a calculation, politely, and a refused value's substitute.
test('a calculation\'s new signature and a refused value\'s substitute are said', async () => {
  await pageButton(page, 0).click();
  const cobId = page.getByRole('textbox', { name: 'COB-ID1', exact: true });
  const region = page.locator('#window-announcement');
  for (const [typed, said] of [
    ['0x103', 'HEX 0x4FE4. DEC 20452'],
    ['0x120', 'COB-ID1: 0x120 replaced by 0x101. HEX 0x250D. DEC  9485'],
  ]) {
    await cobId.fill(typed);
    await page.keyboard.press('Tab');
    await region.filter({ hasText: said }).waitFor({ state: 'attached' });
    assert.equal(await region.textContent(), said);
  }
  assert.equal(await region.getAttribute('aria-live'), 'polite');
  // Said, not shown: it takes no room on the page.
  const box = await region.boundingBox();
  assert.ok(box.width <= 1 && box.height <= 1, JSON.stringify(box));
});
