"""An X server of its own (Xvfb), optionally with openbox, and what a person
does with windows there: find one by its title, look at the screen, close it."""

import os
import struct
import subprocess
import time
import zlib

from Xlib import X, display as xdisplay, protocol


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

    def screenshot(self, path):
        """Writes the whole screen as an RGB PNG."""
        root = self.display.screen().root
        geometry = root.get_geometry()
        width, height = geometry.width, geometry.height
        image = root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        pixels = image.data
        rows = bytearray()
        for y in range(height):
            row = pixels[y * width * 4:(y + 1) * width * 4]
            rgb = bytearray(width * 3)
            rgb[0::3] = row[2::4]
            rgb[1::3] = row[1::4]
            rgb[2::3] = row[0::4]
            rows += b"\x00" + rgb

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
            out.write(chunk(b"IEND", b""))
