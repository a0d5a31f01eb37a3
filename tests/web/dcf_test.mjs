// Device configuration files in the page: the panel's report and signed file against
// the native command line's, for every fixture of the command line's own tests.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { launch, openWindow, pageUrl } from './Browser.mjs';
import { runNative } from './CommandLine.mjs';

const FIXTURES = fileURLToPath(new URL('../e2e/dcf/fixtures/', import.meta.url));
const NAMES = readdirSync(FIXTURES).filter((name) => /\.(dcf|eds)$/.test(name)).sort();

let browser;
let page;
before(async () => {
  browser = await launch();
  ({ page } = await openWindow(browser, { acceptDownloads: true }));
});
after(async () => {
  await browser.close();
});

async function choose(name) {
  const report = page.locator('#dcf-report');
  await report.evaluate((element) => { element.textContent = ''; delete element.dataset.status; });
  await page.locator('#dcf-file').setInputFiles(join(FIXTURES, name));
  await page.locator('#dcf-report[data-status]').waitFor();
  return { status: Number(await report.getAttribute('data-status')), text: await report.textContent() };
}

describe('the panel', () => {
  for (const name of NAMES) {
    test(`${name}: the check's report is the command line's`, async () => {
      const native = runNative(['check', name], { cwd: FIXTURES });
      const shown = await choose(name);
      assert.equal(shown.status, native.status);
      assert.equal(shown.text, Buffer.from(native.out + native.err, 'latin1').toString('utf8'));
    });

    test(`${name}: signing gives the command line's bytes`, async () => {
      const folder = mkdtempSync(join(tmpdir(), 'tessarel-sign-'));
      const native = runNative(['sign', '-o', join(folder, 'native'), name], { cwd: FIXTURES });
      await choose(name);
      if (native.status !== 0) {
        await page.locator('#dcf-sign').click();
        assert.equal(Number(await page.locator('#dcf-report').getAttribute('data-status')), native.status);
        return;
      }
      const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#dcf-sign').click()]);
      assert.equal(download.suggestedFilename(), name);
      const signed = join(folder, 'page');
      await download.saveAs(signed);
      assert.deepEqual(readFileSync(signed), readFileSync(join(folder, 'native')));
      assert.equal(await page.locator('#dcf-report').textContent(),
        Buffer.from(native.out + native.err, 'latin1').toString('utf8'));
    });
  }

  // Dropped by the browser itself, as from a file manager: the drop reaches the page only
  // where the panel took the drag over, and the browser would open the file otherwise.
  async function drop(name) {
    const report = page.locator('#dcf-report');
    await report.evaluate((element) => { element.textContent = ''; delete element.dataset.status; });
    const box = await report.boundingBox();
    const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const data = { items: [], files: [join(FIXTURES, name)], dragOperationsMask: 1 };
    const browserInput = await page.context().newCDPSession(page);
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await browserInput.send('Input.dispatchDragEvent', { type, ...at, data });
    }
    await browserInput.detach();
    await page.locator('#dcf-report[data-status]').waitFor();
    return { status: Number(await report.getAttribute('data-status')), text: await report.textContent() };
  }

  for (const [name, before] of [['wrong_signature.dcf', 'correct.dcf'], ['correct.dcf', 'wrong_signature.dcf']]) {
    test(`${name} dropped on the panel gives the report of the same file chosen, and signs`, async () => {
      const chosen = await choose(name);
      await choose(before);
      assert.deepEqual(await drop(name), chosen);
      assert.equal(page.url(), pageUrl);
      assert.equal(await page.locator('#dcf-chosen').textContent(), name);
      const folder = mkdtempSync(join(tmpdir(), 'tessarel-sign-'));
      runNative(['sign', '-o', join(folder, 'native'), name], { cwd: FIXTURES });
      const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#dcf-sign').click()]);
      assert.equal(download.suggestedFilename(), name);
      await download.saveAs(join(folder, 'page'));
      assert.deepEqual(readFileSync(join(folder, 'page')), readFileSync(join(folder, 'native')));
    });
  }

  test('the panel says the file stays on the computer', async () => {
    assert.match(await page.locator('#dcf-panel').textContent(), /never leaves this computer/);
  });
});
