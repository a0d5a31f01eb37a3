#!/usr/bin/python3
"""The private print server from the outside: a page printed through Qt lands
as a one-page PDF with the drawing in its place, a broken queue shows through
to the program as far as Qt lets it, and nothing runs on after a stop.

usage: test_print_fixture.py PROBE [unittest options]
"""

import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cups_fixture  # noqa: E402

PROBE = None
BACKENDS = ("cups-pdf", "private")


def probe(server, *args, between=None):
    """Runs the probe against server, calling between() once it has chosen
    its printer; returns its exit status, its report and its whole output."""
    env = server.environment()
    env["QT_QPA_PLATFORM"] = "offscreen"
    command = [PROBE, *args, *(["--pause"] if between else [])]
    with subprocess.Popen(command, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True) as running:
        output = ""
        if between:
            output = running.stdout.readline()
            between()
        output += running.communicate("\n", timeout=120)[0]
    report = {}
    for line in output.splitlines():
        key, _, value = line.partition(": ")
        report.setdefault(key, value)
    return running.returncode, report, output


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    assert magic == b"P5" and depth == b"255", path
    width, height = int(width), int(height)
    return width, height, pixels[:width * height]


def rasterise(pdf, folder):
    """The page in grey at 72 dpi, so one pixel is one point."""
    stem = os.path.join(folder, "page")
    subprocess.run(["pdftoppm", "-r", "72", "-gray", "-singlefile", pdf, stem], check=True,
                   capture_output=True, timeout=60)
    return read_pgm(stem + ".pgm")


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True,
                          timeout=60).stdout
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


class Page:
    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def region(self, left, top, right, bottom):
        return [self.pixels[y * self.width + x] for y in range(top, bottom)
                for x in range(left, right)]


class ServerCase(unittest.TestCase):
    def start_server(self, backend):
        server = cups_fixture.PrintServer(backend)
        try:
            server.start()
        except cups_fixture.FixtureError as error:
            if backend == "cups-pdf":
                self.skipTest(f"cups-pdf cannot run here: {error}")
            raise
        self.addCleanup(server.stop)
        server.add_pdf_queue()
        return server


class PrintedPage(ServerCase):
    def test_one_page_with_the_drawing_in_place(self):
        for backend in BACKENDS:
            with self.subTest(backend=backend):
                server = self.start_server(backend)
                self.assertEqual(server.backend, backend)

                _, listing, output = probe(server, "list")
                self.assertIn("printer: TessarelPDF state=idle", output.splitlines())
                self.assertEqual(listing["default"], "TessarelPDF")

                status, report, output = probe(server, "print")
                self.assertEqual(status, 0, output)
                self.assertEqual(report["printer"], "TessarelPDF")
                self.assertEqual(report["format"], "native")
                self.assertEqual((report["begin"], report["end"]), ("true", "true"))

                pdfs = server.wait_for_output()
                self.assertEqual(len(pdfs), 1)
                self.assertEqual(os.path.dirname(pdfs[0]), server.output_dir)
                self.assertEqual(page_count(pdfs[0]), 1)
                self.check_drawing(pdfs[0], report["printable-points"], server.root)

    def check_drawing(self, pdf, printable, folder):
        page = Page(*rasterise(pdf, folder))
        self.assertEqual((page.width, page.height), (595, 842))  # A4, the PPD's default
        x, y = (round(float(v)) for v in printable.split()[:2])
        inch = 72
        black = page.region(x + inch + 2, y + inch + 2, x + 3 * inch - 2, y + 2 * inch - 2)
        self.assertLess(max(black), 64, "the rectangle is not where it was drawn")
        frame = (page.region(x + inch - 4, y + inch, x + inch - 2, y + 2 * inch) +
                 page.region(x + 3 * inch + 2, y + inch, x + 3 * inch + 4, y + 2 * inch) +
                 page.region(x + inch, y + inch - 4, x + 3 * inch, y + inch - 2) +
                 page.region(x + inch, y + 2 * inch + 2, x + 3 * inch, y + 2 * inch + 4))
        self.assertGreater(min(frame), 192, "the rectangle is larger than drawn")
        text = page.region(x + inch, y + 2 * inch + 16, x + 5 * inch, y + 3 * inch + 16)
        self.assertGreater(sum(1 for v in text if v < 128), 300, "no text under the rectangle")
        rest = page.region(0, y + 3 * inch + 24, page.width, page.height)
        self.assertGreater(min(rest), 192, "marks below the drawing")


class Failures(ServerCase):
    """What a program sees of a queue that cannot print, and what the queue did.
    Qt's print succeeds in every case; only the queue's presence and state,
    asked before printing, tell."""

    CASES = [
        # done to the queue before the print, after choosing the printer;
        # the probe's queue report; jobs the server was given
        ("disable", None, "error", 1),  # held in the queue
        ("reject", None, "idle", 0),  # refused, and Qt does not say so
        (None, "remove", "missing", 0),  # gone after a confirmed dialog
        (None, "disable", "error", 1),
    ]

    def test_broken_queues(self):
        for before, after, queue, jobs in self.CASES:
            with self.subTest(before=before, after=after):
                server = self.start_server("auto")
                if before:
                    server.change_queue(before)
                between = (lambda: server.change_queue(after)) if after else None
                status, report, output = probe(server, "print", between=between)
                self.assertEqual(status, 0, output)
                self.assertEqual(report["printer"], "TessarelPDF")
                self.assertEqual(report["queue"], queue)
                self.assertEqual((report["begin"], report["end"]), ("true", "true"))
                self.assertEqual(report["printer-state"], "idle")
                self.assertEqual(server.job_count(), jobs)
                self.assertEqual(server.outputs(), [])

    def test_unknown_printer_name_falls_back_to_the_default(self):
        # Qt keeps its default printer for a name it does not know: a program
        # has to compare the name it asked for with the one it got.
        server = self.start_server("auto")
        status, report, output = probe(server, "print", "NoSuchQueue")
        self.assertEqual(status, 0, output)
        self.assertEqual(report["printer"], "TessarelPDF")
        self.assertEqual(len(server.wait_for_output()), 1)


class Lifetime(unittest.TestCase):
    def test_servers_side_by_side_and_nothing_left_after_stop(self):
        servers = [cups_fixture.PrintServer(), cups_fixture.PrintServer()]
        for server in servers:
            server.start()
            self.addCleanup(server.stop)
            server.add_pdf_queue()
        for server in servers:
            self.assertEqual(probe(server, "print")[0], 0)
        for server in servers:
            self.assertEqual(len(server.wait_for_output()), 1)
        self.assertNotEqual(servers[0].socket_path, servers[1].socket_path)

        for server in servers:
            pid, root = server.process.pid, server.root
            server.stop()
            self.assertFalse(os.path.exists(f"/proc/{pid}"), "cupsd still runs")
            self.assertFalse(os.path.exists(root))
            self.assertEqual(cups_fixture.processes_of(root), [])

    def test_command_line_run(self):
        fixture = [sys.executable, cups_fixture.__file__]
        # The way a test run by the fixture prints, waits and breaks the queue.
        script = ('echo "$TESSAREL_PRINT_ROOT"; '
                  f'fixture="{sys.executable} $TESSAREL_PRINT_FIXTURE"; '
                  'test -d "$TESSAREL_PRINT_OUTPUT" && "$0" print >/dev/null && '
                  'test "$($fixture wait)" = "$(ls "$TESSAREL_PRINT_OUTPUT"/*.pdf)" && '
                  'test "$($fixture jobs)" = 1 && $fixture queue disable && '
                  '"$0" list | grep -qx "printer: $TESSAREL_PRINT_QUEUE state=error" && '
                  '$fixture queue add Second && "$0" print Second >/dev/null && '
                  'test "$($fixture wait --count 2 | wc -l)" = 2 && exit 7')
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        result = subprocess.run([*fixture, "run", "--", "sh", "-c", script, PROBE], env=env,
                                capture_output=True, text=True, timeout=180)
        self.assertEqual(result.returncode, 7, result.stderr)
        root = result.stdout.strip()
        self.assertTrue(root.startswith("/"))
        self.assertEqual(cups_fixture.processes_of(root), [])
        # A failed command keeps the folder for its logs.
        self.assertTrue(os.path.isdir(root), result.stderr)
        shutil.rmtree(root)

        result = subprocess.run([*fixture, "run", "--queue-state", "missing", "--", PROBE, "list"],
                                env=env, capture_output=True, text=True, timeout=180)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("TessarelPDF", result.stdout)


if __name__ == "__main__":
    if os.geteuid() != 0:
        print("the private print server needs root; skipped", file=sys.stderr)
        sys.exit(cups_fixture.SKIP)
    PROBE = sys.argv.pop(1)
    unittest.main()
