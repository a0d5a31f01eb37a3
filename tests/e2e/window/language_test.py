"""The language from the outside: the built window program under Xvfb and openbox,
its language chosen once with the mouse and once with the keyboard alone, its texts
read through AT-SPI, a screenshot of each language. Run inside dbus-run-session.

usage: language_test.py PROGRAM OUTPUT_FOLDER"""

import os
import subprocess
import sys
import tempfile
import unittest

import pyatspi

from windowdriver import accessible_tree, RunningCopy, wait_for, XSession

PROGRAM = None
OUTPUT = None

GERMAN = {
    "pages": [" SRD01 - 13FF/01 ", " SRD02 - 13FF/02 ", " Safety Position - 61FF/01 ",
              " Safety Geschw. - 61FF/02 ", " Einstellungen / Info "],
    "buttons": {"Berechne CRC", "  Drucken"},
    "labels": {"Sprache", "Safety Geschw\u00edndigkeit Quellenauswahl", " DEZ ", " HEX ",
               "SRD01 Kommunikationsparameter - 1301"},
    "box": "Deutsch",
}
ENGLISH = {
    "pages": [" SRD01 - 13FF/01 ", " SRD02 - 13FF/02 ", " Safety position - 61FF/01 ",
              " Safety speed - 61FF/02 ", " Options / Info "],
    "buttons": {"Calculate CRC", "     Print"},
    "labels": {"Language", "Safety speed source selector", " DEC ", " HEX ",
               "SRDO1 Communication parameters - 1301"},
    "box": "English",
}


class Language(unittest.TestCase):
    def setUp(self):
        self.session = XSession(window_manager=True).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        self.copy = RunningCopy(PROGRAM, self.session, home.name)
        self.addCleanup(self.copy.kill)

    def texts(self):
        nodes = list(accessible_tree(self.copy.frame))
        of_role = lambda role: [node.name for node in nodes if node.getRole() == role]
        # Frames are panels (group boxes); their titles count as labels here.
        return {
            "pages": of_role(pyatspi.ROLE_PAGE_TAB),
            "buttons": set(of_role(pyatspi.ROLE_PUSH_BUTTON)),
            "labels": set(of_role(pyatspi.ROLE_LABEL)) | set(of_role(pyatspi.ROLE_PANEL)),
            "box": self.copy.language_box().name,
        }

    def check_language(self, expected):
        wait_for(lambda: self.copy.language_box().name == expected["box"], 30, expected["box"])
        texts = self.texts()
        self.assertEqual(texts["pages"], expected["pages"])
        self.assertTrue(expected["buttons"] <= texts["buttons"], texts["buttons"])
        self.assertTrue(expected["labels"] <= texts["labels"],
                        expected["labels"] - texts["labels"])

    def test_choose_german_by_mouse_and_english_by_keyboard(self):
        self.check_language(ENGLISH)

        self.copy.choose_language("Up")  # mouse: page button, box; then the item
        self.check_language(GERMAN)
        self.session.screenshot(os.path.join(OUTPUT, "tessarel-german.png"))

        # Keyboard alone: the focus is still in the box; an arrow key chooses.
        subprocess.run(["xdotool", "key", "Down"], env=self.session.environment(), check=True)
        self.check_language(ENGLISH)
        self.session.screenshot(os.path.join(OUTPUT, "tessarel-english.png"))

        self.assertEqual(self.copy.close(), 0)


if __name__ == "__main__":
    PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
