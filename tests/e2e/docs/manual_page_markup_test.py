"""The markup finder on scdoc's own output: marks it took are fonts, marks it left are
text the reader sees."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from manual_page_markup import stray_marks  # noqa: E402


def rendered(source_line):
    page = f"x(1)\n\n# NAME\n\n{source_line}\n"
    return subprocess.run(["scdoc"], input=page, capture_output=True, text=True,
                          check=True).stdout


class ManualPageMarkupTest(unittest.TestCase):
    def test_marks_scdoc_leaves_are_found_and_fonts_and_words_are_not(self):
        cases = [
            ("client 0x600+_N_, server", True),
            ("and *$NODEID+*_NUMBER_.", True),
            ("client 0x600 + _N_, server", False),
            ("*--node-id* _N_ and *$NODEID+0x180*", False),
            ("_$XDG_CONFIG_HOME/Durnask_CAN.ini_ when *XDG_CONFIG_HOME* is unset", False),
            ("files such as *.dcf and 2^32", False),
        ]
        for source, leaks in cases:
            with self.subTest(source):
                self.assertEqual(bool(stray_marks(rendered(source))), leaks)

    def test_a_finding_names_its_line_and_shows_the_text(self):
        found = stray_marks(rendered("client 0x600+_N_"))
        self.assertEqual(len(found), 1)
        self.assertRegex(found[0], r"^\d+: client 0x600\+_N_$")


if __name__ == "__main__":
    unittest.main()
