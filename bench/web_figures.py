#!/usr/bin/python3
"""The browser edition's figures beside their floors, in the system's Chromium: time from
navigation to the first signature shown against a blank page's first frame, both opened
from the disk in the same run; the one file's size against the site's separate files;
the calculation pass in a page against the native pass. The web build is the web
preset's, build/web; bench/web/figures.mjs does the timing. bench/run runs this part
among the others; by itself it runs as below, BUILD_DIR the optimised build.

usage: bench/web_figures.py BUILD_DIR"""

import gzip
import json
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB_BUILD = os.path.join(ROOT, "build", "web")
SITE_FILES = ("index.html", "index.js", "index.wasm")
RUNS = 20


def needed(path, what):
    if not os.path.exists(path):
        raise RuntimeError(f"{path} is not there; {what}")
    return path


def web_build(name):
    return needed(os.path.join(WEB_BUILD, name),
                  "build the browser edition first: ./dev web")


def sizes(paths):
    """(bytes, bytes once gzip -9 compressed) of the files together."""
    raw = compressed = 0
    for path in paths:
        with open(path, "rb") as content:
            data = content.read()
        raw += len(data)
        compressed += len(gzip.compress(data, 9))
    return raw, compressed


def timings(build):
    page = web_build("tessarel.html")
    page_pass = web_build(os.path.join("bench", "page_pass.js"))
    native = needed(os.path.join(build, "bench", "signature_bench"), "build it first")
    needed(os.path.join(ROOT, "web", "node_modules", "playwright-core"),
           "install the browser tests' packages first: ./dev web")
    needed("/usr/bin/chromium", "install it first: ./dev web")
    result = subprocess.run(["node", os.path.join(ROOT, "bench", "web", "figures.mjs"), page_pass,
                             native, str(RUNS)], env={**os.environ, "TESSAREL_PAGE": page},
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"bench/web/figures.mjs failed:\n{result.stderr[-2000:]}")
    return json.loads(result.stdout)


def report(build):
    """Prints the figures; returns the page's pass against the native pass."""
    figures = timings(build)
    print(f"== the browser edition in Chromium {figures['browser']}, headless, "
          "opened from the disk")
    print(f"navigation to shown, {RUNS} runs each, interleaved, each in a fresh context")
    print(f"{'':<40} {'median ms':>10} {'min ms':>8} {'max ms':>8}")
    medians = {}
    for name, label in (("page", "tessarel.html, first signature"),
                        ("blank", "blank page, first frame")):
        times = figures["startUp"][name]
        medians[name] = statistics.median(times)
        print(f"{label:<40} {medians[name]:>10.1f} {min(times):>8.1f} {max(times):>8.1f}")
    print(f"the first signature against the blank page: {medians['page'] / medians['blank']:.1f}x "
          f"the time, {medians['page'] - medians['blank']:.0f} ms more")

    single = sizes([web_build("tessarel.html")])
    site = sizes([web_build(os.path.join("site", name)) for name in SITE_FILES])
    print(f"{'size':<40} {'bytes':>10} {'gzip -9':>8}")
    print(f"{'tessarel.html, the one file':<40} {single[0]:>10} {single[1]:>8}")
    print(f"{'site/: ' + ', '.join(SITE_FILES):<40} {site[0]:>10} {site[1]:>8}")
    print(f"the one file against the separate files: {single[0] / site[0]:.2f}x the bytes, "
          f"{single[1] / site[1]:.2f}x compressed")

    passes = {name: statistics.median(times) for name, times in figures["pass"].items()}
    print(f"{'one pass, SRDO 1 page, 5 rounds':<40} {'wall ns':>10}")
    print(f"{'in the page (WebAssembly)':<40} {passes['page']:>10.1f}")
    print(f"{'native (signature_bench)':<40} {passes['native']:>10.1f}")
    return passes['page'] / passes['native']


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.splitlines()[-1])
    try:
        print(f"the page's pass against the native pass: {report(sys.argv[1]):.1f}x")
    except (OSError, RuntimeError) as error:
        sys.exit(f"bench/web_figures.py: the browser's figures could not be measured: {error}")
