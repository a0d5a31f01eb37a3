"""What the window looks like: each page and the open language list in both
languages, grabbed from the screen under Xvfb and openbox and compared with the
reviewed pictures in reference/, so that every visual change is seen and
approved on purpose. A channel may differ by a little (anti-aliasing); a
picture that differs more is saved with a difference picture (changed pixels
red) in OUTPUT_FOLDER.

To make new reference pictures after a change that is meant, look at them, and
commit them:

    TESSAREL_UPDATE_REFERENCES=1 ctest --test-dir build/default -R window_appearance_end_to_end

usage: appearance_test.py PROGRAM OUTPUT_FOLDER"""

import os
import sys
import tempfile
import time
import unittest

import pyatspi

from picture import Picture, difference_picture, differing_pixels
from gestures_test import Window
from windowdriver import RunningCopy, XSession, wait_for

PROGRAM = None
OUTPUT = None
REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference")
UPDATE = bool(os.environ.get("TESSAREL_UPDATE_REFERENCES"))
TOLERANCE = 24  # of 255, per colour channel


def settings_file(language):
    return f"[Form]\r\nTop=40\r\nLeft=40\r\n[App]\r\nSprache={language}\r\n".encode()


def settled(grab):
    """The picture once two grabs a moment apart agree, else None."""
    first = grab()
    time.sleep(0.2)
    return first if grab() == first else None


class Appearance(unittest.TestCase):
    def check_language(self, name, index):
        with XSession(window_manager=True) as session, tempfile.TemporaryDirectory() as home:
            with open(os.path.join(home, "Durnask_CAN.ini"), "wb") as file:
                file.write(settings_file(index))
            copy = RunningCopy(PROGRAM, session, home)
            try:
                window = Window(copy)
                for page in range(5):
                    window.show_page(page)
                    self.check_picture(session, copy, f"{name}-page{page}")
                box = copy.language_box()
                copy.click(box)
                wait_for(lambda: box.getState().contains(pyatspi.STATE_EXPANDED),
                         30, "the language list open")
                self.check_picture(session, copy, f"{name}-language-list")
            finally:
                copy.kill()

    def check_picture(self, session, copy, name):
        # Out of the way of any hover look; then the drawing settles.
        session.move_pointer(1000, 760)
        left, top, width, height = session.client_geometry(copy.window)
        grab = lambda: session.grab(left, top, width, height)
        seen = wait_for(lambda: settled(grab), 30, "the drawing to settle")
        reference = os.path.join(REFERENCES, name + ".png")
        if UPDATE:
            seen.write(reference)
            return
        expected = Picture.read(reference)
        places = differing_pixels(expected, seen, TOLERANCE)
        if places:
            seen.write(os.path.join(OUTPUT, name + "-seen.png"))
            difference_picture(seen, places).write(os.path.join(OUTPUT, name + "-difference.png"))
        self.assertEqual(places[:10], [], f"{name}: {len(places)} pixels differ from "
                                          f"{reference}; see {OUTPUT}/{name}-*.png")

    def test_german(self):
        self.check_language("german", 0)

    def test_english(self):
        self.check_language("english", 1)


if __name__ == "__main__":
    PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
    os.makedirs(OUTPUT, exist_ok=True)
    os.makedirs(REFERENCES, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
