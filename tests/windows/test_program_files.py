"""The Windows program files as a Windows system sees them before running them: the
machine, the DLLs they import (Windows' own only: the runtime is linked in), the
version resource, the manifest and the icon.

usage: test_program_files.py OBJDUMP MACHINE ICON PROGRAM.exe..."""

import re
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

OBJDUMP = MACHINE = ICON = None
PROGRAMS = []

# DLLs every Windows from 7 on has in its system folder.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "comdlg32.dll",
    "shell32.dll", "ole32.dll", "advapi32.dll", "msvcrt.dll", "winspool.drv", "uxtheme.dll",
    "msimg32.dll", "shcore.dll",
}
# PE machine field: x86-64 and i386.
MACHINES = {"x86-64": 0x8664, "i386": 0x14C}

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def imported_dlls(program):
    dump = subprocess.run([OBJDUMP, "-p", program], capture_output=True, text=True, check=True)
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump.stdout)}


def pe_machine(data):
    (header,) = struct.unpack_from("<I", data, 0x3C)
    assert data[header:header + 4] == b"PE\0\0"
    (machine,) = struct.unpack_from("<H", data, header + 4)
    return machine


def fixed_file_info(data):
    """(file version, product version) as four numbers each, from VS_FIXEDFILEINFO."""
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    assert at >= 0, "no version resource"
    _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<5I", data, at + 4)

    def parts(ms, ls):
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    return parts(file_ms, file_ls), parts(product_ms, product_ls)


def version_string(data, key):
    """A value of the version resource's string table (UTF-16)."""
    encoded = key.encode("utf-16-le") + b"\0\0"
    at = data.find(encoded)
    assert at >= 0, key
    at += len(encoded)
    at += (-at) % 4  # the value is aligned to 32 bits
    end = data.find(b"\0\0", at)
    while (end - at) % 2:
        end = data.find(b"\0\0", end + 1)
    return data[at:end].decode("utf-16-le")


def manifest(data):
    start = data.find(b"<?xml")
    end = data.find(b"</assembly>", start)
    assert start >= 0 and end > start, "no manifest"
    return ElementTree.fromstring(data[start:end + len(b"</assembly>")])


class ProgramFiles(unittest.TestCase):
    def test_machine_and_imports(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                self.assertEqual(pe_machine(read(program)), MACHINES[MACHINE])
                dlls = imported_dlls(program)
                self.assertIn("kernel32.dll", dlls)
                self.assertEqual(dlls - SYSTEM_DLLS, set(), "DLLs that are not Windows' own")

    def test_version_resource(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                data = read(program)
                self.assertEqual(fixed_file_info(data), ((1, 0, 0, 0), (1, 0, 0, 0)))
                self.assertEqual(version_string(data, "ProductVersion"), "1.0.0.0")
                self.assertEqual(version_string(data, "CompanyName"), "Zelk")
                name = program.replace("\\", "/").rsplit("/", 1)[-1]
                self.assertEqual(version_string(data, "OriginalFilename"), name)

    def test_manifest(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                root = manifest(read(program))
                level = root.find(f"{ASM_V3}trustInfo/{ASM_V3}security/"
                                  f"{ASM_V3}requestedPrivileges/{ASM_V3}requestedExecutionLevel")
                self.assertEqual(level.get("level"), "asInvoker")
                controls = [a for a in root.iter(f"{ASM_V1}assemblyIdentity")
                            if a.get("name") == "Microsoft.Windows.Common-Controls"]
                self.assertEqual([a.get("version") for a in controls], ["6.0.0.0"])
                # The pixel layout is scaled by Windows, so nothing claims density awareness.
                dpi = [e.tag for e in root.iter() if "dpiAware" in e.tag]
                self.assertEqual(dpi, [])

    def test_icon(self):
        icon = read(ICON)
        count, = struct.unpack_from("<H", icon, 4)
        for program in PROGRAMS:
            data = read(program)
            for index in range(count):
                size, offset = struct.unpack_from("<II", icon, 6 + 16 * index + 8)
                with self.subTest(program=program, image=index):
                    self.assertIn(icon[offset:offset + size], data)


if __name__ == "__main__":
    OBJDUMP, MACHINE, ICON, *PROGRAMS = sys.argv[1:]
    del sys.argv[1:]
    unittest.main(verbosity=1)
