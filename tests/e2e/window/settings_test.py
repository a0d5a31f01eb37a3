"""The settings file from the outside: the built window program under Xvfb and
openbox, moved and minimised with xdotool, its language switched with the mouse
and keys, closed as the window manager closes it; then the file and the next
start. Run inside dbus-run-session.

usage: settings_test.py PROGRAM"""

import os
import sys
import tempfile
import unittest

from windowdriver import RunningCopy, SETTINGS_FILE_NAME, settings_file, wait_for, XSession

PROGRAM = None


class SettingsFile(unittest.TestCase):
    def setUp(self):
        self.session = XSession(window_manager=True).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        self.home = home.name
        self.path = os.path.join(self.home, SETTINGS_FILE_NAME)

    def start(self):
        copy = RunningCopy(PROGRAM, self.session, self.home)
        self.addCleanup(copy.kill)
        return copy

    def read_file(self):
        with open(self.path, "rb") as file:
            return file.read()

    def test_window_opens_where_it_was_closed_in_the_language_chosen(self):
        first = self.start()
        self.assertEqual(wait_for(lambda: first.place() == (100, 100) and first.place(), 30,
                                  "the window at (100, 100)"), (100, 100))
        self.assertEqual(first.language_box().name, "English")
        self.assertFalse(os.path.exists(self.path), "the start created the settings file")

        first.move_to(310, 220)
        moved = wait_for(lambda: first.place() != (100, 100) and first.place(), 30,
                         "the window to move")
        first.choose_language("Up")
        wait_for(lambda: first.language_box().name == "Deutsch", 30, "German")
        self.assertEqual(first.close(), 0)
        self.assertEqual(self.read_file(), settings_file(moved[1], moved[0], 0))

        second = self.start()
        self.assertEqual(wait_for(lambda: second.place() == moved and second.place(), 30,
                                  f"the window at {moved}"), moved)
        self.assertEqual(second.language_box().name, "Deutsch")
        second.minimise()
        self.assertEqual(second.close(), 0)
        self.assertEqual(self.read_file(), settings_file(moved[1], moved[0], 0))

    def test_copy_closed_last_decides(self):
        with open(self.path, "wb") as file:
            file.write(settings_file(100, 100, 0))
        german = self.start()
        english = self.start()
        german.move_to(150, 120)
        english.move_to(420, 260)
        english.choose_language("Down")
        wait_for(lambda: english.language_box().name == "English", 30, "English")
        german_place = wait_for(lambda: german.place() != (100, 100) and german.place(), 30,
                                "the first copy to move")
        english_place = wait_for(lambda: english.place() != (100, 100) and english.place(), 30,
                                 "the second copy to move")

        self.assertEqual(english.close(), 0)
        self.assertEqual(self.read_file(), settings_file(english_place[1], english_place[0], 1))
        self.assertEqual(german.close(), 0)
        self.assertEqual(self.read_file(), settings_file(german_place[1], german_place[0], 0))


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
