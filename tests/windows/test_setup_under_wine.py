"""The setup program under Wine as a person or a deployment tool runs it: a silent
install for all users, the programs there and runnable (the window started from its
Start-menu entry on an X server of the test's own), the entry in the system's list of
programs; then a silent uninstall that leaves nothing behind but the window's settings.

usage: test_setup_under_wine.py WINE_RUN PREFIX SETUP [--window]"""

import os
import subprocess
import sys
import time
import unittest

from winewindow import SETTINGS_IN_PREFIX
from windowdriver import TITLE, wait_for, XSession  # noqa: E402

WINE_RUN = PREFIX = SETUP = None
WINDOW = False
# With the window: the X server's. Every Wine program runs on it, since the first one to
# open Wine's desktop gives it its display for the next ones too.
SESSION = None
ENVIRONMENT = None
INSTALLED = "C:\\Program Files\\Tessarel"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessarel"


# The window's settings file, as files_of_the_system names it.
SETTINGS_ON_DRIVE_C = os.path.relpath(SETTINGS_IN_PREFIX, "drive_c").lower()


def wine(*args, timeout=120):
    return subprocess.run([WINE_RUN, *args], env=ENVIRONMENT, capture_output=True,
                          timeout=timeout)


def host_path(windows_path):
    drive, rest = windows_path.split(":\\", 1)
    assert drive.upper() == "C"
    return os.path.join(PREFIX, "drive_c", *rest.split("\\"))


def files_of_the_system():
    """Every file and folder of drive C, less the temporary folders and Wine's own
    per-start state."""
    root = os.path.join(PREFIX, "drive_c")
    found = set()
    for folder, folders, files in os.walk(root):
        relative = os.path.relpath(folder, root).lower()
        if "temp" in relative.split(os.sep):
            folders[:] = []
            continue
        found.update(os.path.join(relative, name) for name in folders + files)
    return found


def wait_until(condition, seconds):
    end = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > end:
            return False
        time.sleep(0.2)
    return True


def setUpModule():
    global SESSION, ENVIRONMENT
    if WINDOW:
        SESSION = XSession(window_manager=True).__enter__()
        unittest.addModuleCleanup(SESSION.__exit__, None, None, None)
        ENVIRONMENT = SESSION.environment()


def start_from_the_start_menu(shortcut):
    """Opens the shortcut as the Start menu does, waits for the window and closes it
    through the window manager."""
    # The program inherits start's output: a pipe would stay open while it runs.
    started = subprocess.run([WINE_RUN, "start", shortcut], env=ENVIRONMENT,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    assert started.returncode == 0, f"start: {started.returncode}"
    window = wait_for(lambda: SESSION.find_window(TITLE), 120, "the window")
    SESSION.close_by_window_manager(window)
    wait_for(lambda: not SESSION.find_window(TITLE), 60, "the window to close")


class SetupUnderWine(unittest.TestCase):
    def test_install_run_uninstall(self):
        settings = os.path.join(PREFIX, SETTINGS_IN_PREFIX)
        if os.path.exists(settings):
            os.remove(settings)  # an earlier window's
        before = files_of_the_system()
        result = wine(SETUP, "/S")
        self.assertEqual(result.returncode, 0, result.stderr)

        programs = ["tessarel-signature.exe"] + (["tessarel.exe"] if WINDOW else [])
        for name in programs + ["README.txt", "LICENCE.txt", "uninstall.exe"]:
            self.assertTrue(os.path.isfile(host_path(INSTALLED + "\\" + name)), name)
        result = wine(INSTALLED + "\\tessarel-signature.exe", "srdo1")
        self.assertEqual((result.returncode, result.stdout), (0, b"0x250D 9485\n"))
        start_menu_entry = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Tessarel.lnk"
        shortcut = host_path(start_menu_entry)
        self.assertEqual(os.path.isfile(shortcut), WINDOW)
        # The window writes its settings when it closes; they are the user's and stay.
        if WINDOW:
            start_from_the_start_menu(start_menu_entry)
            self.assertTrue(wait_until(lambda: os.path.isfile(settings), 30),
                            "the window's close wrote no settings")

        listed = wine("reg", "query", UNINSTALL_KEY)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        entry = listed.stdout.decode("utf-8", "replace")
        for value in ["DisplayName", "DisplayVersion", "Publisher", "UninstallString"]:
            self.assertIn(value, entry)
        self.assertIn("1.0.0", entry)
        self.assertIn(INSTALLED + "\\uninstall.exe", entry)

        # The uninstaller copies itself to the temporary folder and goes on from there,
        # so the call returns before the files are gone.
        result = wine(INSTALLED + "\\uninstall.exe", "/S")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(wait_until(lambda: not os.path.exists(host_path(INSTALLED)), 60),
                        "the program folder is still there")
        self.assertTrue(wait_until(lambda: wine("reg", "query", UNINSTALL_KEY).returncode != 0, 30),
                        "the entry in the list of programs is still there")
        self.assertFalse(os.path.exists(shortcut))
        left = {path.lower() for path in files_of_the_system() - before}
        self.assertEqual(left, {SETTINGS_ON_DRIVE_C} if WINDOW else set())


if __name__ == "__main__":
    WINE_RUN, PREFIX, SETUP, *rest = sys.argv[1:]
    WINDOW = "--window" in rest
    del sys.argv[1:]
    unittest.main(verbosity=1)
