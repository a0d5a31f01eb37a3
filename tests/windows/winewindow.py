"""The Windows window program under Wine as the tests drive it: started in the test
run's Wine prefix on an X server of the test's own (windowdriver.XSession), its controls
read with window_walker.exe, clicked and typed into with xdotool, closed through the
window manager. Wine programs write into files, not pipes: the processes they start for
Wine itself stay after them and would keep a pipe open."""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e",
                                "window"))
from windowdriver import TITLE, wait_for  # noqa: E402

# Where Windows keeps the settings file, inside a Wine prefix.
SETTINGS_IN_PREFIX = os.path.join("drive_c", "users", "Public", "Durnask_CAN.ini")


class Walker:
    """window_walker.exe under Wine: the window with a caption, and its controls."""

    def __init__(self, wine_run, walker, session):
        self.wine_run, self.walker, self.session = wine_run, walker, session

    def read(self, caption=None, kind=None, wait=0):
        """(the window with that caption or of that window class, its controls) as
        dictionaries, or None when it is not shown within wait seconds."""
        finder = (["--caption", caption] if caption else []) + (["--class", kind] if kind else [])
        with tempfile.TemporaryFile() as output:
            result = subprocess.run([self.wine_run, self.walker, *finder, "--wait", str(wait)],
                                    env=self.session.environment(), stdout=output,
                                    stderr=output, timeout=wait + 60)
            output.seek(0)
            lines = output.read().decode().splitlines()
        if result.returncode == 1:
            return None
        if result.returncode != 0:
            raise RuntimeError(f"window_walker: {result.returncode} {lines}")
        window, *controls = [json.loads(line) for line in lines]
        return window, controls


def shown(controls, kind=None):
    """The controls a person sees, of that window class if given."""
    return [c for c in controls
            if c["visible"] and (kind is None or c["class"].lower() == kind.lower())]


# The caption of the program's error and message boxes, and Windows' class of dialog
# boxes (the printer set-up dialog's too).
APPLICATION_TITLE = "Tessarel"
DIALOG_CLASS = "#32770"

# The window classes of the program's pages, fields and frames: the original program's.
PAGE_CLASS = "TTabSheet"
EDIT_CLASS = "TEdit"
FRAME_CLASS = "TGroupBox"


def pages(controls):
    """The page buttons of the window's page control, in their order: the page control's
    tab items, each a line of the walker's own."""
    holders = {c["parent"] for c in controls if c["class"] == PAGE_CLASS}
    return [c for c in controls if c["parent"] in holders and c["class"] == "PageButton"]


def text_fields(controls):
    """(label, text) of each editable field shown: the label is the text on the left in
    the same row, as a person reads the form."""
    labels = shown(controls, "Static")
    fields = []
    for field in shown(controls, EDIT_CLASS):
        if field["readonly"]:
            continue
        left, top, _, height = field["rect"]
        middle = top + height / 2
        row = [label for label in labels if label["parent"] == field["parent"]
               and label["rect"][0] < left
               and label["rect"][1] <= middle <= label["rect"][1] + label["rect"][3]]
        nearest = max(row, key=lambda label: label["rect"][0], default=None)
        fields.append((nearest["text"] if nearest else None, field["text"]))
    return fields


def click(session, window, control):
    """A left click in the middle of a control of a window the walker read."""
    left, top, _, _ = window["client"]
    x, y, width, height = control["rect"]
    subprocess.run(["xdotool", "mousemove", "--sync", str(left + x + width // 2),
                    str(top + y + height // 2), "click", "1"],
                   env=session.environment(), check=True)


class WineCopy:
    """One running copy of a Windows window program under Wine."""

    def __init__(self, wine_run, program, walker, session, caption=TITLE, **environment):
        self.session = session
        self.caption = caption
        self.walker = Walker(wine_run, walker, session)
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([wine_run, program], stdout=self.log, stderr=self.log,
                                        env=session.environment(**environment))
        self.window = wait_for(self._window_unless_ended, 120, f"the window titled {caption!r}")

    def _window_unless_ended(self):
        if self.process.poll() is not None:
            self.log.seek(0)
            raise RuntimeError(f"the program ended with {self.process.returncode} before "
                               f"its window appeared: {self.log.read()!r}")
        return self.session.find_window(self.caption)

    def read(self):
        return self.walker.read(self.caption, wait=30)

    def controls(self):
        return self.read()[1]

    def click(self, control, window=None):
        """A left click in the middle of a control of the window (or of the window given)."""
        click(self.session, window or self.read()[0], control)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.session.environment(), check=True)

    def close(self):
        """Closes the window through the window manager; the program's exit status."""
        self.session.close_by_window_manager(self.window)
        return self.process.wait(timeout=60)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()
