// The page as separate files (build/web/site/), served as any static web server serves
// them: Python's, on loopback. The page asks that server for its parts and nothing else.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { launch, openWindow, results } from './Browser.mjs';
import { runNative } from './CommandLine.mjs';

const FIXTURES = fileURLToPath(new URL('../e2e/dcf/fixtures/', import.meta.url));

let server;
let origin;
const served = [];

// Port 0: the system picks a free one, which the server names on its first line.
function startServer() {
  server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1',
    '--directory', process.env.TESSAREL_SITE, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  server.stderr.setEncoding('utf8');
  server.stderr.on('data', (log) => {
    for (const [, path] of log.matchAll(/"GET (\S+) HTTP/g)) {
      served.push(path);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`the server ended with ${code}`)));
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (line) => {
      const port = /port (\d+)/.exec(line);
      if (port) {
        resolve(`http://127.0.0.1:${port[1]}`);
      }
    });
  });
}

let browser;
before(async () => {
  origin = await startServer();
  browser = await launch();
});
after(async () => {
  await browser.close();
  server.kill();
});

async function fresh(t) {
  const opened = await openWindow(browser, { acceptDownloads: true }, `${origin}/`);
  t.after(() => opened.context.close());
  return opened;
}

// Every request the page made, each on the server; data: addresses are the page's own.
function asked(requests) {
  const fetched = requests.filter((url) => !url.startsWith('data:') && !url.startsWith('blob:'));
  for (const url of fetched) {
    assert.equal(new URL(url).origin, origin, url);
  }
  return fetched.map((url) => new URL(url).pathname);
}

describe('the site from a web server', () => {
  test('the window shows the default signature, its parts fetched from that server only', async (t) => {
    const { page, requests, errors } = await fresh(t);
    assert.deepEqual(await results(page), { hex: '0x250D', dec: ' 9485' });
    assert.deepEqual(asked(requests), ['/', '/index.js', '/index.wasm']);
    // What the server saw: the same, besides the browser's own ask for a tab icon.
    assert.deepEqual([...new Set(served)].filter((path) => path !== '/favicon.ico').sort(),
      ['/', '/index.js', '/index.wasm']);
    assert.deepEqual(errors, []);
  });

  test('the panel checks and signs a chosen file as the command line does', async (t) => {
    const { page, requests, errors } = await fresh(t);
    const name = 'wrong_signature.dcf';
    const folder = mkdtempSync(join(tmpdir(), 'tessarel-site-'));
    const check = runNative(['check', name], { cwd: FIXTURES });
    await page.locator('#dcf-file').setInputFiles(join(FIXTURES, name));
    const report = page.locator('#dcf-report[data-status]');
    await report.waitFor();
    assert.equal(Number(await report.getAttribute('data-status')), check.status);
    assert.equal(await report.textContent(), Buffer.from(check.out + check.err, 'latin1').toString('utf8'));

    runNative(['sign', '-o', join(folder, 'native'), name], { cwd: FIXTURES });
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#dcf-sign').click()]);
    await download.saveAs(join(folder, 'page'));
    assert.deepEqual(readFileSync(join(folder, 'page')), readFileSync(join(folder, 'native')));
    assert.deepEqual(asked(requests), ['/', '/index.js', '/index.wasm']);
    assert.deepEqual(errors, []);
  });
});
