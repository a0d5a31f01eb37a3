"""The window as a user drives it under openbox: every way of changing the page,
Enter on the buttons, the window manager's hints, minimise and restore, the
error box, the language chosen again, the fields after a restart. The real
program, keys and clicks through xdotool, texts through AT-SPI. Run inside
dbus-run-session.

usage: gestures_test.py PROGRAM"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import pyatspi
from Xlib import X

from windowdriver import (DEFAULT_FIELDS, RunningCopy, XSession, accessible_tree, text_of,
                          wait_for)

PROGRAM = None

SRDO2_SIGNATURE = {"HEX": "0x1C7F", "DEC": " 7295"}
SRDO1_SIGNATURE = {"HEX": "0x250D", "DEC": " 9485"}

MWM_FUNC_RESIZE, MWM_FUNC_MAXIMIZE = 0x02, 0x10
MWM_DECOR_RESIZEH, MWM_DECOR_MAXIMIZE = 0x04, 0x40
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 0x1, 0x2


class Window:
    """Reading and driving one running copy."""

    def __init__(self, copy):
        self.copy = copy

    def nodes(self):
        return list(accessible_tree(self.copy.frame))

    def of_role(self, role):
        return [node for node in self.nodes() if node.getRole() == role]

    def showing(self, node):
        return node.getState().contains(pyatspi.STATE_SHOWING)

    def parameter_fields(self):
        """The 18 parameter fields, page by page as the tree holds them."""
        return [node for node in self.of_role(pyatspi.ROLE_TEXT)
                if not node.getState().contains(pyatspi.STATE_MULTI_LINE)
                and not node.getState().contains(pyatspi.STATE_READ_ONLY)]

    def field(self, name, page):
        """The parameter field named name on page (0 to 3)."""
        earlier = [known for known, _ in DEFAULT_FIELDS[:[0, 5, 10, 12][page]]].count(name)
        return [node for node in self.parameter_fields() if node.name == name][earlier]

    def field_texts(self):
        return sorted((node.name, text_of(node)) for node in self.parameter_fields())

    def results(self):
        return {node.description: node.name for node in self.of_role(pyatspi.ROLE_LABEL)
                if node.description}

    def page_buttons(self):
        return self.of_role(pyatspi.ROLE_PAGE_TAB)

    def shown_page(self):
        """The page whose fields are showing (the page buttons carry no selected state)."""
        showing = [index for index, node in enumerate(self.parameter_fields())
                   if self.showing(node)]
        if not showing:
            return 4
        return [start <= showing[0] for start in (0, 5, 10, 12)].count(True) - 1

    def button(self, start):
        [button] = [node for node in self.of_role(pyatspi.ROLE_PUSH_BUTTON)
                    if node.name.strip().startswith(start)]
        return button

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.copy.session.environment(), check=True)

    def focus(self, node):
        node.queryComponent().grabFocus()
        wait_for(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 30,
                 f"{node.name!r} focused")

    def type_into(self, node, text):
        self.copy.click(node)
        wait_for(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 30,
                 f"{node.name!r} focused")
        self.xdotool("key", "ctrl+a")
        self.xdotool("type", text)
        wait_for(lambda: text_of(node) == text, 30, f"{text!r} typed")

    def show_page(self, index):
        self.copy.click(self.page_buttons()[index])
        wait_for(lambda: self.shown_page() == index, 30, f"page {index}")

    def window_property(self, name):
        display = self.copy.session.display
        value = self.copy.window.get_full_property(display.intern_atom(name), X.AnyPropertyType)
        return value.value if value else None

    def atom_names(self, name):
        display = self.copy.session.display
        return {display.get_atom_name(atom) for atom in self.window_property(name) or []}


# One X server and window manager for every case; one program start for the cases
# that leave the window as they found it (SHARED), a start of their own for the others.
SESSION = None
SHARED = None
SHARED_HOME = None


def setUpModule():
    global SESSION
    SESSION = XSession(window_manager=True).__enter__()


def tearDownModule():
    if SHARED:
        SHARED.kill()
        SHARED_HOME.cleanup()
    SESSION.__exit__(None, None, None)


def shared_copy():
    global SHARED, SHARED_HOME
    if SHARED is None:
        SHARED_HOME = tempfile.TemporaryDirectory()
        SHARED = RunningCopy(PROGRAM, SESSION, SHARED_HOME.name)
    return SHARED


class OneCopy(unittest.TestCase):
    """The cases that share one running copy; each starts on the SRDO 1 page."""

    @classmethod
    def setUpClass(cls):
        cls.copy = shared_copy()
        cls.window = Window(cls.copy)

    def setUp(self):
        # The click also makes it the active window again after another copy's.
        self.window.show_page(0)


class PageChange(OneCopy):
    """Every way of changing the page leaves the field first, over the old page."""

    GESTURES = {
        "ctrl+Tab": lambda window: window.xdotool("key", "ctrl+Tab"),
        "ctrl+Next": lambda window: window.xdotool("key", "ctrl+Next"),
        "wheel over the page buttons": lambda window: window.wheel_down_over_page_buttons(),
    }

    def test_each_gesture_corrects_the_old_page_then_calculates_the_new_one(self):
        window = self.window

        def wheel_down_over_page_buttons():
            self.copy.click(window.page_buttons()[0], button=5)

        window.wheel_down_over_page_buttons = wheel_down_over_page_buttons
        for name, gesture in self.GESTURES.items():
            with self.subTest(name):
                window.show_page(0)
                cob_id = window.field("COB-ID1", 0)
                window.type_into(cob_id, "0x120")
                gesture(window)
                wait_for(lambda: window.shown_page() == 1, 30, "the SRDO 2 page")
                wait_for(lambda: window.results() == SRDO2_SIGNATURE, 30, "its signature")
                # The exit pass ran over the SRDO 1 page and set the field back.
                self.assertEqual(text_of(cob_id), "0x101")
                self.assertEqual(text_of(window.field("COB-ID1", 1)), "0x111")


class Buttons(OneCopy):
    """Enter and keypad Enter on a focused push button press it."""

    def test_enter_on_calculate_runs_a_pass(self):
        window = self.window
        for key in ("Return", "KP_Enter"):
            with self.subTest(key):
                calculate = window.button("Calculate")
                window.focus(calculate)
                # A text set without the focus: only a pass corrects it.
                cob_id = window.field("COB-ID1", 0)
                cob_id.queryEditableText().setTextContents("0x120")
                wait_for(lambda: text_of(cob_id) == "0x120", 30, "0x120 set")
                window.xdotool("key", key)
                wait_for(lambda: text_of(cob_id) == "0x101", 30, "the pass to set it back")
                self.assertTrue(calculate.getState().contains(pyatspi.STATE_FOCUSED))

    def test_enter_on_print_opens_the_printer_set_up(self):
        window = self.window
        for key in ("Return", "KP_Enter"):
            with self.subTest(key):
                window.focus(window.button("Print"))
                window.xdotool("key", key)
                dialog = wait_for(lambda: self.dialog(), 30, "the printer set-up dialog")
                window.xdotool("key", "Escape")
                wait_for(lambda: not self.dialog(), 30, "the dialog to close")
                self.assertTrue(dialog)

    def dialog(self):
        application = self.copy.frame.parent
        return [application.getChildAtIndex(index) for index in range(application.childCount)
                if application.getChildAtIndex(index).getRole() == pyatspi.ROLE_DIALOG
                and application.getChildAtIndex(index).getState().contains(
                    pyatspi.STATE_SHOWING)]

    def test_enter_in_a_field_runs_nothing(self):
        window = self.window
        cob_id = window.field("COB-ID1", 0)
        window.type_into(cob_id, "0x120")
        window.xdotool("key", "Return")
        window.xdotool("key", "KP_Enter")
        self.assertEqual(text_of(cob_id), "0x120")
        self.assertFalse(Buttons.dialog(self))
        window.xdotool("key", "Tab")
        wait_for(lambda: text_of(cob_id) == "0x101", 30, "the exit pass")


class WindowManager(OneCopy):
    def test_no_maximise_and_no_resize_offered(self):
        flags, functions, decorations = self.window.window_property("_MOTIF_WM_HINTS")[:3]
        self.assertTrue(flags & MWM_HINTS_FUNCTIONS)
        self.assertFalse(functions & (MWM_FUNC_MAXIMIZE | MWM_FUNC_RESIZE), hex(functions))
        self.assertTrue(flags & MWM_HINTS_DECORATIONS)
        self.assertFalse(decorations & (MWM_DECOR_MAXIMIZE | MWM_DECOR_RESIZEH),
                         hex(decorations))
        # What the window manager (openbox) makes of them.
        allowed = self.window.atom_names("_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_MINIMIZE", allowed)
        self.assertIn("_NET_WM_ACTION_CLOSE", allowed)
        self.assertFalse(allowed & {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                    "_NET_WM_ACTION_RESIZE"}, allowed)

    def test_restored_after_minimise_as_it_was(self):
        window = self.window
        window.show_page(3)
        before = (self.copy.place(), window.results(), window.field_texts())
        self.copy.minimise()
        wait_for(lambda: "_NET_WM_STATE_HIDDEN" in window.atom_names("_NET_WM_STATE"), 30,
                 "the window minimised")
        window.xdotool("windowactivate", "--sync", str(self.copy.window.id))
        wait_for(lambda: self.copy.window.get_attributes().map_state == X.IsViewable, 30,
                 "the window shown again")
        self.assertNotIn("_NET_WM_STATE_HIDDEN", window.atom_names("_NET_WM_STATE"))
        self.assertEqual(self.copy.session.client_geometry(self.copy.window)[2:], (720, 441))
        self.assertEqual(window.shown_page(), 3)
        self.assertEqual((self.copy.place(), window.results(), window.field_texts()), before)


class Language(OneCopy):
    def test_choosing_the_language_shown_resets_the_memo(self):
        window = self.window
        window.show_page(4)
        [memo] = [node for node in window.of_role(pyatspi.ROLE_TEXT)
                  if node.getState().contains(pyatspi.STATE_MULTI_LINE)]
        disclaimer = text_of(memo)
        self.copy.click(memo)
        wait_for(lambda: memo.getState().contains(pyatspi.STATE_FOCUSED), 30, "the memo")
        window.xdotool("key", "ctrl+End")
        window.xdotool("type", "typed")
        wait_for(lambda: text_of(memo) != disclaimer, 30, "the memo edited")
        self.copy.choose_language("Escape")  # opens the list, leaves it closed
        box = self.copy.language_box()
        self.copy.click(box)
        wait_for(lambda: box.getState().contains(pyatspi.STATE_EXPANDED), 30, "the list open")
        window.xdotool("key", "Return")  # the item shown, English
        wait_for(lambda: text_of(memo) == disclaimer, 30, "the memo reset")
        self.assertEqual(box.name, "English")


class ErrorBox(unittest.TestCase):
    def test_caption_is_the_application_title(self):
        session = SESSION
        with tempfile.TemporaryDirectory() as home:
            # A folder where the settings file should be: every write fails, also as root.
            blocker = os.path.join(home, "Durnask_CAN.ini")
            os.mkdir(blocker)
            copy = RunningCopy(PROGRAM, session, home)
            try:
                session.close_window(copy.window)
                box = wait_for(lambda: self.error_box(session, copy), 60, "the error box")
                self.assertEqual(box.get_wm_name(), "Tessarel")
                self.assertIsNone(copy.process.poll())  # the window stays open
                os.rmdir(blocker)
                session.close_window(box)  # as its OK button does
                wait_for(lambda: not self.error_box(session, copy), 30, "the box to close")
                self.assertEqual(copy.close(), 0)
                self.assertTrue(os.path.isfile(blocker))
            finally:
                copy.kill()

    def test_a_print_without_the_print_module_is_the_error_box(self):
        session = SESSION
        with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as folder:
            # The program alone, without the module it opens at its first print.
            copy = RunningCopy(shutil.copy(PROGRAM, folder), session, home)
            try:
                window = Window(copy)
                window.focus(window.button("Print"))
                window.xdotool("key", "Return")
                box = wait_for(lambda: self.error_box(session, copy), 60, "the error box")
                texts = [node.name for node in accessible_tree(copy.frame.parent)
                         if node.getRole() == pyatspi.ROLE_LABEL]
                self.assertTrue(any(text.startswith("Der Druck kann nicht beginnen.")
                                    for text in texts), texts)
                self.assertIsNone(copy.process.poll())  # the window stays open
                session.close_window(box)
                wait_for(lambda: not self.error_box(session, copy), 30, "the box to close")
                self.assertEqual(copy.close(), 0)
            finally:
                copy.kill()

    def error_box(self, session, copy):
        pid_atom = session.display.intern_atom("_NET_WM_PID")
        pending = [session.display.screen().root]
        while pending:
            window = pending.pop()
            try:
                pid = window.get_full_property(pid_atom, X.AnyPropertyType)
                if (pid and pid.value[0] == copy.process.pid and window.id != copy.window.id
                        and window.get_attributes().map_state == X.IsViewable):
                    return window
                pending.extend(window.query_tree().children)
            except Exception:  # the window went away while we looked
                continue
        return None


class Restart(unittest.TestCase):
    def test_fields_hold_their_defaults_after_a_restart(self):
        session = SESSION
        with tempfile.TemporaryDirectory() as home:
            for start in range(2):
                copy = RunningCopy(PROGRAM, session, home)
                try:
                    window = Window(copy)
                    self.assertEqual(window.field_texts(), sorted(DEFAULT_FIELDS), start)
                    self.assertEqual(window.results(), SRDO1_SIGNATURE)
                    # Accepted texts of its own, which the next start must not show.
                    window.type_into(window.field("COB-ID1", 0), "0x103")
                    window.type_into(window.field("Refresh time", 0), "0x20")
                    window.xdotool("key", "Tab")
                    wait_for(lambda: window.results() != SRDO1_SIGNATURE, 30, "a pass")
                    self.assertEqual(copy.close(), 0)
                finally:
                    copy.kill()
            self.assertTrue(os.path.isfile(os.path.join(home, "Durnask_CAN.ini")))


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
