"""What the window's end-to-end tests share: an X server of their own (Xvfb),
optionally with openbox, and what a person does with windows there (find one by its
title, look at the screen, close it); the window as a screen reader sees it (AT-SPI);
one running copy of the program driven with the mouse and keys."""

import os
import subprocess
import time

import pyatspi
from Xlib import X, display as xdisplay, protocol

from picture import Picture


def wait_for(condition, timeout, what, interval=0.05):
    """Polls condition until it returns something true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class XSession:
    """Xvfb on a free display (and openbox if asked); stopped on exit."""

    def __init__(self, window_manager=False, screen="1024x768x24"):
        self.window_manager = window_manager
        self.screen = screen
        self.processes = []
        self.display_name = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(server)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            self.__exit__(None, None, None)
            raise RuntimeError("Xvfb did not start")
        self.display_name = ":" + number
        self.display = xdisplay.Display(self.display_name)
        if self.window_manager:
            self.processes.append(subprocess.Popen(
                ["openbox", "--sm-disable"], env=self.environment(),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            check = self.display.intern_atom("_NET_SUPPORTING_WM_CHECK")
            wait_for(lambda: self.display.screen().root.get_full_property(check, X.AnyPropertyType),
                     60, "openbox to manage the screen")
        return self

    def __exit__(self, *exc):
        if self.display:
            self.display.close()
            self.display = None
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.processes = []

    def environment(self, **extra):
        env = dict(os.environ, DISPLAY=self.display_name, QT_QPA_PLATFORM="xcb")
        env.update(extra)
        return env

    def _title(self, window):
        name = window.get_full_property(self.display.intern_atom("_NET_WM_NAME"),
                                        self.display.intern_atom("UTF8_STRING"))
        if name:
            return name.value.decode("utf-8", "replace")
        name = window.get_wm_name()
        return name.decode("latin-1") if isinstance(name, bytes) else name

    def _pid(self, window, pid_atom):
        pid = window.get_full_property(pid_atom, X.AnyPropertyType)
        return pid.value[0] if pid else None

    def find_window(self, title, pid=None):
        """The viewable client window with exactly this title, of the process pid if
        given, or None."""
        pid_atom = self.display.intern_atom("_NET_WM_PID")
        pending = [self.display.screen().root]
        while pending:
            window = pending.pop()
            try:
                if (self._title(window) == title
                        and window.get_attributes().map_state == X.IsViewable
                        and (pid is None or self._pid(window, pid_atom) == pid)):
                    return window
                pending.extend(window.query_tree().children)
            except Exception:  # the window went away while we looked
                continue
        return None

    def wait_for_window(self, title, timeout=60):
        return wait_for(lambda: self.find_window(title), timeout, f"a window titled {title!r}")

    def move_pointer(self, x, y):
        """Moves the pointer to (x, y) on the screen and waits until it is there.
        (xdotool's own --sync waits some 15 s for a move to where the pointer is.)"""
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=self.environment(),
                       check=True)
        root = self.display.screen().root
        size = root.get_geometry()
        # It stops at the screen's edge.
        target = (min(max(x, 0), size.width - 1), min(max(y, 0), size.height - 1))

        def there():
            pointer = root.query_pointer()
            return (pointer.root_x, pointer.root_y) == target

        wait_for(there, 30, f"the pointer at {target}")

    def click_at(self, x, y, button=1):
        """A click (or a wheel step: buttons 4 and 5) at (x, y) on the screen."""
        self.move_pointer(x, y)
        subprocess.run(["xdotool", "click", str(button)], env=self.environment(), check=True)

    def client_geometry(self, window):
        """(left, top, width, height) of the client area on the screen."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.display.screen().root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    def close_window(self, window):
        """Asks the program to close the window, as a window manager's close button does."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.display.flush()

    def close_by_window_manager(self, window):
        """Asks the window manager to close the window, as its close button does; it then
        sends the program WM_DELETE_WINDOW."""
        root = self.display.screen().root
        event = protocol.event.ClientMessage(
            window=window, client_type=self.display.intern_atom("_NET_CLOSE_WINDOW"),
            data=(32, [X.CurrentTime, 2, 0, 0, 0]))  # 2: on behalf of the user
        root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.display.flush()

    def grab(self, left, top, width, height):
        """The screen's pixels in that rectangle as a Picture."""
        image = self.display.screen().root.get_image(left, top, width, height, X.ZPixmap,
                                                     0xFFFFFFFF)
        pixels = image.data
        rgb = bytearray(width * height * 3)
        rgb[0::3] = pixels[2::4]
        rgb[1::3] = pixels[1::4]
        rgb[2::3] = pixels[0::4]
        return Picture(width, height, rgb)

    def screenshot(self, path):
        """Writes the whole screen as an RGB PNG."""
        geometry = self.display.screen().root.get_geometry()
        self.grab(0, 0, geometry.width, geometry.height).write(path)


# --- The window as a screen reader sees it (AT-SPI) ---


def accessible_tree(node):
    """The node and everything below it, depth first."""
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from accessible_tree(child)


def find_frame(title, pid=None):
    """The accessible frame with this title, of the process pid if given, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    # Nothing here runs the main loop that would apply the bus's change signals to
    # what the library keeps: a program that came up later, or named its window
    # after the first look, would never be seen.
    desktop.clear_cache()
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None or (pid is not None and application.get_process_id() != pid):
            continue
        for frame_index in range(application.childCount):
            frame = application.getChildAtIndex(frame_index)
            if frame is not None and frame.name == title:
                return frame
    return None


def text_of(node):
    """The text of an editable node."""
    text = node.queryText()
    return text.getText(0, text.characterCount)


# --- The settings file as the program writes it on Linux ---

SETTINGS_FILE_NAME = "Durnask_CAN.ini"


def settings_file(top, left, language):
    return f"[Form]\r\nTop={top}\r\nLeft={left}\r\n[App]\r\nSprache={language}\r\n".encode()


# --- One running copy of the program, driven as a person drives it ---

TITLE = "       Tessarel        V 1.00"

# Seconds a start may take before its window is up, on a machine shared by many runs.
START_TIMEOUT = 120

# (label, default text) of every parameter field, in the order of the pages.
DEFAULT_FIELDS = [
    ("Information direction", "0x01"), ("Refresh time", "0x19"), ("SRVT", "0x14"),
    ("COB-ID1", "0x101"), ("COB-ID2", "0x102"),
    ("Information direction", "0x01"), ("Refresh time", "0x19"), ("SRVT", "0x14"),
    ("COB-ID1", "0x111"), ("COB-ID2", "0x112"),
    ("Safety rotation direction", "0x00"), ("Safety preset value", "0x00"),
    ("Safety rotation direction", "0x00"), ("Safety preset value", "0x00"),
    ("Safety speed source selector", "0x02"), ("Safety integration time speed", "0x64"),
    ("Safety multiplier", "0x01"), ("Safety divisor", "0x01"),
]


class RunningCopy:
    """One running copy of the program, its window and its accessible frame."""

    def __init__(self, program, session, config_home):
        self.session = session
        self.process = subprocess.Popen(
            [program], env=session.environment(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                               XDG_CONFIG_HOME=config_home, HOME=config_home))
        pid = self.process.pid
        try:
            # A loaded machine can take long to start it; a program that ends fails at once.
            self.window = wait_for(lambda: self._running() and session.find_window(TITLE, pid),
                                   START_TIMEOUT, f"the window of process {pid}")
            self.frame = wait_for(lambda: self._running() and find_frame(TITLE, pid),
                                  START_TIMEOUT, "the window on the accessibility bus")
        except BaseException:
            # Its window would stay over the others.
            self.kill()
            raise

    def _running(self):
        status = self.process.poll()
        if status is not None:
            raise RuntimeError(f"the program ended with status {status} before its window was up")
        return True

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

    def click(self, node, button=1):
        """A click (or a wheel step) in the middle of node."""
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.session.click_at(extents.x + extents.width // 2, extents.y + extents.height // 2,
                              button)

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
