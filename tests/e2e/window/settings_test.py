"""The settings file from the outside: the built window program under Xvfb and
openbox, moved and minimised with xdotool, its language switched with the mouse
and keys, closed as the window manager closes it; then the file and the next
start. Run inside dbus-run-session.

usage: settings_test.py PROGRAM"""

import os
import subprocess
import sys
import tempfile
import unittest

import pyatspi

from accessible import accessible_tree, find_frame
from x11session import XSession, wait_for

PROGRAM = None
TITLE = "       Tessarel        V 1.00"
FILE_NAME = "Durnask_CAN.ini"


def settings_file(top, left, language):
    return f"[Form]\r\nTop={top}\r\nLeft={left}\r\n[App]\r\nSprache={language}\r\n".encode()


class Copy:
    """One running copy of the program, its window and its accessible frame."""

    def __init__(self, session, config_home):
        self.session = session
        self.process = subprocess.Popen(
            [PROGRAM], env=session.environment(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                               XDG_CONFIG_HOME=config_home, HOME=config_home))
        pid = self.process.pid
        self.window = wait_for(lambda: session.find_window(TITLE, pid), 60,
                               f"the window of process {pid}")
        self.frame = wait_for(lambda: find_frame(TITLE, pid), 60,
                              "the window on the accessibility bus")

    def place(self):
        """(left, top) of the outer frame that the window manager put around the window."""
        window = self.window
        root = self.session.display.screen().root
        while window.query_tree().parent != root:
            window = window.query_tree().parent
        geometry = window.get_geometry()
        return geometry.x, geometry.y

    def move_to(self, left, top):
        subprocess.run(["xdotool", "windowmove", "--sync", str(self.window.id), str(left),
                        str(top)], env=self.session.environment(), check=True)

    def minimise(self):
        subprocess.run(["xdotool", "windowminimize", "--sync", str(self.window.id)],
                       env=self.session.environment(), check=True)

    def language_box(self):
        [box] = [node for node in accessible_tree(self.frame)
                 if node.getRole() == pyatspi.ROLE_COMBO_BOX]
        return box

    def click(self, node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", "--sync", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "1"],
                       env=self.session.environment(), check=True)

    def choose_language(self, key):
        """Opens the settings page and the language box with the mouse, picks with a key."""
        tabs = [node for node in accessible_tree(self.frame)
                if node.getRole() == pyatspi.ROLE_PAGE_TAB]
        self.click(tabs[4])
        box = self.language_box()
        wait_for(lambda: box.getState().contains(pyatspi.STATE_SHOWING), 30,
                 "the settings page")
        self.click(box)
        wait_for(lambda: box.getState().contains(pyatspi.STATE_EXPANDED), 30,
                 "the language box to open")
        subprocess.run(["xdotool", "key", key, "Return"], env=self.session.environment(),
                       check=True)

    def close(self):
        self.session.close_window(self.window)
        return self.process.wait(timeout=60)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class SettingsFile(unittest.TestCase):
    def setUp(self):
        self.session = XSession(window_manager=True).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        self.home = home.name
        self.path = os.path.join(self.home, FILE_NAME)

    def start(self):
        copy = Copy(self.session, self.home)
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
