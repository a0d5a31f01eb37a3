"""The command-line front end from the outside: output, messages, exit codes."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
# Whether the program is a Windows one (run by Wine).
WINDOWS = any(word.endswith(".exe") for word in sys.argv)


def run(*args, stdin=None):
    return subprocess.run([*PROGRAM, *args], input=stdin, capture_output=True, timeout=60)


class Calculations(unittest.TestCase):
    CASES = [
        (["srdo1"], "0x250D 9485"),
        (["srdo2"], "0x1C7F 7295"),
        (["position"], "0xC537 50487"),
        (["speed"], "0xFDAA 64938"),
        (["position", "preset-value=193"], "0x0027 39"),
        (["position", "rotation-direction=1", "preset-value=0x12345678"], "0xADAC 44460"),
        (["position", "preset-value=-1"], "0x5CF8 23800"),
        (["speed", "rotation-direction=1", "preset-value=1000", "integration-time=200"],
         "0xD32C 54060"),
        (["srdo1", "direction=0", "refresh-time=65535", "cob-id1=0x17F", "cob-id2=0x180"],
         "0xFCF5 64757"),
        (["srdo1", "cob-id1=0x17f"], None),  # accepted as typed, lower-case digits
        (["srdo1", "direction=0X01"], None),  # reads as 0, accepted
    ]

    def test_signatures(self):
        for args, expected in self.CASES:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, b"")
                if expected is not None:
                    self.assertEqual(result.stdout.decode(), expected + "\n")

    def test_record_line(self):
        result = run("--record", "position", "rotation-direction=1", "preset-value=0x12345678")
        self.assertEqual(result.stdout.decode(), "0xADAC 44460\n02 01 01 00 02 78 56 34 12\n")

    def test_json(self):
        result = run("srdo1", "cob-id1=0x120", "--json", "--substitute")
        self.assertEqual(result.returncode, 0)
        obj = json.loads(result.stdout)
        self.assertEqual(obj["page"], "srdo1")
        self.assertEqual(obj["signature"], {"hex": "0x250D", "value": 9485})
        self.assertTrue(obj["record"].startswith("01 19 00 14 01 01 00 00 02 01 00 00 08"))
        cob = obj["fields"][3]
        self.assertEqual(cob, {"name": "cob-id1", "text": "0x120", "value": 0x101,
                               "accepted": False, "resetText": "0x101"})
        self.assertEqual([f["name"] for f in obj["fields"]],
                         ["direction", "refresh-time", "srvt", "cob-id1", "cob-id2"])
        self.assertTrue(all(f["accepted"] for i, f in enumerate(obj["fields"]) if i != 3))


class Refusals(unittest.TestCase):
    CASES = [
        (["srdo1", "cob-id1=0x120"], "cob-id1: 0x120 is not accepted: odd values from 0x101 to 0x17F"),
        (["srdo2", "cob-id2=0x17F"], "cob-id2: 0x17F is not accepted: even values from 0x102 to 0x180"),
        (["srdo1", "refresh-time=0x80000000"], "refresh-time: 0x80000000 is not accepted: 10 to 65535"),
        (["srdo1", "srvt= 0x14"], 'srvt: " 0x14" is not accepted: 20 only'),
        (["srdo1", "direction="], None),  # empty reads as 0: accepted
        (["speed", "integration-time=150"], "integration-time: 150 is not accepted: 100 or 200"),
        (["speed", "rotation-direction=-1"], "rotation-direction: -1 is not accepted: 0 or 1"),
    ]

    def test_refused_values_are_errors(self):
        for args, message in self.CASES:
            with self.subTest(args=args):
                result = run(*args)
                if message is None:
                    self.assertEqual(result.returncode, 0)
                    continue
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(result.stderr.decode(), "tessarel-signature: " + message + "\n")

    def test_every_refused_field_is_named(self):
        result = run("srdo1", "direction=2", "cob-id2=7")
        self.assertEqual(result.returncode, 1)
        lines = result.stderr.decode().splitlines()
        self.assertEqual(len(lines), 2)
        self.assertIn("direction: 2", lines[0])
        self.assertIn("cob-id2: 7", lines[1])

    def test_substitute_warns_and_uses_the_reset_value(self):
        result = run("--substitute", "srdo1", "cob-id1=0x120")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.decode(), "0x250D 9485\n")
        self.assertEqual(result.stderr.decode(),
                         "tessarel-signature: warning: cob-id1: 0x120 is not accepted: odd values"
                         " from 0x101 to 0x17F; 0x101 is used instead\n")

    def test_hostile_texts_do_not_crash(self):
        # Windows holds a command line of at most 32767 characters.
        long = 30000 if WINDOWS else 100000
        texts = ["", "9" * long, " " * long + "1", "\x01\x1b[31m", "é", "\xff\xfe",
                 "0x\u0660", "1\ud800"]
        for text in texts:
            with self.subTest(text=text[:20]):
                arg = ("preset-value=" + text).encode("utf-8", "surrogatepass")
                result = subprocess.run([*PROGRAM, "--json", "position", arg],
                                        capture_output=True, timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                json.loads(result.stdout)  # valid JSON whatever the bytes
        result = run("srdo1", b"srvt=\x1b[2J\xff")
        self.assertEqual(result.returncode, 1)
        self.assertNotIn(b"\x1b", result.stderr)  # no terminal control sequence echoed
        self.assertIn(b'"\\u001B[2J\xef\xbf\xbd"', result.stderr)
        # A NUL in a batch line ends the number, as any other non-digit does.
        result = run("--batch", "-", stdin=b"position preset-value=1\x002\n")
        self.assertEqual((result.returncode, result.stdout), (0, b"0xB383 45955\n"))


class Usage(unittest.TestCase):
    CASES = [
        ([], "no page given"),
        (["srdo3"], "unknown page 'srdo3'"),
        (["srdo1", "cob-id3=1"], "page srdo1 has no parameter 'cob-id3'"),
        (["position", "divisor=1"], "page position has no parameter 'divisor'"),
        (["srdo1", "srvt=20", "srvt=20"], "parameter 'srvt' given twice"),
        (["srdo1", "srvt"], "'srvt' is not NAME=TEXT"),
        (["--frobnicate", "srdo1"], "unknown option '--frobnicate'"),
        (["--batch", "-", "srdo1"], "--batch takes its calculations from the file"),
    ]

    def test_bad_usage_exits_2_with_usage(self):
        for args, message in self.CASES:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                err = result.stderr.decode()
                self.assertTrue(err.startswith("tessarel-signature: " + message), err)
                self.assertIn("usage: tessarel-signature", err)

    def test_help_and_version(self):
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn(b"usage: tessarel-signature", result.stdout)
        result = run("--version")
        self.assertEqual((result.returncode, result.stdout), (0, b"tessarel-signature 1.0.0.0\n"))


class Batch(unittest.TestCase):
    FILE = (
        "# page by page\n"
        "srdo1\n"
        "\n"
        "   # an indented comment\n"
        "position preset-value=193\r\n"
        "srdo1 cob-id1=0x120\n"
        "srdo1 cob-id1=\"0x1 01\"\n"
        "srdo1 cob-id1=\"0x101\n"
        "speed multiplier=1 \"divisor=0x01\"\n"
        "nonsense\n"
        "position \"preset-value= 1\"\n"
        "srdo2"
    )

    def run_batch(self, *options, stdin=None):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "calculations.txt")
            with open(path, "w", newline="") as file:
                file.write(self.FILE)
            if stdin is not None:
                return run(*options, "--batch", "-", stdin=stdin)
            return run(*options, "--batch", path)

    def test_good_refused_and_malformed_lines(self):
        result = self.run_batch()
        self.assertEqual(result.returncode, 2)  # the worst seen
        self.assertEqual(result.stdout.decode().splitlines(),
                         ["0x250D 9485", "0x0027 39", "0xFDAA 64938", "0xB383 45955", "0x1C7F 7295"])
        self.assertEqual(result.stderr.decode().splitlines(), [
            "tessarel-signature: line 6: cob-id1: 0x120 is not accepted: odd values from 0x101 to 0x17F",
            'tessarel-signature: line 7: cob-id1: "0x1 01" is not accepted: odd values from 0x101 to 0x17F',
            "tessarel-signature: line 8: unterminated quote",
            "tessarel-signature: line 10: unknown page 'nonsense' (one of srdo1, srdo2, position, speed)",
        ])

    def test_refusal_alone_gives_1(self):
        result = run("--batch", "-", stdin=b"srdo1\nsrdo1 srvt=21\nsrdo2\n")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode().splitlines(), ["0x250D 9485", "0x1C7F 7295"])

    def test_standard_input_and_json_carry_line_numbers(self):
        result = self.run_batch("--json", "--substitute", stdin=self.FILE.encode())
        self.assertEqual(result.returncode, 2)
        objects = [json.loads(line) for line in result.stdout.decode().splitlines()]
        self.assertEqual([o["line"] for o in objects], [2, 5, 6, 7, 9, 11, 12])
        self.assertEqual(objects[2]["signature"]["hex"], "0x250D")

    def test_missing_file(self):
        result = run("--batch", "/nonexistent/calculations.txt")
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"cannot read /nonexistent/calculations.txt", result.stderr)


if __name__ == "__main__":
    # The program's command: its path, after a runner such as Wine's if it needs one.
    PROGRAM, sys.argv[1:] = sys.argv[1:], []
    unittest.main(verbosity=1)
