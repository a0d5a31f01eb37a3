"""The command-line front end from the outside: output, messages, exit codes."""

import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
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
        (["srdo1", "cob-id1=0x17f", "cob-id2=0x180"], None),  # accepted as typed, lower-case digits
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

    def test_cob_ids_that_are_not_a_pair_are_signed_with_a_warning(self):
        cases = [
            (["srdo1", "cob-id1=0x101", "cob-id2=0x110"], "0x0EF7 3831",
             "cob-id2: 0x110 is not cob-id1 + 1 (0x101 + 1 = 0x102)"),
            (["srdo2", "cob-id1=0x121"], None, "cob-id2: 0x112 is not cob-id1 + 1 (0x121 + 1 = 0x122)"),
            # What goes into the record counts: the substitute of a refused value.
            (["--substitute", "srdo1", "cob-id1=0x120", "cob-id2=0x104"], None,
             "cob-id2: 0x104 is not cob-id1 + 1 (0x101 + 1 = 0x102)"),
        ]
        for args, signature, warning in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 0)
                if signature:
                    self.assertEqual(result.stdout.decode(), signature + "\n")
                self.assertEqual(result.stderr.decode().splitlines()[-1],
                                 "tessarel-signature: warning: " + warning +
                                 ": the device refuses an SRDO whose COB-IDs are not consecutive")
        for args in [["srdo1", "cob-id1=0x17F", "cob-id2=0x180"], ["position"], ["speed"]]:
            with self.subTest(args=args):
                self.assertEqual(run(*args).stderr, b"")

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

    def test_bad_usage_exits_2_with_a_pointer_to_the_help(self):
        for args, message in self.CASES:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                lines = result.stderr.decode().splitlines()
                self.assertTrue(lines[0].startswith("tessarel-signature: " + message), lines)
                self.assertEqual(lines[1:], ["Try 'tessarel-signature --help' for more information."])

    def test_words_are_shown_whole_and_escaped(self):
        cases = [
            (["srdo1\x1b[2J"], 'unknown page "srdo1\\u001B[2J"'),
            (["srdo1", "srvt\x07=1"], 'page srdo1 has no parameter "srvt\\u0007"'),
            (["--bad\x1b"], 'unknown option "--bad\\u001B"'),
            (["check", "f.dcf", "--node-id", "1\x1b"], '--node-id takes a node ID from 1 to 127, not "1\\u001B"'),
            # What shows as nothing, or as a blank, is no part of what is seen.
            (["srdo\u200b1"], 'unknown page "srdo\\u200B1"'),
            (["\ufeffsrdo1"], 'unknown page "\\uFEFFsrdo1"'),
            (["srdo1", "srvt\u00a0=1"], 'page srdo1 has no parameter "srvt\\u00A0"'),
            (["srdo\u202e1"], 'unknown page "srdo\\u202E1"'),
            (["srdo\U000e0031"], 'unknown page "srdo\\uDB40\\uDC31"'),
            (["sr\u00e9do"], 'unknown page "sr\u00e9do"'),  # a visible letter stays
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertNotIn(b"\x1b", result.stderr)
                self.assertNotIn(b"\x07", result.stderr)
                self.assertIn(message.encode(), result.stderr)
        # A NUL does not cut the word short.
        result = run("--batch", "-", stdin=b"srdo1\x00x\n")
        self.assertEqual(result.returncode, 2)
        self.assertIn(b'line 1: unknown page "srdo1\\u0000x" (one of', result.stderr)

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

    def test_cob_ids_that_are_not_a_pair_warn_on_their_line(self):
        result = run("--batch", "-", stdin=b"srdo1\nsrdo1 cob-id2=0x110\nsrdo2 cob-id1=0x113\n")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.decode().splitlines()[0], "0x250D 9485")
        self.assertEqual(result.stderr.decode().splitlines(), [
            "tessarel-signature: warning: line 2: cob-id2: 0x110 is not cob-id1 + 1"
            " (0x101 + 1 = 0x102): the device refuses an SRDO whose COB-IDs are not consecutive",
            "tessarel-signature: warning: line 3: cob-id2: 0x112 is not cob-id1 + 1"
            " (0x113 + 1 = 0x114): the device refuses an SRDO whose COB-IDs are not consecutive",
        ])

    def test_files_saved_by_notepad_and_powershell_read_as_any_other(self):
        plain = self.run_batch()
        for name, data in [("utf-8 with mark", b"\xef\xbb\xbf" + self.FILE.encode()),
                           ("utf-16le", "\ufeff".encode("utf-16-le") + self.FILE.encode("utf-16-le")),
                           ("utf-16be", "\ufeff".encode("utf-16-be") + self.FILE.encode("utf-16-be")),
                           # Only the start of a mark: the bytes stay as they are.
                           ("mark cut short", b"\xef\xbb" + self.FILE.encode())]:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "calculations.txt")
                with open(path, "wb") as file:
                    file.write(data)
                with open(path, "rb") as file:  # standard input from the file
                    redirected = subprocess.run([*PROGRAM, "--batch", "-"], stdin=file,
                                                capture_output=True, timeout=60)
                for result in (run("--batch", path), redirected):
                    if name == "mark cut short":
                        self.assertEqual(result.stderr.decode().splitlines()[0],
                                         'tessarel-signature: line 1: unknown page "\ufffd\ufffd#" '
                                         "(one of srdo1, srdo2, position, speed)")
                        continue
                    self.assertEqual((result.returncode, result.stdout, result.stderr),
                                     (plain.returncode, plain.stdout, plain.stderr))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "calculations.txt")
            with open(path, "wb") as file:
                file.write(b"\xff\xfes\x00r\x00d")  # an odd length
            result = run("--batch", path)
        self.assertEqual((result.returncode, result.stdout), (2, b""))
        self.assertEqual(result.stderr, b"tessarel-signature: cannot read " + path.encode() +
                         b": it starts with a UTF-16 byte-order mark but is not valid UTF-16\n")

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

    def test_folder_is_named_with_the_reason(self):
        with tempfile.TemporaryDirectory() as folder:
            result = run("--batch", folder)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"cannot read " + folder.encode() + b": ", result.stderr)
        if not WINDOWS:
            self.assertIn(b"Is a directory", result.stderr)

    def test_a_line_above_one_mebibyte_ends_the_batch(self):
        line = b"srdo1 srvt=" + b"2" * (1 << 20) + b"\nsrdo2\n"
        result = run("--batch", "-", stdin=b"srdo1\n" + line)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"0x250D 9485\n")
        self.assertEqual(result.stderr,
                         b"tessarel-signature: line 2: longer than 1048576 bytes; the batch ends here\n")
        # A line of just that length is read.
        self.assertEqual(run("--batch", "-", stdin=b"#" * (1 << 20) + b"\nsrdo1\n").returncode, 0)

    def test_errors_do_not_overtake_earlier_answers(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "calculations.txt")
            with open(path, "wb") as file:
                file.write(b"srdo1\nnonsense\nsrdo2\n")
            # Both streams in one pipe, the input a regular file: the answers are buffered.
            result = subprocess.run([*PROGRAM, "--batch", path], stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(result.stdout.decode().splitlines()[:2],
                         ["0x250D 9485", "tessarel-signature: line 2: unknown page 'nonsense' "
                          "(one of srdo1, srdo2, position, speed)"])

    def test_messages_of_a_file_batch_all_go_out_in_order(self):
        # Answers and messages to different places: the messages wait with the answers,
        # beyond the size at which they are written, and none is lost or reordered.
        lines = 4000
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "calculations.txt")
            with open(path, "wb") as file:
                file.write(b"srdo1\nsrdo1 srvt=21\n" * (lines // 2))
            answers = os.path.join(folder, "answers.txt")
            with open(answers, "wb") as out:
                result = subprocess.run([*PROGRAM, "--substitute", "--batch", path], stdout=out,
                                        stderr=subprocess.PIPE, timeout=60)
            with open(answers, "rb") as out:
                answered = out.read()
        self.assertEqual(result.returncode, 0)
        self.assertEqual(answered, b"0x250D 9485\n" * lines)
        self.assertEqual(result.stderr.decode().splitlines(),
                         [f"tessarel-signature: warning: line {n}: srvt: 21 is not accepted: "
                          "20 only; 0x14 is used instead" for n in range(2, lines + 1, 2)])

    def converse(self, questions):
        """Writes each question and waits for its answer before the next."""
        process = subprocess.Popen([*PROGRAM, "--batch", "-"], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            for question, answer in questions:
                process.stdin.write(question)
                process.stdin.flush()
                self.assertEqual(process.stdout.readline(), answer)
        finally:
            process.stdin.close()
            process.wait(timeout=60)
            process.stdout.close()
            process.stderr.close()
        self.assertEqual(process.returncode, 0)

    CONVERSATION = [("srdo1\n", b"0x250D 9485\n"),
                    ("position preset-value=193\n", b"0x0027 39\n"),
                    ("srdo2\n", b"0x1C7F 7295\n")]

    def test_each_answer_arrives_before_the_next_question(self):
        self.converse([(question.encode(), answer) for question, answer in self.CONVERSATION])

    # The encodings of a file, fed through a pipe a few bytes at a time, so that a mark
    # and the units of UTF-16 arrive cut between reads.
    MARKED = [("utf-8 with mark", b"\xef\xbb\xbf" + FILE.encode()),
              ("utf-16le", "\ufeff".encode("utf-16-le") + FILE.encode("utf-16-le")),
              ("utf-16be", "\ufeff".encode("utf-16-be") + FILE.encode("utf-16-be"))]

    @staticmethod
    def trickled(data):
        process = subprocess.Popen([*PROGRAM, "--batch", "-"], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        def feed():
            for start in range(0, len(data), 3):
                process.stdin.write(data[start:start + 3])
                process.stdin.flush()
                time.sleep(0.002)
            process.stdin.close()
        feeder = threading.Thread(target=feed)
        feeder.start()
        stdout, stderr = process.stdout.read(), process.stderr.read()
        feeder.join()
        process.wait(timeout=60)
        process.stdout.close()
        process.stderr.close()
        return process.returncode, stdout, stderr

    def test_a_pipe_in_utf16_or_with_a_mark_is_read_as_a_file_is(self):
        plain = self.run_batch()
        for name, data in self.MARKED:
            with self.subTest(name):
                self.assertEqual(self.trickled(data), (plain.returncode, plain.stdout, plain.stderr))
        returncode, _, stderr = self.trickled(b"\xef\xbb" + self.FILE.encode())
        self.assertEqual(stderr.decode().splitlines()[0],
                         'tessarel-signature: line 1: unknown page "\ufffd\ufffd#" '
                         "(one of srdo1, srdo2, position, speed)")

    def test_each_answer_arrives_before_the_next_question_in_utf16(self):
        for encoding in ("utf-16-le", "utf-16-be"):
            with self.subTest(encoding):
                questions = [(question.replace("\n", "\r\n").encode(encoding), answer)
                             for question, answer in self.CONVERSATION]
                questions[0] = ("\ufeff".encode(encoding) + questions[0][0], questions[0][1])
                self.converse(questions)

    def test_a_pipe_that_is_no_utf16_ends_after_the_lines_before(self):
        # Each ends with the fault, so the program reads all that is written.
        for name, data in [("lone surrogate", "\ufeffsrdo1\n".encode("utf-16-le") + b"\x00\xdc"),
                           ("odd length", "\ufeffsrdo1\n".encode("utf-16-le") + b"s")]:
            with self.subTest(name):
                returncode, stdout, stderr = self.trickled(data)
                self.assertEqual((returncode, stdout), (2, b"0x250D 9485\n"))
                self.assertTrue(stderr.startswith(b"tessarel-signature: cannot read standard input: "),
                                stderr)


FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dcf", "fixtures")


@unittest.skipIf(WINDOWS, "/dev/full and closing standard output are POSIX")
class OutputFailures(unittest.TestCase):
    """A write that fails is an error, whatever the mode, and the run stops there."""

    def modes(self, folder):
        dcf = os.path.join(FIXTURES, "correct.dcf")
        return [
            (["srdo1"], None),
            (["--batch", "-"], b"srdo1\nsrdo2\n"),
            (["--json", "position"], None),
            (["check", dcf], None),
            (["check", "--json", dcf], None),
            (["sign", dcf, "-o", os.path.join(folder, "signed.dcf")], None),
            (["--help"], None),
            (["--version"], None),
        ]

    def test_a_full_disk(self):
        with tempfile.TemporaryDirectory() as folder:
            for args, stdin in self.modes(folder):
                with self.subTest(args=args), open("/dev/full", "wb") as full:
                    result = subprocess.run([*PROGRAM, *args], input=stdin, stdout=full,
                                            stderr=subprocess.PIPE, timeout=60)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertEqual(result.stderr.decode().splitlines()[-1],
                                     "tessarel-signature: cannot write the output: "
                                     "No space left on device")

    def test_a_closed_standard_output(self):
        with tempfile.TemporaryDirectory() as folder:
            for args, stdin in self.modes(folder):
                with self.subTest(args=args):
                    result = subprocess.run(["/bin/sh", "-c", '"$@" >&-', "sh", *PROGRAM, *args],
                                            input=stdin, capture_output=True, timeout=60)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertIn(b"cannot write the output: Bad file descriptor", result.stderr)

    def test_a_closed_pipe_with_sigpipe_ignored_stops_the_batch(self):
        reader, writer = os.pipe()
        os.close(reader)
        # Every line after the first would be refused, and would say so.
        batch = b"srdo1\n" + b"srdo1 srvt=21\n" * 1000
        try:
            result = subprocess.run(
                [*PROGRAM, "--batch", "-"], input=batch, stdout=writer, stderr=subprocess.PIPE,
                timeout=60, preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
        finally:
            os.close(writer)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, b"tessarel-signature: cannot write the output: Broken pipe\n")

    def test_nothing_to_write_to_a_closed_output_is_no_failure(self):
        result = subprocess.run(["/bin/sh", "-c", '"$@" >&-', "sh", *PROGRAM, "srdo1", "srvt=21"],
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 1)


class SizeLimits(unittest.TestCase):
    def test_a_device_file_above_64_mebibytes_is_refused_unread(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "huge.dcf")
            with open(path, "wb") as file:
                file.truncate((64 << 20) + 1)  # sparse: nothing is written to the disk
            result = run("check", path)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(), "tessarel-signature: cannot read " + path +
                         ": larger than 67108864 bytes\n")


if __name__ == "__main__":
    # The program's command: its path, after a runner such as Wine's if it needs one.
    PROGRAM, sys.argv[1:] = sys.argv[1:], []
    unittest.main(verbosity=1)
