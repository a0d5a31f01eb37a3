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

  test('a print the browser refuses shows the error box, which OK closes', async (t) => {
    const { page } = await fresh(t);
    await page.evaluate(() => { window.print = () => { throw new Error('refused'); }; });
    await page.locator('[data-name=BitBtn1]').click();
    const box = page.getByRole('dialog');
    await box.waitFor();
    assert.equal(await box.getByRole('heading').textContent(), 'Tessarel');
    assert.match(await box.textContent(), /Der Druck kann nicht beginnen\./);
    await box.getByRole('button', { name: 'OK' }).click();
    await box.waitFor({ state: 'hidden' });
    assert.deepEqual(await results(page), { hex: '0x250D', dec: ' 9485' });
  });

  test('print opens the browser\'s print, whose page is the window alone on one sheet', async (t) => {
    const { page } = await fresh(t);
    await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed += 1; }; });
    await page.locator('[data-name=BitBtn1]').click();
    assert.equal(await page.evaluate(() => window.printed), 1);
    const folder = mkdtempSync(join(tmpdir(), 'tessarel-print-'));
    const pdf = join(folder, 'print.pdf');
    writeFileSync(pdf, await page.pdf({ format: 'A4', preferCSSPageSize: true, printBackground: true }));
    assert.match(execFileSync('pdfinfo', [pdf]).toString(), /^Pages:\s+1$/m);
    const text = execFileSync('pdftotext', ['-layout', pdf, '-']).toString();
    assert.match(text, /0x250D/);
    assert.match(text, /9485/);
    assert.doesNotMatch(text, /Tessarel V/);
  });

  test('a narrow screen gets the whole window scaled down, and a touch presses a button', async (t) => {
    const { page } = await fresh(t, { viewport: { width: 400, height: 700 }, hasTouch: true });
    const box = await page.locator('.tessarel-window').boundingBox();
    assert.ok(box.width < 401, `window ${box.width} wide`);
    assert.ok(box.width > 350, `window ${box.width} wide`);
    await pageButton(page, 2).tap();
    assert.deepEqual(await results(page), { hex: '0xC537', dec: '50487' });
  });

  test('the page asks for nothing but its own file', async (t) => {
    const { page, requests } = await fresh(t);
    for (let index = 0; index < DEFAULTS.length; index += 1) {
      await pageButton(page, index).click();
    }
    await page.locator('[data-name=BitBtn1] img[data-ready=true]').waitFor({ state: 'attached' });
    assert.deepEqual(requests.filter((url) => !url.startsWith('data:')), [pageUrl]);
  });
});
