"""The Windows zip and setup program as they leave the build: what the zip holds, its
texts' line ends, and the setup program's machine.

usage: test_packages.py MACHINE ZIP SETUP PROGRAM.exe..."""

import os
import struct
import sys
import unittest
import zipfile

MACHINE = ZIP = SETUP = None
PROGRAMS = []
MACHINES = {"x86-64": 0x8664, "i386": 0x14C}


def pe_machine(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    (header,) = struct.unpack_from("<I", data, 0x3C)
    return struct.unpack_from("<H", data, header + 4)[0]


class Zip(unittest.TestCase):
    def test_holds_the_programs_the_readme_and_the_licence(self):
        folder = os.path.basename(ZIP)[:-len(".zip")] + "/"
        names = [os.path.basename(p) for p in PROGRAMS] + ["README.txt", "LICENCE.txt"]
        with zipfile.ZipFile(ZIP) as archive:
            self.assertEqual(sorted(archive.namelist()), sorted([folder] + [folder + n for n in names]))
            for program in PROGRAMS:
                with open(program, "rb") as f:
                    self.assertEqual(archive.read(folder + os.path.basename(program)), f.read())
            for text in ["README.txt", "LICENCE.txt"]:
                with self.subTest(text=text):
                    data = archive.read(folder + text)
                    self.assertGreater(len(data), 100)
                    self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))  # CR LF only
            self.assertIn(b"All rights reserved", archive.read(folder + "LICENCE.txt"))
            readme = archive.read(folder + "README.txt")
            self.assertIn(b"tessarel-signature srdo1\r\n    0x250D 9485", readme)
            # The window is named where it is in the package, and only there.
            window = "tessarel.exe" in names
            self.assertEqual(b"tessarel.exe " in readme, window)
            self.assertEqual(b"Start menu as Tessarel." in readme, window)


class Setup(unittest.TestCase):
    def test_machine(self):
        self.assertEqual(pe_machine(SETUP), MACHINES[MACHINE])


if __name__ == "__main__":
    MACHINE, ZIP, SETUP, *PROGRAMS = sys.argv[1:]
    del sys.argv[1:]
    unittest.main(verbosity=1)
