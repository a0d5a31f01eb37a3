"""The print of the Windows window under Wine, through the host's CUPS as Wine offers it:
the print button clicked, the printer set-up dialog confirmed, then one job of one page
and no title in the private PDF queue of tests/print/cups_fixture.py; the page, read at
the screen's 96 dots per inch, holds the window's client area at the printable corner as
it is on the screen (CASE PrintedPage). A queue that takes no job: the error box, and
the window goes on (CASE RefusedJob). Runs inside `cups_fixture.py run`.

usage: print_under_wine.py WINE_RUN PROGRAM WALKER CASE"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from winewindow import APPLICATION_TITLE, DIALOG_CLASS, EDIT_CLASS, shown, WineCopy

from windowdriver import wait_for, XSession  # noqa: E402

WINE_RUN = PROGRAM = WALKER = None
PRINT = "     Print"  # the print button's English caption
SCREEN_DPI = 96
WHITE = 250  # paper, against the window's grey


def fixture(*arguments):
    return subprocess.run(["/usr/bin/python3", os.environ["TESSAREL_PRINT_FIXTURE"], *arguments],
                          capture_output=True, text=True, check=True).stdout.strip()


def grey_page(pdf, folder):
    """The first page at 96 dots per inch: (width, height, one grey byte a pixel)."""
    stem = os.path.join(folder, "page")
    subprocess.run(["pdftoppm", "-r", str(SCREEN_DPI), "-gray", "-singlefile", pdf, stem],
                   check=True)
    with open(stem + ".pgm", "rb") as file:
        data = file.read()
    _, width, height, _, pixels = re.match(rb"(P5)\s+(\d+)\s+(\d+)\s+(\d+)\s(.*)", data,
                                               re.S).groups()
    return int(width), int(height), pixels


def marked(width, height, pixels):
    """(left, top, width, height) of everything on the page that is not paper."""
    rows = [y for y in range(height) if min(pixels[y * width:(y + 1) * width]) < WHITE]
    columns = [x for x in range(width) if min(pixels[x::width]) < WHITE]
    return columns[0], rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1


def job_names():
    """The title of each job the queue has printed, from the server's page log."""
    with open(os.path.join(os.environ["TESSAREL_PRINT_ROOT"], "log", "page_log")) as log:
        # printer user job [time] page copies billing host NAME media sides
        return [re.match(r"\S+ \S+ \S+ \[[^]]*\] \S+ \S+ \S+ \S+ (.*) \S+ \S+$", line).group(1)
                for line in log.read().splitlines()]


class Printing(unittest.TestCase):
    def setUp(self):
        self.session = XSession(window_manager=True).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.copy = WineCopy(WINE_RUN, PROGRAM, WALKER, self.session)
        self.addCleanup(self.copy.kill)

    def print_confirmed(self):
        """Clicks the print button and confirms the printer set-up dialog."""
        window, controls = self.copy.read()
        [button] = [c for c in shown(controls, "TBitBtn") if c["text"] == PRINT]
        self.copy.click(button, window)
        dialog, dialog_controls = self.copy.walker.read(kind=DIALOG_CLASS, wait=60)
        [ok] = [c for c in shown(dialog_controls, "Button") if c["text"] == "OK"]
        self.copy.click(ok, dialog)


class PrintedPage(Printing):
    def test_one_untitled_page_with_the_window_as_on_screen(self):
        window, controls = self.copy.read()
        left, top, width, height = window["client"]
        screen = self.session.grab(left, top, width, height)
        self.print_confirmed()
        [pdf] = fixture("wait", "--count", "1", "--timeout", "120").splitlines()
        self.assertEqual(self.copy.close(), 0)

        self.assertEqual(fixture("jobs"), "1")
        self.assertEqual(job_names(), [""])
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True)
        self.assertRegex(info.stdout, re.compile(r"^Pages: +1$", re.M))

        with tempfile.TemporaryDirectory() as folder:
            page_width, page_height, pixels = grey_page(pdf, folder)
        # The queue's printable area is the whole page: the print starts at its corner.
        place = marked(page_width, page_height, pixels)
        self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(place, (0, 0, width, height))),
                        f"printed at {place}, the window is {width} x {height}")
        printed = [pixels[y * page_width + x] for y in range(height) for x in range(width)]
        shown_grey = [(30 * screen.pixels[i] + 59 * screen.pixels[i + 1]
                       + 11 * screen.pixels[i + 2]) // 100
                      for i in range(0, len(screen.pixels), 3)]
        difference = sum(abs(a - b) for a, b in zip(printed, shown_grey)) / len(printed)
        self.assertLess(difference, 8, "the print is not the window as on the screen")
        # The texts a person reads off the paper are there: the fields' and the results'.
        texts = ("0x101", "0x250D", " 9485")
        read_off = {c["text"]: c["rect"] for c in shown(controls)
                    if c["class"] in (EDIT_CLASS, "Static") and c["text"] in texts}
        self.assertEqual(len(read_off), 3, read_off)
        for text, (x, y, w, h) in read_off.items():
            dark = sum(pixels[row * page_width + column] < 128
                       for row in range(y, y + h) for column in range(x, x + w))
            self.assertGreater(dark, 20, text)


class RefusedJob(Printing):
    """The queue takes no job (`cups_fixture.py run --queue-state rejecting`)."""

    def test_the_error_box_says_so_and_the_window_goes_on(self):
        self.print_confirmed()
        box, box_controls = self.copy.walker.read(caption=APPLICATION_TITLE, kind=DIALOG_CLASS,
                                                  wait=60)
        self.assertTrue([c for c in shown(box_controls, "Static") if c["text"].strip()],
                        "the error box has no message")
        [ok] = [c for c in shown(box_controls, "Button") if c["text"] == "OK"]
        self.copy.click(ok, box)
        wait_for(lambda: not self.copy.walker.read(caption=APPLICATION_TITLE, kind=DIALOG_CLASS),
                 30, "the error box to close")
        self.assertEqual(fixture("jobs"), "0")
        self.assertEqual(self.copy.close(), 0)


if __name__ == "__main__":
    WINE_RUN, PROGRAM, WALKER, CASE = sys.argv[1:]
    unittest.main(argv=sys.argv[:1] + [CASE], verbosity=2)
