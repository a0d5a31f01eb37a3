"""The Windows window program under Wine, as a person uses it: on an X server of its own
with openbox, the window found by its caption, its controls read back with
window_walker.exe, clicked and typed into with xdotool, closed through the window
manager; the settings file in the Wine prefix, also one as the Linux program writes it.
A screenshot of each language lands in OUTPUT_FOLDER. --help and --version answer on
the standard output the program was given, or in a message box when it has none.

usage: window_under_wine.py WINE_RUN PREFIX PROGRAM WALKER OUTPUT_FOLDER VERSION"""

import os
import subprocess
import sys
import tempfile
import unittest

from winewindow import (APPLICATION_TITLE, click, DIALOG_CLASS, EDIT_CLASS, FRAME_CLASS, pages,
                        SETTINGS_IN_PREFIX, shown, text_fields, Walker, WineCopy)

from windowdriver import DEFAULT_FIELDS, settings_file, TITLE, wait_for, XSession  # noqa: E402
from language_test import ENGLISH, GERMAN  # noqa: E402

WINE_RUN = PREFIX = PROGRAM = WALKER = OUTPUT = VERSION = None
SESSION = None
DEFAULTS = {"HEX": ["0x250D"], "DEC": [" 9485"]}


def setUpModule():
    global SESSION
    SESSION = XSession(window_manager=True).__enter__()
    unittest.addModuleCleanup(SESSION.__exit__, None, None, None)


def results(controls):
    """The texts shown in the two result frames, the signature in hex and in decimal:
    by the frames' captions, the same in both languages but for DEC and DEZ."""
    frames = {c["text"].strip(): c["rect"] for c in shown(controls, FRAME_CLASS)
              if c["text"].strip() in ("HEX", "DEC", "DEZ")}

    def inside(control, frame):
        x, y, width, height = control["rect"]
        left, top, frame_width, frame_height = frame
        return (left <= x + width / 2 <= left + frame_width
                and top <= y + height / 2 <= top + frame_height)

    return {("DEC" if name == "DEZ" else name): [c["text"] for c in shown(controls, "Static")
                                                 if inside(c, frame)]
            for name, frame in frames.items()}


class WindowUnderWine(unittest.TestCase):
    def setUp(self):
        self.settings = os.path.join(PREFIX, SETTINGS_IN_PREFIX)
        if os.path.exists(self.settings):
            os.remove(self.settings)
        self.addCleanup(lambda: os.path.exists(self.settings) and os.remove(self.settings))

    def place_at(self, left, top):
        """A settings file as the Linux program leaves it: English, the window at (left, top)."""
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        with open(self.settings, "wb") as file:
            file.write(settings_file(top, left, 1))

    def start(self):
        copy = WineCopy(WINE_RUN, PROGRAM, WALKER, SESSION)
        self.addCleanup(copy.kill)
        return copy

    def wait_for_controls(self, copy, condition, what):
        return wait_for(lambda: (lambda c: condition(c) and c)(copy.controls()), 30, what, 0.2)

    def check_language(self, controls, expected):
        texts = {c["text"] for c in controls}
        [box] = [c for c in controls if c["class"] == "TComboBox"]
        self.assertEqual(box["text"], expected["box"])
        self.assertEqual([page["text"] for page in pages(controls)], expected["pages"])
        for part in ["buttons", "labels"]:
            with self.subTest(part=part):
                self.assertEqual(set(expected[part]) - texts, set())

    def screenshot(self, name):
        path = os.path.join(OUTPUT, name)
        SESSION.screenshot(path)
        print(f"screenshot: {path}", flush=True)

    def test_first_start_shows_the_defaults_and_the_close_writes_the_settings(self):
        copy = self.start()
        window, controls = copy.read()
        self.assertEqual(window["text"], TITLE)
        # A script finds the window and its controls by the original program's classes,
        # in its order: the page control with its five pages, then the controls below.
        self.assertEqual(window["class"], "TForm1")
        on_form = [c["class"] for c in controls if c["parent"] == window["handle"]]
        self.assertEqual(on_form, ["TPageControl", "TButton", "TGroupBox", "TGroupBox", "TBitBtn"])
        [page_control] = [c for c in controls if c["class"] == "TPageControl"]
        self.assertEqual([c["class"] for c in controls if c["parent"] == page_control["handle"]],
                         ["PageButton"] * 5 + ["TTabSheet"] * 5)
        self.assertEqual({c["class"] for c in controls} - {"Static"},
                         {"TPageControl", "PageButton", "TTabSheet", "TEdit", "TMemo",
                          "TComboBox", "TButton", "TGroupBox", "TBitBtn"})
        self.assertEqual([page["selected"] for page in pages(controls)],
                         [True, False, False, False, False])
        self.assertEqual(window["client"][2:], [720, 441])
        # A fixed frame with system menu and minimise; maximise shown disabled.
        self.assertEqual([window[k] for k in ["sysmenu", "minimizebox", "maximizebox", "sizable"]],
                         [True, True, False, False])

        self.assertEqual(text_fields(controls), DEFAULT_FIELDS[:5])
        edits = [c for c in controls if c["class"] in (EDIT_CLASS, "TMemo") and not c["readonly"]]
        every_field = [c["text"] for c in edits if not c["multiline"]]
        self.assertEqual(sorted(every_field), sorted(text for _, text in DEFAULT_FIELDS))
        # The memo takes typing: its disclaimer is the only text of more than one line.
        [memo] = [c for c in edits if c["multiline"]]
        self.assertTrue(memo["text"].startswith("Zelk assumes no responsibility"), memo["text"])
        self.assertEqual(results(controls), DEFAULTS)
        self.check_language(controls, ENGLISH)
        # The frames' captions in the window's navy, as on Linux: the caption line is the
        # frame's top 14 pixels, above the result.
        left, top = window["client"][:2]
        for frame in shown(controls, FRAME_CLASS):
            x, y, width, _ = frame["rect"]
            line = SESSION.grab(left + x, top + y, width, 14).pixels
            navy = sum(line[i:i + 3] == b"\x00\x00\x80" for i in range(0, len(line), 3))
            self.assertGreater(navy, 10, f"the caption of {frame['text']!r} is not navy")
        # The language box as large as the layout has it, its list closed.
        [box] = [c for c in controls if c["class"] == "TComboBox"]
        self.assertEqual(box["rect"][2:], [113, 22])
        self.screenshot("tessarel-wine-english.png")

        self.assertFalse(os.path.exists(self.settings), "the start wrote the settings file")
        left, top = window["rect"][:2]
        self.assertEqual(copy.close(), 0)
        with open(self.settings, "rb") as file:
            self.assertEqual(file.read(), settings_file(top, left, 1))

    def test_an_even_cob_id_is_set_back_and_a_page_click_calculates(self):
        copy = self.start()
        controls = copy.controls()
        [cob_id] = [c for c in shown(controls, EDIT_CLASS) if c["text"] == "0x101"]
        copy.click(cob_id)
        self.wait_for_controls(copy, lambda cs: any(c["focused"] and c["handle"] == cob_id["handle"]
                                                    for c in cs), "COB-ID1 focused")
        copy.xdotool("key", "ctrl+a")
        copy.xdotool("type", "0x120")
        field = lambda cs: next(c for c in cs if c["handle"] == cob_id["handle"])
        self.wait_for_controls(copy, lambda cs: field(cs)["text"] == "0x120", "0x120 typed")

        copy.xdotool("key", "Tab")
        controls = self.wait_for_controls(copy, lambda cs: field(cs)["text"] == "0x101",
                                          "COB-ID1 set back to 0x101")
        self.assertEqual(results(controls), DEFAULTS)
        # Tab went on to the next field of the page: COB-ID2.
        [focused] = [c for c in controls if c["focused"]]
        self.assertEqual((focused["parent"], focused["text"]), (cob_id["parent"], "0x102"))

        copy.click(pages(controls)[2])
        controls = self.wait_for_controls(
            copy, lambda cs: results(cs) == {"HEX": ["0xC537"], "DEC": ["50487"]},
            "the safety position page's signature")
        self.assertEqual(text_fields(controls), DEFAULT_FIELDS[10:12])
        self.assertEqual(copy.close(), 0)

    def test_closed_while_minimised_it_opens_where_it_was(self):
        self.place_at(150, 120)
        copy = self.start()
        window, _ = copy.read()
        self.assertEqual(window["rect"][:2], [150, 120])
        copy.xdotool("windowminimize", "--sync", str(copy.window.id))
        wait_for(lambda: copy.read()[0]["minimized"], 30, "the window minimised")
        self.assertEqual(copy.close(), 0)
        with open(self.settings, "rb") as file:
            self.assertEqual(file.read(), settings_file(120, 150, 1))

        again = self.start()
        window, _ = again.read()
        self.assertFalse(window["minimized"])
        self.assertEqual(window["rect"][:2], [150, 120])
        self.assertEqual(again.close(), 0)

    def test_german_by_the_language_box_and_the_settings_across_starts(self):
        self.place_at(150, 120)
        copy = self.start()
        window, controls = copy.read()
        self.assertEqual(window["rect"][:2], [150, 120])

        copy.click(pages(controls)[4], window)
        box = lambda cs: next(c for c in cs if c["class"] == "TComboBox")
        self.wait_for_controls(copy, lambda cs: box(cs)["visible"], "the settings page")
        copy.click(box(controls), window)
        copy.xdotool("key", "Up", "Return")
        controls = self.wait_for_controls(copy, lambda cs: box(cs)["text"] == GERMAN["box"],
                                          "German chosen")
        self.check_language(controls, GERMAN)
        self.screenshot("tessarel-wine-german.png")
        self.assertEqual(copy.close(), 0)
        with open(self.settings, "rb") as file:
            self.assertEqual(file.read(), settings_file(120, 150, 0))

        again = self.start()
        window, controls = again.read()
        self.assertEqual(window["rect"][:2], [150, 120])
        self.check_language(controls, GERMAN)
        self.assertEqual(again.close(), 0)


class CommandLineAnswers(unittest.TestCase):
    def test_help_and_version_go_to_the_standard_output_given_without_a_window(self):
        for option, starts in [("--version", f"tessarel {VERSION}\n"),
                               ("--help", "Usage: tessarel ")]:
            with self.subTest(option=option), tempfile.TemporaryFile() as output:
                result = subprocess.run([WINE_RUN, PROGRAM, option], stdout=output,
                                        stderr=subprocess.DEVNULL, env=SESSION.environment(),
                                        timeout=120)
                output.seek(0)
                printed = output.read().decode()
                self.assertEqual(result.returncode, 0, printed)
                self.assertTrue(printed.startswith(starts), printed)
                self.assertNotIn("\r", printed)  # line ends as the command line's
                self.assertIsNone(SESSION.find_window(TITLE))

    def test_started_without_a_standard_output_the_version_shows_in_a_message_box(self):
        # start gives the program no standard handles, as the desktop's shortcuts do.
        with tempfile.TemporaryFile() as log:
            process = subprocess.Popen([WINE_RUN, "start", "/wait", "/unix", PROGRAM, "--version"],
                                       stdout=log, stderr=log, env=SESSION.environment())
            try:
                found = Walker(WINE_RUN, WALKER, SESSION).read(APPLICATION_TITLE, DIALOG_CLASS,
                                                                wait=60)
                self.assertIsNotNone(found, "no message box")
                box, controls = found
                self.assertEqual([c["text"] for c in shown(controls, "Static") if c["text"]],
                                 [f"tessarel {VERSION}"])
                [ok] = [c for c in shown(controls, "Button") if c["text"] == "OK"]
                click(SESSION, box, ok)
                self.assertEqual(process.wait(timeout=60), 0)
                self.assertIsNone(SESSION.find_window(TITLE))
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()


if __name__ == "__main__":
    WINE_RUN, PREFIX, PROGRAM, WALKER, OUTPUT, VERSION = sys.argv[1:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
