"""The built window program from the outside: it opens under a window manager,
shows its texts to a screen reader (AT-SPI), and ends with exit code 0 when the
window manager closes it. Run inside dbus-run-session.

usage: window_test.py PROGRAM OUTPUT_FOLDER"""

import os
import subprocess
import sys
import tempfile
import unittest

import pyatspi

from windowdriver import DEFAULT_FIELDS, accessible_tree, find_frame, text_of, wait_for, XSession

PROGRAM = None
OUTPUT = None
TITLE = "       Tessarel        V 1.00"

# A first start, without a settings file, shows the English texts.
PAGES = [" SRD01 - 13FF/01 ", " SRD02 - 13FF/02 ", " Safety position - 61FF/01 ",
         " Safety speed - 61FF/02 ", " Options / Info "]

# Every field, named by its label for assistive technology, with its text.
PARAMETER_FIELDS = sorted(DEFAULT_FIELDS)
MAPPING_FIELDS = sorted(
    [(f"Mapping {n}. object", f"0x612{(n - 1) % 2}0{(n + 1) // 2}08") for n in range(1, 9)]
    + [(f"Mapping {n}. object", f"0x612{4 + (n - 1) % 2}0{(n + 1) // 2}08") for n in range(1, 5)])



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
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        with tempfile.TemporaryDirectory() as home:
            environment.update(HOME=home, XDG_CONFIG_HOME=home)
            result = subprocess.run([PROGRAM], env=environment, capture_output=True, timeout=60)
            self.assertEqual(os.listdir(home), [])  # nothing written
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertTrue(result.stderr.endswith(b"tessarel: no display could be opened\n"),
                        result.stderr)
        self.assertNotIn(b"einstall", result.stderr)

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
    PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
