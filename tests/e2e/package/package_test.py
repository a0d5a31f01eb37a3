"""The Debian packages from the outside: built by CPack, clean for lintian, then
installed with dpkg into a throw-away root whose database holds the machine's
installed packages (so that the dependencies are checked for real, not their
files: reading those would take dpkg many seconds), used from there, and removed
without a trace.

    package_test.py CPACK BUILD_DIR SOURCE_DIR
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree

CPACK, BUILD_DIR, SOURCE_DIR = sys.argv.pop(1), sys.argv.pop(1), sys.argv.pop(1)
METAINFO = "usr/share/metainfo/io.github.tessarel.Tessarel.metainfo.xml"
# Where the metadata's links into the repository lead.
REPOSITORY_FILES = "https://raw.githubusercontent.com/tessarel/tessarel/main/"
PACKAGES = ["tessarel-signature", "tessarel"]
DPKG_DATABASE = "var/lib/dpkg"
COMPLETION = "usr/share/bash-completion/completions/tessarel-signature"


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=300, **options)


def dpkg_report(result):
    """dpkg's output without its warnings about the files it was not given."""
    lines = (result.stdout + result.stderr).splitlines()
    return "\n".join(line for line in lines if "files list file for package" not in line)


def completions(root, line):
    """What the bash completion offers when Tab is pressed at the end of `line`."""
    script = (
        f'source "{root}/{COMPLETION}"; COMP_LINE="$1"; COMP_POINT=${{#1}}; '
        '_tessarel_signature 2>/dev/null; printf "%s\\n" "${COMPREPLY[@]}"'
    )
    result = run("bash", "-c", script, "bash", line)
    return sorted(filter(None, result.stdout.splitlines()))


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        result = run(CPACK, "-G", "DEB", "-B", cls.folder, "--config",
                     os.path.join(BUILD_DIR, "CPackConfig.cmake"))
        if result.returncode != 0:
            shutil.rmtree(cls.folder)
            raise AssertionError("cpack failed:\n" + result.stdout + result.stderr)
        cls.debs = {name: os.path.join(cls.folder, f"{name}_1.0.0_amd64.deb") for name in PACKAGES}
        # The slowest step; it runs while the other tests do.
        cls.lintian = subprocess.Popen(
            ["lintian", "--no-cfg", "--fail-on", "error,warning", *cls.debs.values()],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        )

    @classmethod
    def tearDownClass(cls):
        if cls.lintian.poll() is None:
            cls.lintian.kill()
        cls.lintian.communicate()
        shutil.rmtree(cls.folder)

    def test_packages_are_named_as_debian_names_them(self):
        self.assertEqual(
            sorted(os.path.basename(path) for path in glob.glob(os.path.join(self.folder, "*.deb"))),
            sorted(os.path.basename(path) for path in self.debs.values()),
        )

    def test_lintian_finds_no_error_or_warning(self):
        stdout, stderr = self.lintian.communicate(timeout=300)
        report = "\n".join(line for line in stdout.splitlines() if line.startswith(("E:", "W:")))
        self.assertEqual((self.lintian.returncode, report), (0, ""), stdout + stderr)

    def test_the_window_package_needs_qt_and_the_command_line_package_does_not(self):
        depends = {
            name: run("dpkg-deb", "--field", deb, "Depends").stdout
            for name, deb in self.debs.items()
        }
        self.assertIn("tessarel-signature (= 1.0.0)", depends["tessarel"])
        self.assertIn("fonts-liberation2", depends["tessarel"])
        self.assertIn("libqt6widgets6", depends["tessarel"])
        # Through the print module, which the program opens at its first print.
        self.assertIn("libqt6printsupport6", depends["tessarel"])
        self.assertNotIn("qt6", depends["tessarel-signature"])
        self.assertIn("libc6", depends["tessarel-signature"])

    def test_the_metadata_screenshot_is_a_committed_picture(self):
        metainfo = os.path.join(self.folder, "metainfo")
        result = run("dpkg-deb", "--extract", self.debs["tessarel"], metainfo)
        self.assertEqual(result.returncode, 0, result.stderr)
        images = xml.etree.ElementTree.parse(os.path.join(metainfo, METAINFO)).findall(
            "screenshots/screenshot/image"
        )
        self.assertTrue(images)
        for image in images:
            self.assertTrue(image.text.startswith(REPOSITORY_FILES), image.text)
            with open(os.path.join(SOURCE_DIR, image.text[len(REPOSITORY_FILES) :]), "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    @unittest.skipUnless(os.geteuid() == 0, "dpkg installs as root only")
    def test_install_use_and_remove(self):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        database = os.path.join(root, DPKG_DATABASE)
        os.makedirs(os.path.join(database, "updates"))
        os.makedirs(os.path.join(database, "info"))
        shutil.copy(os.path.join("/", DPKG_DATABASE, "status"), database)
        open(os.path.join(database, "available"), "w").close()

        # Slim container images tell dpkg to leave out manual pages and documents.
        installed = run("dpkg", f"--root={root}", "--path-include=*", "--install",
                        *self.debs.values())
        self.assertEqual(installed.returncode, 0, dpkg_report(installed))

        with self.subTest("the print module is where the program opens it"):
            with open(f"{root}/usr/bin/tessarel", "rb") as program:
                # Its folder, then "/" and this path.
                places = re.findall(rb"/[^\0]*libtessarel-print\.so", program.read())
            self.assertEqual(len(places), 1, places)
            self.assertTrue(os.path.isfile(f"{root}/usr/bin{places[0].decode()}"), places[0])

        environment = dict(os.environ, PATH=f"{root}/usr/bin:{os.environ['PATH']}")
        for command, expected in [
            (["tessarel-signature", "srdo1"], "0x250D 9485\n"),
            (["man", "-w", "tessarel-signature"],
             f"{root}/usr/share/man/man1/tessarel-signature.1.gz\n"),
            (["man", "-w", "tessarel"], f"{root}/usr/share/man/man1/tessarel.1.gz\n"),
        ]:
            with self.subTest(command=command):
                result = run(*command, env=environment)
                self.assertEqual((result.returncode, result.stdout), (0, expected), result.stderr)

        with self.subTest("the completion is registered"):
            result = run("bash", "-c", f'source "{root}/{COMPLETION}"; complete -p tessarel-signature')
            self.assertEqual(result.stdout, "complete -F _tessarel_signature tessarel-signature\n")
        documents = f"{root}/usr/share/doc/tessarel/"
        for line, expected in [
            ("tessarel-signature ",
             ["check", "device", "position", "sign", "speed", "srdo1", "srdo2"]),
            ("tessarel-signature device ", ["check", "sign", "write"]),
            ("tessarel-signature --substitute speed ",
             ["divisor=", "integration-time=", "multiplier=", "preset-value=",
              "rotation-direction=", "speed-source="]),
            ("tessarel-signature srdo2 cob-id1=0x121 cob", ["cob-id2="]),
            ("tessarel-signature position r", ["rotation-direction="]),
            ("tessarel-signature --", ["--batch", "--help", "--json", "--record", "--substitute",
                                       "--version"]),
            ("tessarel-signature sign x.dcf -", ["--node-id", "-o"]),
            ("tessarel-signature device check --bitrate 1", ["100k", "10k", "125k", "1M"]),
            (f"tessarel-signature check {documents}c",
             [f"{documents}changelog.gz", f"{documents}copyright"]),
            (f"tessarel-signature sign a.dcf -o {documents}R", [f"{documents}README.md"]),
            (f"tessarel-signature --batch {documents}R", [f"{documents}README.md"]),
        ]:
            with self.subTest(line=line):
                self.assertEqual(completions(root, line), expected)

        with self.subTest("the completion offers every option the usage names"):
            usage = run("tessarel-signature", "--help", env=environment).stdout
            offered = set()
            for line in ("tessarel-signature -", "tessarel-signature check a.dcf -",
                         "tessarel-signature sign a.dcf -", "tessarel-signature device check -",
                         "tessarel-signature device sign -",
                         "tessarel-signature device write a.dcf -"):
                offered.update(completions(root, line))
            self.assertEqual(offered, set(re.findall(r"(?<![\w-])(--[a-z-]+|-o)\b", usage)))

        for validator, path in [
            (["desktop-file-validate"], "usr/share/applications/io.github.tessarel.Tessarel.desktop"),
            (["appstreamcli", "validate", "--no-net"], METAINFO),
        ]:
            with self.subTest(validator=validator[0]):
                result = run(*validator, os.path.join(root, path))
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

        removed = run("dpkg", f"--root={root}", "--purge", *PACKAGES)
        self.assertEqual(removed.returncode, 0, dpkg_report(removed))
        left = []
        for folder, folders, files in os.walk(root):
            relative = os.path.relpath(folder, root)
            if relative == "var":
                folders[:] = []  # dpkg's own database
                continue
            left += [os.path.join(relative, name) for name in files]
        self.assertEqual(left, [])
        for name in PACKAGES:
            self.assertFalse(os.path.exists(f"{root}/usr/share/doc/{name}"))


if __name__ == "__main__":
    unittest.main()
