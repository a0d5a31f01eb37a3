// The window's size in the page: the browser's zoom enlarges it, a phone shows it at a
// readable size without the page scrolling sideways, and a reader's own text spacing
// hides nothing.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launch, openWindow, pageButton, results } from './Browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

async function fresh(t, options) {
  const opened = await openWindow(browser, options);
  t.after(() => opened.context.close());
  return opened;
}

// The window's text as drawn: its smallest font in CSS pixels and in the screen's own
// pixels, the page's sideways scroll and the window's area's.
function measure(page) {
  return page.evaluate(() => {
    const windowElement = document.querySelector('.tessarel-window');
    const scale = windowElement.getBoundingClientRect().width / windowElement.offsetWidth;
    const fonts = [...windowElement.querySelectorAll('.client *')]
      .filter((element) => element.textContent.trim() !== '' && element.checkVisibility())
      .map((element) => parseFloat(getComputedStyle(element).fontSize));
    const fields = [...windowElement.querySelectorAll('input')].filter((field) => field.checkVisibility())
      .map((field) => field.getBoundingClientRect().height);
    const area = document.querySelector('.window-area');
    return {
      text: Math.min(...fonts) * scale,
      screenText: Math.min(...fonts) * scale * devicePixelRatio,
      field: Math.min(...fields),
      pageScrollsSideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
      windowReachable: area.scrollWidth >= windowElement.getBoundingClientRect().width,
    };
  });
}

describe('the window\'s size', () => {
  // A screen 1280 pixels wide at 100 %, 200 % and 400 %: the zoom divides the page's
  // width and multiplies the screen's pixels per CSS pixel.
  test('the browser\'s zoom enlarges the window\'s text, and the page never scrolls sideways', async (t) => {
    const sizes = [];
    for (const zoom of [1, 2, 4]) {
      const { page } = await fresh(t, { viewport: { width: 1280 / zoom, height: 720 / zoom }, deviceScaleFactor: zoom });
      const measured = await measure(page);
      sizes.push(measured.screenText);
      assert.equal(measured.pageScrollsSideways, false, `${zoom * 100} %`);
      assert.ok(measured.windowReachable, `${zoom * 100} %`);
    }
    assert.ok(sizes[0] < sizes[1] && sizes[1] < sizes[2], `text of ${sizes.join(', ')} screen pixels`);
  });

  test('a phone shows the window at 12 px text and 24 px fields, its area scrolling, not the page', async (t) => {
    const { page } = await fresh(t, {
      viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const measured = await measure(page);
    assert.equal(measured.pageScrollsSideways, false);
    assert.ok(measured.windowReachable);
    assert.ok(measured.text >= 12, `text of ${measured.text} px`);
    assert.ok(measured.field >= 24, `fields ${measured.field} px high`);
    await pageButton(page, 2).tap();
    assert.deepEqual(await results(page), { hex: '0xC537', dec: '50487' });
    // The print button, beyond the screen's right edge, is reached by scrolling.
    await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed += 1; }; });
    await page.locator('[data-name=BitBtn1]').tap();
    assert.equal(await page.evaluate(() => window.printed), 1);
  });

  test('a desktop window keeps its designed size', async (t) => {
    const { page } = await fresh(t);
    const box = await page.locator('.tessarel-window .client').boundingBox();
    assert.deepEqual([box.width, box.height], [720, 441]);
    // No field moves for its label at the designed spacing.
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.tessarel-window input, .tessarel-window select')]
      .filter((field) => field.style.translate !== '').map((field) => field.dataset.name)), []);
  });
});

describe('a reader\'s own text spacing (WCAG 1.4.12)', () => {
  const SPACING = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }'
    + ' p { margin-bottom: 2em !important; }';

  for (const [language, index] of [['English', 1], ['German', 0]]) {
    test(`no label runs under its field, and the whole disclaimer can be read, in ${language}`, async (t) => {
      const { page } = await fresh(t);
      await pageButton(page, 4).click();
      await page.getByRole('combobox').selectOption({ index });
      await page.addStyleTag({ content: SPACING });
      for (let pageIndex = 0; pageIndex < 5; pageIndex += 1) {
        await pageButton(page, pageIndex).click();
        // The fields move in the frame after the labels grew.
        await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
        const covered = await page.evaluate(() => [...document.querySelectorAll('.tessarel-window [aria-labelledby]')]
          .filter((field) => field.checkVisibility() && field.matches('input, select'))
          .flatMap((field) => {
            const label = document.getElementById(field.getAttribute('aria-labelledby')).getBoundingClientRect();
            const box = field.getBoundingClientRect();
            const sameRow = label.top < box.bottom && box.top < label.bottom;
            return sameRow && label.left < box.left && label.right > box.left ? [field.dataset.name] : [];
          }));
        assert.deepEqual(covered, [], `page ${pageIndex}`);
      }
      // What does not fit in the memo scrolls, and the memo ends where its page is seen.
      const memo = await page.locator('[data-name=Memo1]').evaluate((element) => ({
        reachable: element.scrollHeight <= element.clientHeight || getComputedStyle(element).overflowY === 'auto',
        inSight: element.getBoundingClientRect().bottom <= element.closest('.page').getBoundingClientRect().bottom,
      }));
      assert.deepEqual(memo, { reachable: true, inSight: true });
    });
  }
});
