"""The setup program under Wine as a person or a deployment tool runs it: a silent
install for all users, the programs there and runnable, the Start-menu entry and the
entry in the system's list of programs; then a silent uninstall that leaves nothing
behind.

usage: test_setup_under_wine.py WINE_RUN PREFIX SETUP [--window]"""

import os
import subprocess
import sys
import time
import unittest

WINE_RUN = PREFIX = SETUP = None
WINDOW = False
INSTALLED = "C:\\Program Files\\Tessarel"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessarel"


def wine(*args, timeout=120):
    return subprocess.run([WINE_RUN, *args], capture_output=True, timeout=timeout)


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


class SetupUnderWine(unittest.TestCase):
    def test_install_run_uninstall(self):
        before = files_of_the_system()
        result = wine(SETUP, "/S")
        self.assertEqual(result.returncode, 0, result.stderr)

        programs = ["tessarel-signature.exe"] + (["tessarel.exe"] if WINDOW else [])
        for name in programs + ["README.txt", "LICENCE.txt", "uninstall.exe"]:
            self.assertTrue(os.path.isfile(host_path(INSTALLED + "\\" + name)), name)
        result = wine(INSTALLED + "\\tessarel-signature.exe", "srdo1")
        self.assertEqual((result.returncode, result.stdout), (0, b"0x250D 9485\n"))
        shortcut = host_path("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Tessarel.lnk")
        self.assertEqual(os.path.isfile(shortcut), WINDOW)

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
        self.assertEqual(files_of_the_system() - before, set())


if __name__ == "__main__":
    WINE_RUN, PREFIX, SETUP, *rest = sys.argv[1:]
    WINDOW = "--window" in rest
    del sys.argv[1:]
    unittest.main(verbosity=1)
