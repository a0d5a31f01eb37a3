"""The typical event on the real window program: on the SRDO 1 page COB-ID1
becomes 0x120 and Tab leaves the field; the program refuses the even value,
sets the field back to 0x101 and shows the signature of the defaults. Typed and
clicked with xdotool under openbox, read back through AT-SPI, which also
announces each new result. Run inside dbus-run-session.

usage: calculation_test.py PROGRAM"""

import subprocess
import sys
import tempfile
import unittest

import pyatspi
from gi.repository import GLib

from windowdriver import accessible_tree, RunningCopy, text_of, wait_for, XSession

PROGRAM = None
NAME_CHANGE = "object:property-change:accessible-name"



def handle_events(seconds=0.0):
    """Handles the accessibility events that have come in, for at least seconds."""
    deadline = GLib.get_monotonic_time() + int(seconds * 1_000_000)
    while True:
        while GLib.MainContext.default().iteration(False):
            pass
        if GLib.get_monotonic_time() >= deadline:
            return


class TypicalEvent(unittest.TestCase):
    def setUp(self):
        session = XSession(window_manager=True).__enter__()
        self.addCleanup(session.__exit__, None, None, None)
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        self.copy = RunningCopy(PROGRAM, session, home.name)
        self.addCleanup(self.copy.kill)
        self.announced = []
        pyatspi.Registry.registerEventListener(self.on_name_change, NAME_CHANGE)
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.on_name_change, NAME_CHANGE)
        # The program learns of the listener through the accessibility bus.
        handle_events(2)

    def on_name_change(self, event):
        if event.source.getRole() == pyatspi.ROLE_LABEL and event.source.description:
            self.announced.append((event.source.description, event.source.name))

    def wait(self, condition, what):
        return wait_for(lambda: handle_events() or condition(), 30, what)

    def nodes(self):
        return list(accessible_tree(self.copy.frame))

    def results(self):
        return {node.description: node.name for node in self.nodes()
                if node.getRole() == pyatspi.ROLE_LABEL and node.description}

    def keys(self, *xdotool):
        subprocess.run(["xdotool", *xdotool], env=self.copy.session.environment(), check=True)

    def test_an_even_cob_id_is_set_back_and_the_defaults_signature_shown(self):
        self.assertEqual(self.results(), {"HEX": "0x250D", "DEC": " 9485"})
        [cob_id] = [node for node in self.nodes() if node.getRole() == pyatspi.ROLE_TEXT
                    and node.name == "COB-ID1" and node.getState().contains(pyatspi.STATE_SHOWING)]
        self.copy.click(cob_id)
        self.wait(lambda: cob_id.getState().contains(pyatspi.STATE_FOCUSED), "COB-ID1 focused")
        self.keys("key", "ctrl+a")
        self.keys("type", "0x120")
        self.wait(lambda: text_of(cob_id) == "0x120", "0x120 typed")

        self.keys("key", "Tab")
        self.wait(lambda: text_of(cob_id) == "0x101", "COB-ID1 set back to 0x101")
        self.assertEqual(self.results(), {"HEX": "0x250D", "DEC": " 9485"})

        # A result that changes is announced: the safety position page's.
        [position] = [node for node in self.nodes() if node.getRole() == pyatspi.ROLE_PAGE_TAB
                      and "61FF/01" in node.name]
        self.copy.click(position)
        self.wait(lambda: ("DEC", "50487") in self.announced, "the new results announced")
        self.assertIn(("HEX", "0xC537"), self.announced)
        self.assertEqual(self.results(), {"HEX": "0xC537", "DEC": "50487"})


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
