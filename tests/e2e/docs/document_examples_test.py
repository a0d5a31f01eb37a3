"""The document example runner on small documents of its own: what it runs, what
it compares and what a failure shows."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "document_examples.py")


class DocumentExamplesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.examples = os.path.join(self.folder.name, "examples")
        os.mkdir(self.examples)
        with open(os.path.join(self.examples, "device.dcf"), "w") as f:
            f.write("Value=1\n")

    def run_on(self, document, simulator=None):
        path = os.path.join(self.folder.name, "document.md")
        with open(path, "w") as f:
            f.write(textwrap.dedent(document))
        options = ["--simulated-encoder", simulator] if simulator else []
        result = subprocess.run(
            [sys.executable, "-B", RUNNER, *options, self.folder.name, self.examples, path],
            capture_output=True,
            text=True,
            timeout=60,
        )
        return result.returncode, result.stdout

    def test_a_block_runs_in_order_in_a_copy_of_the_examples(self):
        status, report = self.run_on(
            """\
            Text, and a block without commands:
            ```
            cat device.dcf
            ```
            ```
            $ cat device.dcf
            Value=1
            $ sed -i 's/1/2/' device.dcf
            $ cat device.dcf
            Value=2
            $ cat missing.dcf
            cat: missing.dcf: No such file or directory
            $ echo $?
            1
            ```
            The next block starts from the examples again:
            ```
            $ cat device.dcf
            Value=1
            ```
            """
        )
        self.assertEqual((status, report), (0, "commands run: 6, failing: 0\n"))

    def test_output_is_what_a_terminal_shows_in_the_order_written(self):
        status, report = self.run_on(
            """\
            ```
            $ echo out; echo err >&2; echo out again
            out
            err
            out again
            ```
            """
        )
        self.assertEqual((status, report), (0, "commands run: 1, failing: 0\n"))

    def test_indented_blocks_of_manual_page_sources_are_read(self):
        status, report = self.run_on(
            """\
            EXAMPLES
            \t```
            \t$ echo indented
            \tindented
            \t```
            """
        )
        self.assertEqual((status, report), (0, "commands run: 1, failing: 0\n"))

    def test_a_difference_shows_the_place_the_command_and_both_outputs(self):
        status, report = self.run_on(
            """\
            ```
            $ echo 0x250D 9485
            0x250D  9485
            $ echo $?
            0
            ```
            """
        )
        self.assertEqual(status, 1)
        self.assertIn("document.md:2: $ echo 0x250D 9485\n", report)
        self.assertIn("the document says:\n    0x250D  9485\n", report)
        self.assertIn("the program printed:\n    0x250D 9485\n", report)
        self.assertTrue(report.endswith("commands run: 2, failing: 1\n"), report)

    def test_missing_and_extra_lines_are_differences(self):
        for document in ("```\n$ echo a; echo b\na\n```\n", "```\n$ echo a\na\nb\n```\n"):
            with self.subTest(document):
                self.assertEqual(self.run_on(document)[0], 1)

    def test_commands_for_the_reader_alone_are_not_run(self):
        status, report = self.run_on("```\n$ touch ../ran\n```\n")
        self.assertEqual(status, 1)
        self.assertIn("write it without '$ '", report)
        self.assertFalse(os.path.exists(os.path.join(self.folder.name, "ran")))

    def test_a_block_after_a_device_comment_reaches_the_simulated_encoder(self):
        # A stand-in that names a "terminal" of its own and keeps its options there.
        simulator = os.path.join(self.folder.name, "simulator")
        terminal = os.path.join(self.folder.name, "pts-7")
        with open(simulator, "w") as f:
            f.write("#!/bin/sh\necho \"$@\" > %s\necho %s\ncat > /dev/null\n"
                    % (terminal, terminal))
        os.chmod(simulator, 0o755)
        document = """\
            <!-- simulated encoder on /dev/ttyACM0: --set 0x13FE:0=0/1 --noise -->

            ```
            $ cat /dev/ttyACM0
            --set 0x13FE:0=0/1 --noise
            $ echo slcan:/dev/ttyACM0
            slcan:/dev/ttyACM0
            ```
            A block without the comment reaches no device:
            ```
            $ echo /dev/ttyACM0
            /dev/ttyACM0
            ```
            """
        self.assertEqual(self.run_on(document, simulator), (0, "commands run: 3, failing: 0\n"))
        status, report = self.run_on(document)
        self.assertEqual(status, 1)
        self.assertIn("document.md:4: the block talks to a simulated encoder, and none was given "
                      "(--simulated-encoder)", report)

    def test_a_document_without_examples_fails(self):
        status, report = self.run_on("```\n./dev test\n```\n")
        self.assertEqual(status, 1)
        self.assertIn("no example to run", report)


if __name__ == "__main__":
    unittest.main()
