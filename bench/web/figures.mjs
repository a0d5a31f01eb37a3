// The browser edition's timings in the system's Chromium, for bench/web_figures.py:
// navigation to the first signature shown against navigation to a blank page's first
// frame, both from the disk; the calculation pass in a page against the native pass,
// interleaved so that both see the same load. Prints one JSON object.
//
// usage: TESSAREL_PAGE=build/web/tessarel.html node bench/web/figures.mjs PAGE_PASS_JS SIGNATURE_BENCH RUNS
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launch, pageUrl } from '../../tests/web/Browser.mjs';

const [pagePass, signatureBench, runs] = [process.argv[2], process.argv[3], Number(process.argv[4])];

// Runs in the page before its own scripts: the time since navigation began of the first
// frame after the element has text, or, with no selector, after the load event.
function markShown(selector) {
  const shown = () => requestAnimationFrame(() => { window.shownAt = performance.now(); });
  if (!selector) {
    addEventListener('load', shown, { once: true });
    return;
  }
  const observer = new MutationObserver(() => {
    const element = document.querySelector(selector);
    if (element && /\S/.test(element.textContent)) {
      observer.disconnect();
      shown();
    }
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
}

// Each in a fresh context, so that no visit finds the one before it in its storage.
async function timeToShown(browser, url, selector) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(markShown, selector);
  await page.goto(url);
  const shownAt = await (await page.waitForFunction(() => window.shownAt)).jsonValue();
  await context.close();
  return shownAt;
}

async function startUp(browser, folder) {
  const blankFile = join(folder, 'blank.html');
  writeFileSync(blankFile, '<!doctype html><html lang="en"><meta charset="utf-8"><title>blank</title></html>\n');
  const pages = { page: [pageUrl, '[data-name=Label32]'], blank: [pathToFileURL(blankFile).href, ''] };
  const times = { page: [], blank: [] };
  for (let run = -1; run < runs; run += 1) { // the first round warms the caches
    for (const [name, [url, selector]] of Object.entries(pages)) {
      const shownAt = await timeToShown(browser, url, selector);
      if (run >= 0) {
        times[name].push(shownAt);
      }
    }
  }
  return times;
}

// Nanoseconds per pass of one native repetition of half a second.
function nativePass() {
  const run = spawnSync(signatureBench, ['--benchmark_filter=^FullPassOnSrdo1Page$',
    '--benchmark_format=json', '--benchmark_min_time=0.5'], { encoding: 'utf8' });
  if (run.status !== 0) {
    throw new Error(`${signatureBench} failed: ${run.stderr}`);
  }
  return JSON.parse(run.stdout).benchmarks[0].real_time;
}

async function passes(browser, folder) {
  const benchFile = join(folder, 'pass.html');
  writeFileSync(benchFile, '<!doctype html><html lang="en"><meta charset="utf-8"><title>pass</title>' +
    '<script>var Module = { onRuntimeInitialized() { window.ready = true; } };</script>' +
    `<script src="${pathToFileURL(pagePass).href}"></script></html>\n`);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(benchFile).href);
  await page.waitForFunction(() => window.ready);
  // Timed in the page, over enough passes that the page's coarse clock does not count,
  // after a second of them for the browser's optimising compiler.
  const timed = (count) => page.evaluate((count) => {
    const started = performance.now();
    Module._RunPasses(count);
    return performance.now() - started;
  }, count);
  let count = 1000;
  for (let warm = 0; warm < 1000; warm += await timed(count)) {
    count *= 2;
  }
  count = Math.ceil(count * (500 / await timed(count)));
  const figures = { page: [], native: [] };
  for (let run = 0; run < 5; run += 1) {
    figures.page.push((await timed(count)) * 1e6 / count);
    figures.native.push(nativePass());
  }
  await context.close();
  return figures;
}

const folder = mkdtempSync(join(tmpdir(), 'tessarel-web-bench-'));
const browser = await launch();
try {
  const figures = { browser: browser.version(), startUp: await startUp(browser, folder) };
  figures.pass = await passes(browser, folder);
  console.log(JSON.stringify(figures));
} finally {
  await browser.close();
  rmSync(folder, { recursive: true, force: true });
}
