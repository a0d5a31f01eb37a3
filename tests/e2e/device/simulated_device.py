"""The simulated encoder (tests/support/device/simulated_encoder) as a context manager:
a serial-line adapter on a pseudo-terminal with the encoder behind it, reached by the
program under test as slcan:/dev/pts/N, or under Wine as slcan:COMn through a link in
the prefix's dosdevices folder."""

import os
import subprocess


class SimulatedDevice:
    def __init__(self, simulator, *options, wine_prefix=None, com=5):
        self.simulator = simulator
        self.options = [str(option) for option in options]
        self.wine_prefix = wine_prefix
        self.com = com
        self.process = None
        self.pty = None
        self.link = None
        self.report = None
        self.heard = []  # lines read before the end, while waiting for one

    def __enter__(self):
        self.process = subprocess.Popen([self.simulator, *self.options], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.pty = self.process.stdout.readline().strip()
        if not self.pty:
            self.process.communicate(timeout=30)
            raise RuntimeError("the simulated encoder did not start")
        if self.wine_prefix:
            self.link = os.path.join(self.wine_prefix, "dosdevices", "com%d" % self.com)
            if os.path.lexists(self.link):
                os.remove(self.link)
            os.symlink(self.pty, self.link)
        return self

    @property
    def port(self):
        return "COM%d" % self.com if self.wine_prefix else self.pty

    @property
    def interface(self):
        return "slcan:" + self.port

    def wait_for(self, what):
        """Waits until the device begins a delay the options asked for, before WHAT:
        'open', 'upload 0x1301:5', 'download 0x1010:1'."""
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the simulated encoder ended before waiting for " + what)
            self.heard.append(line.rstrip("\n"))
            if self.heard[-1] == "waiting " + what:
                return

    def finish(self):
        """Stops the device; returns what it saw: the values written and the frames."""
        if self.report is None:
            out, _ = self.process.communicate(timeout=30)
            self.report = self.heard + out.splitlines()
            if self.link and os.path.lexists(self.link):
                os.remove(self.link)
        return self.report

    def written(self):
        return [line[len("written "):] for line in self.finish() if line.startswith("written ")]

    def frames(self):
        return [line[len("received "):].split() for line in self.finish()
                if line.startswith("received ")]

    def __exit__(self, *exc):
        self.finish()
        return False
