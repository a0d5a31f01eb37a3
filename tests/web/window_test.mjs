// The window in a real browser, driven by keyboard and mouse as a person drives it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { field, launch, openWindow, pageButton, pageUrl, results } from './Browser.mjs';

const DEFAULTS = [
  { hex: '0x250D', dec: ' 9485', fields: { 'COB-ID1': '0x101', 'COB-ID2': '0x102', SRVT: '0x14' } },
  { hex: '0x1C7F', dec: ' 7295', fields: { 'COB-ID1': '0x111', 'COB-ID2': '0x112', 'Refresh time': '0x19' } },
  { hex: '0xC537', dec: '50487', fields: { 'Safety rotation direction': '0x00', 'Safety preset value': '0x00' } },
  { hex: '0xFDAA', dec: '64938', fields: { 'Safety speed source selector': '0x02', 'Safety integration time speed': '0x64', 'Safety multiplier': '0x01', 'Safety divisor': '0x01' } },
  { hex: '---', dec: '---', fields: {} },
];

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

// The page as the browser prints it: its number of sheets and its text.
async function printed(page) {
  const folder = mkdtempSync(join(tmpdir(), 'tessarel-print-'));
  const pdf = join(folder, 'print.pdf');
  writeFileSync(pdf, await page.pdf({ format: 'A4', preferCSSPageSize: true, printBackground: true }));
  const pages = Number(/^Pages:\s+(\d+)$/m.exec(execFileSync('pdfinfo', [pdf]).toString())[1]);
  return { pages, text: execFileSync('pdftotext', ['-layout', pdf, '-']).toString() };
}

async function fresh(t, options) {
  const opened = await openWindow(browser, options);
  t.after(() => opened.context.close());
  return opened;
}

describe('the window', () => {
  test('each page shows its defaults and signature, chosen by a click', async (t) => {
    const { page, errors } = await fresh(t);
    for (const [index, expected] of DEFAULTS.entries()) {
      await pageButton(page, index).click();
      assert.equal(await pageButton(page, index).getAttribute('aria-selected'), 'true');
      assert.deepEqual(await results(page), { hex: expected.hex, dec: expected.dec }, `page ${index}`);
      for (const [label, text] of Object.entries(expected.fields)) {
        assert.equal(await field(page, label).inputValue(), text, `page ${index}: ${label}`);
      }
    }
    assert.deepEqual(errors, []);
  });

  test('a refused COB-ID is reset when Tab leaves it, and Tab goes on to the next field', async (t) => {
    const { page } = await fresh(t);
    const cobId = field(page, 'COB-ID1');
    await cobId.fill('0x120');
    await page.keyboard.press('Tab');
    assert.equal(await cobId.inputValue(), '0x101');
    assert.deepEqual(await results(page), { hex: '0x250D', dec: ' 9485' });
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-labelledby') &&
      document.getElementById(document.activeElement.getAttribute('aria-labelledby')).textContent), 'COB-ID2');
    await page.keyboard.press('Shift+Tab');
    assert.ok(await cobId.evaluate((element) => element === document.activeElement));
  });

  test('a field left by a click on a page button runs its pass before the page changes', async (t) => {
    const { page } = await fresh(t);
    await field(page, 'COB-ID1').fill('0x120');
    await pageButton(page, 1).click();
    assert.deepEqual(await results(page), { hex: '0x1C7F', dec: ' 7295' });
    assert.equal(await page.locator('[data-name=TabSheet1]').getByRole('textbox', { name: 'COB-ID1', includeHidden: true }).inputValue(), '0x101');
  });

  test('a field left by a click on the calculate button runs its pass first', async (t) => {
    const { page } = await fresh(t);
    await field(page, 'COB-ID1').fill('0x103');
    await page.locator('[data-name=Button1]').click();
    assert.equal(await field(page, 'COB-ID1').inputValue(), '0x103');
    assert.notEqual((await results(page)).hex, '0x250D');
  });

  test('Enter on the focused calculate button presses it', async (t) => {
    const { page } = await fresh(t);
    // A text set without the focus: only the button's pass reads it.
    await field(page, 'COB-ID1').evaluate((element) => { element.value = '0x103'; });
    await page.locator('[data-name=Button1]').focus();
    assert.equal((await results(page)).hex, '0x250D');
    await page.keyboard.press('Enter');
    assert.notEqual((await results(page)).hex, '0x250D');
  });

  test('the arrow keys on the page buttons turn the pages, without going round the end', async (t) => {
    const { page } = await fresh(t);
    await pageButton(page, 0).focus();
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await results(page), { hex: '0x1C7F', dec: ' 7295' });
    assert.equal(await pageButton(page, 1).evaluate((element) => element === document.activeElement), true);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.deepEqual(await results(page), { hex: '0x250D', dec: ' 9485' });
    assert.equal(await pageButton(page, 0).getAttribute('aria-selected'), 'true');
  });

  test('End and Home on the page buttons go to the last and the first page', async (t) => {
    const { page } = await fresh(t);
    await pageButton(page, 0).focus();
    for (const [key, index, hex] of [['End', 4, '---'], ['End', 4, '---'], ['Home', 0, '0x250D']]) {
      await page.keyboard.press(key);
      assert.equal(await pageButton(page, index).getAttribute('aria-selected'), 'true', key);
      assert.equal(await pageButton(page, index).evaluate((element) => element === document.activeElement), true, key);
      assert.equal((await results(page)).hex, hex, key);
    }
  });

  test('Tab from the window\'s last control and Shift+Tab from its first leave the window', async (t) => {
    const { page } = await fresh(t);
    const focused = () => page.evaluate(() => {
      const element = document.activeElement;
      return element.getAttribute('role') === 'tab' ? 'tab' : element.dataset.name || element.id || element.tagName;
    });
    await page.locator('[data-name=BitBtn1]').focus();
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'dcf-file');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'BitBtn1');
    // Before the window there is nothing of the page's: the focus goes to the browser.
    await pageButton(page, 0).focus();
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'BODY');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'tab');
    // Inside the window Tab keeps the window's order, round to the page buttons no more.
    for (const expected of ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit29', 'Button1', 'BitBtn1', 'dcf-file']) {
      await page.keyboard.press('Tab');
      assert.equal(await focused(), expected);
    }
  });

  test('the page\'s language follows the language box', async (t) => {
    const { page } = await fresh(t);
    const language = () => page.evaluate(() => document.documentElement.lang);
    // A first start is in English.
    assert.equal(await language(), 'en');
    await pageButton(page, 4).click();
    const box = page.getByRole('combobox');
    for (const [index, expected] of [[0, 'de'], [1, 'en'], [0, 'de']]) {
      await box.selectOption({ index });
      assert.equal(await language(), expected);
    }
    await page.reload();
    await page.locator('[data-name=Label32]').filter({ hasText: /\S/ }).waitFor();
    assert.equal(await language(), 'de');
  });

  test('German is chosen in the language box and kept after a reload', async (t) => {
    const { page } = await fresh(t);
    await pageButton(page, 4).click();
    await page.getByRole('combobox', { name: 'Language' }).selectOption({ index: 0 });
    assert.equal(await pageButton(page, 4).textContent(), ' Einstellungen / Info ');
    assert.equal(await page.locator('[data-name=Button1]').textContent(), 'Berechne CRC');
    await page.reload();
    await page.locator('[data-name=Label32]').filter({ hasText: /\S/ }).waitFor();
    assert.equal(await pageButton(page, 4).textContent(), ' Einstellungen / Info ');
    assert.equal(await page.locator('[data-name=ComboBox1]').evaluate((box) => box.selectedIndex), 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('Durnask_CAN.ini')),
      '[Form]\r\nTop=100\r\nLeft=100\r\n[App]\r\nSprache=0\r\n');
  });

  test('the settings text is kept as the desktop keeps its file: the place written as read', async (t) => {
    const { page } = await fresh(t);
    const stored = '; kept\r\n[Form]\r\nTop=-20\r\nLeft=3000\r\n[App]\r\nSprache=1\r\n';
    // Once the page's own close has written its settings.
    await page.evaluate((text) => window.addEventListener('pagehide',
      () => localStorage.setItem('Durnask_CAN.ini', text)), stored);
    await page.reload();
    await page.locator('[data-name=Label32]').filter({ hasText: /\S/ }).waitFor();
    const box = await page.locator('.tessarel-window').boundingBox();
    assert.ok(box.x < 100 && box.y < 100, `window at ${box.x}, ${box.y}`);
    await page.reload();
    assert.equal(await page.evaluate(() => localStorage.getItem('Durnask_CAN.ini')), stored);
  });

  for (const [language, index, refusal] of [['English', 1, 'The print cannot start.'],
    ['German', 0, 'Der Druck kann nicht beginnen.']]) {
    test(`a print the browser refuses shows the error box in ${language}, which OK closes`, async (t) => {
      const { page } = await fresh(t);
      await pageButton(page, 4).click();
      await page.getByRole('combobox').selectOption({ index });
      await pageButton(page, 0).click();
      await page.evaluate(() => { window.print = () => { throw new Error('refused'); }; });
      await page.locator('[data-name=BitBtn1]').click();
      const box = page.getByRole('dialog');
      await box.waitFor();
      assert.equal(await box.getByRole('heading').textContent(), 'Tessarel');
      assert.equal(await box.locator('#error-box-message').textContent(), refusal);
      await box.getByRole('button', { name: 'OK' }).click();
      await box.waitFor({ state: 'hidden' });
      assert.deepEqual(await results(page), { hex: '0x250D', dec: ' 9485' });
    });
  }

  test('print opens the browser\'s print, whose page is the window alone on one sheet', async (t) => {
    const { page } = await fresh(t);
    await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed += 1; }; });
    await page.locator('[data-name=BitBtn1]').click();
    assert.equal(await page.evaluate(() => window.printed), 1);
    const { pages, text } = await printed(page);
    assert.equal(pages, 1);
    assert.match(text, /0x250D/);
    assert.match(text, /9485/);
    assert.doesNotMatch(text, /Tessarel V/);
  });

  // The browser's own print (Ctrl+P) with the text still being typed: the paper shows
  // the field's corrected text beside the signature of what it shows.
  for (const [typed, shown, signature] of [['0x17F', '0x17F', '0x0443'], ['0x120', '0x101', '0x250D']]) {
    test(`${typed} typed into COB-ID1 and printed by the browser at once prints ${shown} with ${signature}`, async (t) => {
      const { page } = await fresh(t);
      await field(page, 'COB-ID1').fill(typed);
      const { text } = await printed(page);
      assert.match(text, new RegExp(`COB-ID1\\s+${shown}\\b`));
      assert.match(text, new RegExp(signature));
      assert.equal((await results(page)).hex, signature);
    });
  }

  // A field left by a click on something that takes no focus, then the window's own
  // print: the paper has the field's value with its own signature.
  for (const [spot, click] of [
    ['the window\'s background', (page) => page.locator('[data-name=TabSheet1]').click({ position: { x: 250, y: 250 } })],
    ['the window\'s title', (page) => page.locator('.tessarel-window .title-bar').click()],
    ['a label', (page) => page.locator('[data-name=Label9]').click()],
    ['a result frame', (page) => page.locator('[data-name=GroupBox1]').click()],
    ['the panel beside the window', (page) => page.locator('#dcf-title').click()],
    ['the page\'s background', (page) => page.mouse.click(400, 700)],
  ]) {
    test(`a field left by a click on ${spot} is printed with its own signature`, async (t) => {
      const { page } = await fresh(t);
      await field(page, 'COB-ID1').fill('0x103');
      await click(page);
      await page.evaluate(() => { window.print = () => {}; });
      await page.locator('[data-name=BitBtn1]').click();
      const { text } = await printed(page);
      assert.match(text, /COB-ID1\s+0x103\b/);
      assert.match(text, /0x4FE4/);
      assert.doesNotMatch(text, /0x250D/);
    });
  }

  test('the page asks for nothing but its own file', async (t) => {
    const { page, requests } = await fresh(t);
    for (let index = 0; index < DEFAULTS.length; index += 1) {
      await pageButton(page, index).click();
    }
    await page.locator('[data-name=BitBtn1] img[data-ready=true]').waitFor({ state: 'attached' });
    assert.deepEqual(requests.filter((url) => !url.startsWith('data:')), [pageUrl]);
  });
});
