"""The built window program from the outside: it opens under a window manager,
shows its texts to a screen reader (AT-SPI), and ends with exit code 0 when the
window manager closes it; --help and --version answer without a window. Run inside
dbus-run-session.

usage: window_test.py PROGRAM OUTPUT_FOLDER VERSION"""

import os
import subprocess
import sys
import tempfile
import unittest

import pyatspi

from windowdriver import DEFAULT_FIELDS, accessible_tree, find_frame, text_of, wait_for, XSession

PROGRAM = OUTPUT = VERSION = None
TITLE = "       Tessarel        V 1.00"

# A first start, without a settings file, shows the English texts.
PAGES = [" SRD01 - 13FF/01 ", " SRD02 - 13FF/02 ", " Safety position - 61FF/01 ",
         " Safety speed - 61FF/02 ", " Options / Info "]

# Every field, named by its label for assistive technology, with its text.
PARAMETER_FIELDS = sorted(DEFAULT_FIELDS)
MAPPING_FIELDS = sorted(
    [(f"Mapping {n}. object", f"0x612{(n - 1) % 2}0{(n + 1) // 2}08") for n in range(1, 9)]
    + [(f"Mapping {n}. object", f"0x612{4 + (n - 1) % 2}0{(n + 1) // 2}08") for n in range(1, 5)])



NO_DISPLAY = b"tessarel: no display could be opened\n"


def run_without_a_display(arguments, **streams):
    """The program run with no display to open and a home of its own, in which it must
    write nothing."""
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    with tempfile.TemporaryDirectory() as home:
        environment.update(HOME=home, XDG_CONFIG_HOME=home)
        result = subprocess.run([PROGRAM, *arguments], env=environment, timeout=60,
                                stdout=streams.get("stdout", subprocess.PIPE),
                                stderr=subprocess.PIPE)
        assert os.listdir(home) == [], os.listdir(home)
    return result


class WindowProgram(unittest.TestCase):
    def test_opens_reads_out_and_closes_with_exit_code_zero(self):
        with XSession(window_manager=True) as session, tempfile.TemporaryDirectory() as home:
            program = subprocess.Popen(
                [PROGRAM],
                env=session.environment(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                        XDG_CONFIG_HOME=home, HOME=home))
            try:
                window = session.wait_for_window(TITLE)
                left, top, width, height = session.client_geometry(window)
                self.assertEqual((width, height), (720, 441))
                session.screenshot(os.path.join(OUTPUT, "tessarel-window.png"))

                frame = wait_for(lambda: find_frame(TITLE), 60, "the window on the accessibility bus")
                self.check_texts(frame)

                session.close_window(window)
                self.assertEqual(program.wait(timeout=60), 0)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()

    def test_without_a_display_says_so_and_fails(self):
        result = run_without_a_display([])
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertTrue(result.stderr.endswith(NO_DISPLAY), result.stderr)
        self.assertNotIn(b"einstall", result.stderr)

    def test_help_and_version_print_and_exit_without_a_window(self):
        version = f"tessarel {VERSION}\n".encode()
        for arguments, printed in [
                (["--version"], version),
                (["-platform", "xcb", "--version"], version),  # after an option of Qt's
                (["--version", "--help"], version),  # the first counts
                (["--help"], None)]:
            with self.subTest(arguments=arguments):
                # With no display, a window would fail.
                result = run_without_a_display(arguments)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                if printed:
                    self.assertEqual(result.stdout, printed)
                else:
                    self.assertTrue(result.stdout.startswith(b"Usage: tessarel "), result.stdout)
                    self.assertIn(b"  --version  ", result.stdout)

    def test_other_arguments_still_open_the_window(self):
        for arguments in [["--versions"], ["-help"], ["--help=all"]]:
            with self.subTest(arguments=arguments):
                result = run_without_a_display(arguments)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertTrue(result.stderr.endswith(NO_DISPLAY), result.stderr)
                self.assertEqual(result.stdout, b"")

    def test_an_answer_that_cannot_be_written_fails(self):
        with open("/dev/full", "wb") as full:
            result = run_without_a_display(["--version"], stdout=full)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr,
                         b"tessarel: cannot write the output: No space left on device\n")

    def check_texts(self, frame):
        nodes = list(accessible_tree(frame))
        tabs = [node.name for node in nodes if node.getRole() == pyatspi.ROLE_PAGE_TAB]
        self.assertEqual(tabs, PAGES)

        fields = [node for node in nodes if node.getRole() == pyatspi.ROLE_TEXT
                  and not node.getState().contains(pyatspi.STATE_MULTI_LINE)]
        editable = sorted((node.name, text_of(node)) for node in fields
                          if not node.getState().contains(pyatspi.STATE_READ_ONLY))
        read_only = sorted((node.name, text_of(node)) for node in fields
                           if node.getState().contains(pyatspi.STATE_READ_ONLY))
        self.assertEqual(editable, PARAMETER_FIELDS)
        self.assertEqual(read_only, MAPPING_FIELDS)

        results = {node.description: node.name for node in nodes
                   if node.getRole() == pyatspi.ROLE_LABEL and node.description}
        self.assertEqual(results, {"HEX": "0x250D", "DEC": " 9485"})

        # A drop-down list's name is its current item; its label is a relation.
        [list_box] = [node for node in nodes if node.getRole() == pyatspi.ROLE_COMBO_BOX]
        self.assertEqual(list_box.name, "English")
        labels = [relation.getTarget(index).name
                  for relation in list_box.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for index in range(relation.getNTargets())]
        self.assertEqual(labels, ["Language"])


if __name__ == "__main__":
    PROGRAM, OUTPUT, VERSION = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
