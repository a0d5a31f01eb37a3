// The core in the page against the native command line: the same batches of field
// texts through both give the same answers, byte for byte.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch, openWindow } from './Browser.mjs';
import { runInPage, runNative } from './CommandLine.mjs';

const PARAMETERS = {
  srdo1: ['direction', 'refresh-time', 'srvt', 'cob-id1', 'cob-id2'],
  srdo2: ['direction', 'refresh-time', 'srvt', 'cob-id1', 'cob-id2'],
  position: ['rotation-direction', 'preset-value'],
  speed: ['rotation-direction', 'preset-value', 'speed-source', 'integration-time', 'multiplier', 'divisor'],
};

// The known values and the corners of the text reading.
const EDGE_TEXTS = [
  '', '0', '0x0', '0x', 'x1', '0X1F', '0x01', '1', '2', '0x101', '0x120', '0x7FF', '0x800', '0xFFFF',
  '0x10000', '0xFFFFFFFF', '0x100000000', '4294967295', '4294967296', '-1', '+1', ' 0x10', '0x10 ',
  '"0x 10"', '"  "', '0x1g', '00000000000000000000001', '0x000000000000000000001', '99999999999999999999',
  '025', '0b101', '1e3', '0x-1', '--1', '0x+1', '12abc', 'abc',
];

// A seeded generator, so that a failure can be repeated.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 0x100000000;
  };
}

function randomText(next) {
  const alphabets = ['0123456789', '0123456789abcdefABCDEFxX', '0123456789xX +-', '0x123456789abcdefgz-+ .,'];
  const alphabet = alphabets[Math.floor(next() * alphabets.length)];
  const length = Math.floor(next() * 12);
  let text = next() < 0.5 ? '0x' : '';
  for (let i = 0; i < length; i += 1) {
    text += alphabet[Math.floor(next() * alphabet.length)];
  }
  return /\s/.test(text) || text === '' ? `"${text}"` : text;
}

function batch(lines) {
  return `${lines.join('\n')}\n`;
}

function edgeLines() {
  const lines = [];
  for (const [page, names] of Object.entries(PARAMETERS)) {
    lines.push(page);
    for (const name of names) {
      for (const text of EDGE_TEXTS) {
        lines.push(`${page} ${name}=${/\s/.test(text) || text === '' ? (text.startsWith('"') ? text : `"${text}"`) : text}`);
      }
    }
  }
  return lines;
}

function randomLines(count, seed) {
  const next = random(seed);
  const pages = Object.keys(PARAMETERS);
  const lines = [];
  for (let i = 0; i < count; i += 1) {
    const page = pages[Math.floor(next() * pages.length)];
    const words = [page];
    for (const name of PARAMETERS[page]) {
      if (next() < 0.6) {
        words.push(`${name}=${randomText(next)}`);
      }
    }
    lines.push(words.join(' '));
  }
  return lines;
}

let browser;
let page;
before(async () => {
  browser = await launch();
  ({ page } = await openWindow(browser));
});
after(async () => {
  await browser.close();
});

const OPTIONS = [[], ['--substitute'], ['--json', '--substitute'], ['--record']];

test('every page\'s defaults, the known values and the corners of the text reading', async () => {
  const input = batch(edgeLines());
  for (const options of OPTIONS) {
    const words = ['--batch', '-', ...options];
    assert.deepEqual(await runInPage(page, words, input), runNative(words, { input }), words.join(' '));
  }
});

test('a few thousand random texts', async () => {
  const input = batch(randomLines(3000, 26));
  for (const options of OPTIONS) {
    const words = ['--batch', '-', ...options];
    const native = runNative(words, { input });
    assert.ok(native.out.length > 0);
    assert.deepEqual(await runInPage(page, words, input), native, words.join(' '));
  }
});
