"""Installs the desktop component into a scratch prefix and checks that the
desktop entry is valid and names the installed icon and program.

    test_desktop_entry.py CMAKE BUILD_DIR
"""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CMAKE, BUILD_DIR = sys.argv.pop(1), sys.argv.pop(1)
ENTRY = "share/applications/io.github.tessarel.Tessarel.desktop"
ICON = "share/icons/hicolor/32x32/apps/tessarel.png"
LARGE_ICON = "share/icons/hicolor/128x128/apps/tessarel.png"


class DesktopEntryTest(unittest.TestCase):
    def setUp(self):
        self.prefix = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.prefix)
        subprocess.run(
            [CMAKE, "--install", BUILD_DIR, "--component", "desktop", "--prefix", self.prefix],
            check=True,
            stdout=subprocess.DEVNULL,
        )

    def test_entry_and_icon_land_where_desktops_look(self):
        for path in (ENTRY, ICON, LARGE_ICON):
            self.assertTrue(os.path.isfile(os.path.join(self.prefix, path)), path)

    def test_entry_names_the_program_and_its_icon(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(self.prefix, ENTRY), encoding="utf-8")
        fields = entry["Desktop Entry"]
        self.assertEqual(fields["Exec"], "tessarel")
        self.assertEqual(fields["Icon"], os.path.splitext(os.path.basename(ICON))[0])

    def test_entry_passes_desktop_file_validate(self):
        validator = shutil.which("desktop-file-validate")
        self.assertIsNotNone(validator, "desktop-file-validate is missing (desktop-file-utils)")
        result = subprocess.run(
            [validator, os.path.join(self.prefix, ENTRY)], capture_output=True, text=True
        )
        # Warnings and hints count as failures too.
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))


if __name__ == "__main__":
    unittest.main()
