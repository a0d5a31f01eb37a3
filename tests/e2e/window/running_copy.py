"""One running copy of the window program under an X session, driven as a person
drives it: the mouse and keys through xdotool, its texts read through AT-SPI."""

import subprocess

import pyatspi

from accessible import accessible_tree, find_frame
from x11session import wait_for

TITLE = "       Tessarel        V 1.00"


class RunningCopy:
    """One running copy of the program, its window and its accessible frame."""

    def __init__(self, program, session, config_home):
        self.session = session
        self.process = subprocess.Popen(
            [program], env=session.environment(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                               XDG_CONFIG_HOME=config_home, HOME=config_home))
        pid = self.process.pid
        self.window = wait_for(lambda: session.find_window(TITLE, pid), 60,
                               f"the window of process {pid}")
        self.frame = wait_for(lambda: find_frame(TITLE, pid), 60,
                              "the window on the accessibility bus")

    def place(self):
        """(left, top) of the outer frame that the window manager put around the window."""
        window = self.window
        root = self.session.display.screen().root
        while window.query_tree().parent != root:
            window = window.query_tree().parent
        geometry = window.get_geometry()
        return geometry.x, geometry.y

    def move_to(self, left, top):
        subprocess.run(["xdotool", "windowmove", "--sync", str(self.window.id), str(left),
                        str(top)], env=self.session.environment(), check=True)

    def minimise(self):
        subprocess.run(["xdotool", "windowminimize", "--sync", str(self.window.id)],
                       env=self.session.environment(), check=True)

    def language_box(self):
        [box] = [node for node in accessible_tree(self.frame)
                 if node.getRole() == pyatspi.ROLE_COMBO_BOX]
        return box

    def click(self, node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", "--sync", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "1"],
                       env=self.session.environment(), check=True)

    def choose_language(self, key):
        """Opens the settings page and the language box with the mouse, picks with a key."""
        tabs = [node for node in accessible_tree(self.frame)
                if node.getRole() == pyatspi.ROLE_PAGE_TAB]
        self.click(tabs[4])
        box = self.language_box()
        wait_for(lambda: box.getState().contains(pyatspi.STATE_SHOWING), 30,
                 "the settings page")
        self.click(box)
        wait_for(lambda: box.getState().contains(pyatspi.STATE_EXPANDED), 30,
                 "the language box to open")
        subprocess.run(["xdotool", "key", key, "Return"], env=self.session.environment(),
                       check=True)

    def close(self):
        self.session.close_window(self.window)
        return self.process.wait(timeout=60)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
