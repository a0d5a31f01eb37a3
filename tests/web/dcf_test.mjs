// Device configuration files in the page: the panel's report and signed file against
// the native command line's, for every fixture of the command line's own tests, and
// the files a browser can hand the panel that are none to check.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, truncateSync, writeFileSync } from 'node:fs';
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
let errors;
before(async () => {
  browser = await launch();
  ({ page, errors } = await openWindow(browser, { acceptDownloads: true }));
});
after(async () => {
  await browser.close();
});

const report = () => page.locator('#dcf-report');
const message = () => page.locator('#dcf-message');

async function shown() {
  const status = await report().getAttribute('data-status');
  return { status: status === null ? null : Number(status), text: await report().textContent() };
}

// The report of the file at path, chosen as a person chooses it.
async function choose(path) {
  await report().evaluate((element) => { element.textContent = ''; delete element.dataset.status; });
  await page.locator('#dcf-file').setInputFiles(path);
  await page.locator('#dcf-report[data-status]').waitFor();
  return shown();
}

const fixture = (name) => join(FIXTURES, name);
const asShown = (native) => Buffer.from(native.out + native.err, 'latin1').toString('utf8');
// The page writes nothing but the copy it offers, and says so.
const asSigned = (native) => asShown(native).replace(/^(.*: 0x[0-9A-F]{4}) written$/gm,
  '$1 written into the signed copy');
const signedName = (name) => name.replace(/(\.[^.]*)$/, '-signed$1');

// Signs what is chosen; the download's name and bytes.
async function sign() {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#dcf-sign').click()]);
  const saved = join(mkdtempSync(join(tmpdir(), 'tessarel-sign-')), 'page');
  await download.saveAs(saved);
  return { name: download.suggestedFilename(), bytes: readFileSync(saved) };
}

function nativeSigned(name, words = [], cwd = FIXTURES) {
  const output = join(mkdtempSync(join(tmpdir(), 'tessarel-sign-')), 'native');
  const native = runNative(['sign', ...words, '-o', output, name], { cwd });
  return { native, bytes: native.status === 0 ? readFileSync(output) : null };
}

// Dropped by the browser itself, as from a file manager, at the middle of the element.
async function drop(selector, paths) {
  await report().evaluate((element) => { element.textContent = ''; delete element.dataset.status; });
  const box = await page.locator(selector).boundingBox();
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const data = { items: [], files: paths, dragOperationsMask: 1 };
  const browserInput = await page.context().newCDPSession(page);
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await browserInput.send('Input.dispatchDragEvent', { type, ...at, data });
  }
  await browserInput.detach();
}

describe('the panel', () => {
  for (const name of NAMES) {
    test(`${name}: the check's report is the command line's`, async () => {
      const native = runNative(['check', name], { cwd: FIXTURES });
      const chosen = await choose(fixture(name));
      assert.equal(chosen.status, native.status);
      assert.equal(chosen.text, asShown(native));
    });

    test(`${name}: signing gives the command line's bytes, as a copy of its own name`, async () => {
      const { native, bytes } = nativeSigned(name);
      await choose(fixture(name));
      if (native.status !== 0) {
        await page.locator('#dcf-sign').click();
        await page.locator('#dcf-panel:not([aria-busy])').waitFor();
        assert.equal((await shown()).status, native.status);
        return;
      }
      const signed = await sign();
      assert.equal(signed.name, signedName(name));
      assert.deepEqual(signed.bytes, bytes);
      assert.equal((await shown()).text, asSigned(native));
      assert.match(await message().textContent(), new RegExp(`Signed copy ready: ${signedName(name)}`));
    });
  }

  for (const [name, before] of [['wrong_signature.dcf', 'correct.dcf'], ['correct.dcf', 'wrong_signature.dcf']]) {
    test(`${name} dropped on the panel gives the report of the same file chosen, and signs`, async () => {
      const chosen = await choose(fixture(name));
      await choose(fixture(before));
      await drop('#dcf-report', [fixture(name)]);
      await page.locator('#dcf-report[data-status]').waitFor();
      assert.deepEqual(await shown(), chosen);
      assert.equal(page.url(), pageUrl);
      assert.equal(await page.locator('#dcf-chosen').textContent(), name);
      assert.deepEqual((await sign()).bytes, nativeSigned(name).bytes);
    });
  }

  test('a file dropped on the window is taken as dropped on the panel', async () => {
    const name = 'wrong_signature.dcf';
    await choose(fixture('correct.dcf'));
    await drop('.tessarel-window', [fixture(name)]);
    await page.locator('#dcf-report[data-status]').waitFor();
    assert.equal(page.url(), pageUrl);
    assert.equal((await shown()).text, asShown(runNative(['check', name], { cwd: FIXTURES })));
  });

  test('of two files dropped the first is checked and the panel says the second is not', async () => {
    await drop('#dcf-report', [fixture('correct.dcf'), fixture('node_id.dcf')]);
    await page.locator('#dcf-report[data-status]').waitFor();
    assert.equal(await page.locator('#dcf-chosen').textContent(), 'correct.dcf');
    assert.equal((await shown()).text, asShown(runNative(['check', 'correct.dcf'], { cwd: FIXTURES })));
    assert.equal(await message().textContent(), 'One file at a time: correct.dcf is checked, node_id.dcf is not.');
  });

  test('a file changed on the disk after its check is not signed', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'tessarel-changed-'));
    const path = join(folder, 'correct.dcf');
    writeFileSync(path, readFileSync(fixture('correct.dcf')));
    await choose(path);
    // Another refresh time, and a modification time the browser sees as later.
    writeFileSync(path, readFileSync(path, 'latin1').replace('=0x19', '=0x1A'), 'latin1');
    let downloads = 0;
    const counted = () => { downloads += 1; };
    page.on('download', counted);
    await page.locator('#dcf-sign').click();
    await page.locator('#dcf-panel:not([aria-busy])').waitFor();
    page.off('download', counted);
    assert.equal(downloads, 0);
    assert.match(await message().textContent(), /^correct\.dcf is no longer as it was when it was checked .* so it is not signed/);
    assert.deepEqual(await shown(), { status: null, text: '' });
    assert.equal(await page.locator('#dcf-sign').isDisabled(), true);
  });

  describe('files that are none to check', () => {
    const folder = mkdtempSync(join(tmpdir(), 'tessarel-refused-'));
    // Sparse: as large as they say, taking no room on the disk.
    const large = (name, bytes) => {
      const path = join(folder, name);
      writeFileSync(path, '');
      truncateSync(path, bytes);
      return path;
    };

    for (const [name, bytes] of [['huge.dcf', 1.2e9], ['larger_than_2_gib.dcf', 2.1e9], ['above_the_limit.dcf', (64 << 20) + 1]]) {
      test(`${name} after a good file: the old report goes, the command line's refusal stands`, async () => {
        const path = large(name, bytes);
        await choose(fixture('correct.dcf'));
        const refused = await choose(path);
        const native = runNative(['check', name], { cwd: folder });
        assert.deepEqual(refused, { status: native.status, text: asShown(native) });
        assert.equal(await page.locator('#dcf-chosen').textContent(), name);
        assert.equal(await page.locator('#dcf-sign').isDisabled(), true);
        assert.deepEqual(errors, []);
      });
    }

    test('a folder dropped after a good file: the old report goes, the panel says why', async () => {
      const dropped = join(folder, 'settings.dcf');
      mkdirSync(dropped, { recursive: true });
      await choose(fixture('correct.dcf'));
      await drop('#dcf-report', [dropped]);
      await message().filter({ hasText: /folder/ }).waitFor();
      assert.equal(await message().textContent(), 'settings.dcf is a folder: choose or drop a file.');
      assert.deepEqual(await shown(), { status: null, text: '' });
      assert.equal(await page.locator('#dcf-sign').isDisabled(), true);
      assert.deepEqual(errors, []);
    });
  });

  describe('the node ID', () => {
    // A file whose COB-IDs use $NODEID and that names no node ID of its own.
    const folder = mkdtempSync(join(tmpdir(), 'tessarel-node-'));
    const name = 'no_node_id.dcf';
    writeFileSync(join(folder, name), readFileSync(fixture('node_id.dcf'), 'latin1')
      .replace(/^NodeID=.*\r?\n/m, ''), 'latin1');
    const nodeId = () => page.locator('#dcf-node-id');
    const give = async (text) => {
      await report().evaluate((element) => { element.textContent = ''; delete element.dataset.status; });
      await nodeId().fill(text);
      await nodeId().press('Tab');
    };

    test('is used as --node-id by the check and the signing', async () => {
      await give('');
      const without = await choose(join(folder, name));
      assert.equal(without.text, asShown(runNative(['check', name], { cwd: folder })));
      assert.match(without.text, /cannot be read without a node ID/);
      for (const given of ['1', '0x7']) {
        await give(given);
        await page.locator('#dcf-report[data-status]').waitFor();
        const native = runNative(['check', '--node-id', given, name], { cwd: folder });
        assert.deepEqual(await shown(), { status: native.status, text: asShown(native) }, given);
        const signed = nativeSigned(name, ['--node-id', given], folder);
        assert.deepEqual((await sign()).bytes, signed.bytes, given);
      }
      await give('');
    });

    for (const refused of ['0', '128', '01', 'x']) {
      test(`'${refused}' is refused as --node-id refuses it, and nothing is checked`, async () => {
        await give('');
        await choose(join(folder, name));
        await give(refused);
        await message().filter({ hasText: /node ID/ }).waitFor();
        assert.match(await message().textContent(), new RegExp(`from 1 to 127 .*not '${refused}'`));
        assert.equal(await nodeId().getAttribute('aria-invalid'), 'true');
        assert.deepEqual(await shown(), { status: null, text: '' });
        assert.equal(await page.locator('#dcf-sign').isDisabled(), true);
        assert.equal(runNative(['check', '--node-id', refused, name], { cwd: folder }).status, 2);
        await give('');
      });
    }
  });

  test('a long file shows that it is being checked before its report comes', async () => {
    // About 20 MB: comment lines that the check reads past.
    const folder = mkdtempSync(join(tmpdir(), 'tessarel-long-'));
    const path = join(folder, 'long.dcf');
    writeFileSync(path, readFileSync(fixture('correct.dcf'), 'latin1') + `;${'x'.repeat(78)}\n`.repeat(250000), 'latin1');
    await report().evaluate((element) => { element.textContent = ''; delete element.dataset.status; });
    await page.evaluate(() => {
      window.busyShown = [];
      const panel = document.getElementById('dcf-panel');
      new MutationObserver(() => {
        if (panel.getAttribute('aria-busy') === 'true') {
          requestAnimationFrame(() => window.busyShown.push(document.getElementById('dcf-message').textContent));
        }
      }).observe(panel, { attributes: true, subtree: true, childList: true, characterData: true });
    });
    await page.locator('#dcf-file').setInputFiles(path);
    await page.locator('#dcf-report[data-status]').waitFor();
    const busy = await page.evaluate(() => window.busyShown);
    assert.ok(busy.includes('Checking long.dcf …'), JSON.stringify(busy));
    assert.equal(await page.locator('#dcf-panel').getAttribute('aria-busy'), null);
  });

  test('the panel speaks the language of the window\'s language box', async () => {
    const language = async (index) => {
      await page.locator('[role=tab]').nth(4).click();
      await page.getByRole('combobox').selectOption({ index });
    };
    const texts = async () => ({
      title: await page.locator('#dcf-title').textContent(),
      sign: await page.locator('#dcf-sign').textContent(),
      message: await message().textContent(),
    });
    const folder = join(mkdtempSync(join(tmpdir(), 'tessarel-language-')), 'Ablage.dcf');
    mkdirSync(folder);
    await drop('#dcf-report', [folder]);
    await message().filter({ hasText: /folder/ }).waitFor();
    await language(0);
    assert.deepEqual(await texts(), {
      title: 'Gerätekonfigurationsdatei', sign: 'Signieren',
      message: 'Ablage.dcf ist ein Ordner: Wählen Sie eine Datei oder ziehen Sie eine hierher.',
    });
    // The command line's report stays its own, in English.
    assert.equal(await report().getAttribute('lang'), 'en');
    await language(1);
    assert.deepEqual(await texts(), {
      title: 'Device configuration file', sign: 'Sign',
      message: 'Ablage.dcf is a folder: choose or drop a file.',
    });
  });

  test('the panel says the file stays on the computer', async () => {
    assert.match(await page.locator('#dcf-panel').textContent(), /never leaves this computer/);
  });
});
