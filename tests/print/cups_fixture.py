#!/usr/bin/python3
"""A private CUPS server with a PDF queue, for tests that print for real.

The server is a cupsd of its own: configuration, spool, cache, state and logs
in a fresh temporary folder, listening only on a Unix domain socket in that
folder, so runs side by side never meet and nothing reaches the network. The
queue uses Debian's cups-pdf driver (its PPD and its backend); the backend
reads its settings only from /etc/cups/cups-pdf.conf, so cupsd runs in a mount
namespace of its own where a private cups-pdf.conf is bound over that file and
the PDFs land in the fixture's output folder. Where a mount namespace is not
allowed, a small private backend turns the same PostScript into PDF with
Ghostscript instead (the `backend` attribute says which one runs).

From Python:

    with PrintServer() as server:
        server.add_pdf_queue()                  # "TessarelPDF", the default
        subprocess.run(program, env=server.environment())
        pdfs = server.wait_for_output()

From the command line:

    cups_fixture.py run [--queue-state STATE] [--backend KIND] [--keep] -- COMMAND...
    cups_fixture.py queue ACTION [NAME]     inside `run`: change a queue, or `add`
                                            another PDF queue (not the default)
    cups_fixture.py wait [--count N] [--timeout S]
                                            inside `run`: print the finished PDFs
    cups_fixture.py jobs                    inside `run`: number of jobs so far

`run` starts the server with the queue TessarelPDF as its default, runs
COMMAND with CUPS_SERVER set to the server's socket (all libcups and so Qt
need), TESSAREL_PRINT_OUTPUT (the PDFs' folder), TESSAREL_PRINT_QUEUE,
TESSAREL_PRINT_ROOT and TESSAREL_PRINT_FIXTURE (this script), stops the server
and exits with COMMAND's status. A failed COMMAND leaves the server's folder
(configuration, logs, PDFs) behind and names it.

Needs root (cupsd and cups-pdf's backend refuse otherwise); without it `run`
exits with 77, which CTest takes as a skip.
"""

import argparse
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

QUEUE = "TessarelPDF"
CUPS_PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
CUPS_PDF_CONF = "/etc/cups/cups-pdf.conf"
SYSTEM_SERVER_BIN = "/usr/lib/cups"
SKIP = 77

# What `run` hands to COMMAND, besides CUPS_SERVER.
ENV_OUTPUT = "TESSAREL_PRINT_OUTPUT"  # folder the queue's PDFs land in
ENV_QUEUE = "TESSAREL_PRINT_QUEUE"  # name of the PDF queue
ENV_ROOT = "TESSAREL_PRINT_ROOT"  # the server's private folder
ENV_FIXTURE = "TESSAREL_PRINT_FIXTURE"  # this script, for `queue`, `wait` and `jobs`

# `run --queue-state`: what is done to the fresh queue before COMMAND starts.
STARTING_STATES = {"ready": None, "disabled": "disable", "rejecting": "reject",
                   "missing": "remove"}

QUEUE_ACTIONS = {
    "disable": ("cupsdisable",),
    "enable": ("cupsenable",),
    "reject": ("cupsreject",),
    "accept": ("cupsaccept",),
    "remove": ("lpadmin", "-x"),
}

# The private backend for hosts without mount namespaces: the job's PostScript
# to one PDF per job in the folder named by the device URI.
PRIVATE_BACKEND = """#!/bin/sh
folder="${DEVICE_URI#tessarel-pdf:}"
exec /usr/bin/gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite \\
    -sOutputFile="$folder/job_$1.pdf" "${6:--}"
"""

CLONE_NEWNS = 0x00020000
MS_BIND = 0x1000
MS_REC = 0x4000
MS_PRIVATE = 0x40000
PR_SET_PDEATHSIG = 1


class FixtureError(RuntimeError):
    pass


def _libc():
    return ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # A killed test (CTest timeout) must not leave its cupsd behind.
    _libc().prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _private_cups_pdf_conf(conf):
    def enter():
        _die_with_parent()
        libc = _libc()
        if libc.unshare(CLONE_NEWNS) != 0:
            raise OSError(ctypes.get_errno(), "unshare(CLONE_NEWNS)")
        if libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
            raise OSError(ctypes.get_errno(), "mount --make-rprivate /")
        if libc.mount(os.fsencode(conf), os.fsencode(CUPS_PDF_CONF), None, MS_BIND, None) != 0:
            raise OSError(ctypes.get_errno(), "mount --bind " + conf)

    return enter


def processes_of(root):
    """cupsd and its filters and backends still running for the server in
    root: that folder in the command line, or its state folder in the
    environment (cupsd hands CUPS_STATEDIR to its children, clients never get
    it)."""
    if root is None:
        return []
    marks = {"cmdline": os.fsencode(root),
             "environ": b"CUPS_STATEDIR=" + os.fsencode(os.path.join(root, "state")) + b"\0"}
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                if stat.read().rsplit(b")", 1)[1].split()[0] == b"Z":
                    continue
            for name, mark in marks.items():
                with open(f"/proc/{entry}/{name}", "rb") as f:
                    if mark in f.read():
                        found.append(int(entry))
                        break
        except (FileNotFoundError, ProcessLookupError, PermissionError, IndexError):
            continue
    return found


class PrintServer:
    """One private cupsd; start() and stop(), or use it as a context manager."""

    def __init__(self, backend="auto", keep=False):
        """backend: "cups-pdf", "private", or "auto" (cups-pdf where it can).
        keep: leave the folder (configuration, logs, PDFs) behind on stop()."""
        if backend not in ("auto", "cups-pdf", "private"):
            raise ValueError("backend must be auto, cups-pdf or private")
        self.requested_backend = backend
        self.keep = keep
        self.backend = None
        self.root = None
        self.process = None

    # --- paths ---------------------------------------------------------------

    def _path(self, *parts):
        return os.path.join(self.root, *parts)

    @property
    def socket_path(self):
        return self._path("cups.sock")

    @property
    def output_dir(self):
        return self._path("output")

    @property
    def log_dir(self):
        return self._path("log")

    # --- life ----------------------------------------------------------------

    def start(self):
        if os.geteuid() != 0:
            raise PermissionError("the private CUPS server needs root")
        self.root = tempfile.mkdtemp(prefix="tessarel-print-", dir=self._temp_parent())
        # Filters run as lp and must reach the spool below this folder.
        os.chmod(self.root, 0o755)
        for folder in ("etc", "spool/tmp", "cache", "state", "log", "output", "pdf-spool",
                       "pdf-tmp"):
            os.makedirs(self._path(folder))
        try:
            if self.requested_backend in ("auto", "cups-pdf"):
                self._write_configuration(SYSTEM_SERVER_BIN)
                try:
                    self._launch(_private_cups_pdf_conf(self._path("cups-pdf.conf")))
                    self.backend = "cups-pdf"
                except subprocess.SubprocessError:
                    if self.requested_backend == "cups-pdf":
                        raise FixtureError("no mount namespace for cups-pdf's configuration")
            if self.process is None:
                self._write_configuration(self._install_private_backend())
                self._launch(_die_with_parent)
                self.backend = "private"
            # For the servers attach() finds: their queues are made the same way.
            self._write("backend", self.backend)
            self._wait_until_listening()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        """Stops cupsd and whatever it left running, then removes the folder
        unless asked to keep it."""
        if self.process is not None:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
            self.process = None
        for pid in processes_of(self.root):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if self.root is not None and not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)

    @classmethod
    def attach(cls, root):
        """The server another PrintServer started in root, to ask and change."""
        server = cls()
        server.root = root
        try:
            with open(server._path("backend")) as f:
                server.backend = f.read()
        except FileNotFoundError:
            pass
        return server

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    # --- queues --------------------------------------------------------------

    def add_pdf_queue(self, name=QUEUE, default=True):
        if self.backend == "cups-pdf":
            uri = "cups-pdf:/"
        else:
            uri = "tessarel-pdf:" + self.output_dir
        self.cups_tool("lpadmin", "-p", name, "-E", "-v", uri, "-P", CUPS_PDF_PPD)
        if default:
            self.cups_tool("lpadmin", "-d", name)

    def change_queue(self, action, name=QUEUE):
        """action: disable (jobs are held), enable, reject (jobs are refused),
        accept, remove."""
        if action not in QUEUE_ACTIONS:
            raise ValueError(f"unknown queue action {action!r}")
        self.cups_tool(*QUEUE_ACTIONS[action], name)

    def cups_tool(self, *command):
        """Runs a CUPS command-line tool against this server."""
        result = subprocess.run(command, env=self.environment(), capture_output=True,
                                text=True, timeout=60)
        if result.returncode != 0:
            raise FixtureError(f"{' '.join(command)}: {result.stderr.strip()}")
        return result.stdout

    # --- jobs and output -----------------------------------------------------

    def job_count(self):
        """Jobs this server has been given, finished or not."""
        return len(self.cups_tool("lpstat", "-W", "all", "-o").splitlines())

    def unfinished_jobs(self):
        return self.cups_tool("lpstat", "-W", "not-completed", "-o").splitlines()

    def outputs(self):
        return sorted((os.path.join(self.output_dir, name) for name in os.listdir(self.output_dir)
                       if name.endswith(".pdf")), key=os.path.getmtime)

    def wait_for_output(self, count=1, timeout=60):
        """Waits until no job is unfinished and at least count PDFs are in the
        output folder; returns them, oldest first. Raises TimeoutError (with the
        jobs still waiting) when that does not happen in time."""
        deadline = time.monotonic() + timeout
        while True:
            unfinished = self.unfinished_jobs()
            outputs = self.outputs()
            if not unfinished and len(outputs) >= count:
                return outputs
            if time.monotonic() > deadline:
                raise TimeoutError(f"{len(outputs)} of {count} PDFs; unfinished jobs: "
                                   f"{unfinished}; see {self.log_dir}")
            time.sleep(0.1)

    # --- what a program under test needs --------------------------------------

    def environment(self):
        """os.environ pointed at this server, for a program under test."""
        env = dict(os.environ)
        # A printer named in the environment would win over the server's default.
        env.pop("PRINTER", None)
        env.pop("LPDEST", None)
        env.update({
            "CUPS_SERVER": self.socket_path,
            # client.conf and lpoptions come from here, not from /etc/cups.
            "CUPS_SERVERROOT": self._path("etc"),
            ENV_OUTPUT: self.output_dir,
            ENV_QUEUE: QUEUE,
            ENV_ROOT: self.root,
            ENV_FIXTURE: os.path.abspath(__file__),
        })
        return env

    # --- inside ----------------------------------------------------------------

    @staticmethod
    def _temp_parent():
        # A Unix socket path holds at most 107 bytes.
        parent = tempfile.gettempdir()
        return parent if len(parent) < 60 else "/tmp"

    def _write_configuration(self, server_bin):
        self._write("cups-files.conf", f"""\
ServerRoot {self._path("etc")}
RequestRoot {self._path("spool")}
TempDir {self._path("spool/tmp")}
CacheDir {self._path("cache")}
StateDir {self._path("state")}
ServerBin {server_bin}
AccessLog {self._path("log/access_log")}
ErrorLog {self._path("log/error_log")}
PageLog {self._path("log/page_log")}
SystemGroup root
""")
        self._write("cupsd.conf", f"""\
Listen {self.socket_path}
LogLevel info
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
""")
        self._write("cups-pdf.conf", f"""\
Out {self.output_dir}
AnonDirName {self.output_dir}
Spool {self._path("pdf-spool")}
GSTmp {self._path("pdf-tmp")}
Log {self.log_dir}
Label 2
UserUMask 0022
Grp root
DecodeHexStrings 1
""")

    def _write(self, name, text):
        with open(self._path(name), "w") as f:
            f.write(text)

    def _install_private_backend(self):
        """A ServerBin of our own: the system's programs, our backend."""
        server_bin = self._path("server-bin")
        os.makedirs(os.path.join(server_bin, "backend"))
        for name in os.listdir(SYSTEM_SERVER_BIN):
            if name != "backend":
                os.symlink(os.path.join(SYSTEM_SERVER_BIN, name), os.path.join(server_bin, name))
        backend = os.path.join(server_bin, "backend", "tessarel-pdf")
        with open(backend, "w") as f:
            f.write(PRIVATE_BACKEND)
        # Owner-only: cupsd runs such backends as root, like cups-pdf.
        os.chmod(backend, 0o700)
        return server_bin

    def _launch(self, preexec):
        with open(self._path("log/cupsd.out"), "wb") as out:
            self.process = subprocess.Popen(
                ["/usr/sbin/cupsd", "-f", "-c", self._path("cupsd.conf"), "-s",
                 self._path("cups-files.conf")],
                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                preexec_fn=preexec, cwd=self.root)

    def _wait_until_listening(self, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                with open(self._path("log/cupsd.out"), errors="replace") as f:
                    raise FixtureError(f"cupsd exited with {self.process.returncode}: "
                                       f"{f.read().strip()}")
            with socket.socket(socket.AF_UNIX) as probe:
                try:
                    probe.connect(self.socket_path)
                    return
                except (FileNotFoundError, ConnectionRefusedError):
                    pass
            if time.monotonic() > deadline:
                raise FixtureError(f"cupsd is not listening after {timeout} s")
            time.sleep(0.05)


# --- command line ----------------------------------------------------------------


def _run(args):
    if not args.command:
        sys.exit("cups_fixture.py run: no COMMAND after --")
    if os.geteuid() != 0:
        print("cups_fixture.py: the private CUPS server needs root; skipped", file=sys.stderr)
        return SKIP
    server = PrintServer(args.backend, keep=args.keep)
    # A terminated test still stops its server.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    status = 1
    try:
        server.start()
        server.add_pdf_queue()
        action = STARTING_STATES[args.queue_state]
        if action:
            server.change_queue(action)
        status = subprocess.call(args.command, env=server.environment())
    except FileNotFoundError as error:
        print(f"cups_fixture.py: {error}", file=sys.stderr)
        status = 127
    finally:
        if status != 0 and server.root is not None and os.path.isdir(server.root):
            # Its logs explain a failed print.
            server.keep = True
            print(f"cups_fixture.py: server folder kept: {server.root}", file=sys.stderr)
        server.stop()
    return status


def _attached_server():
    """The server `run` started, found through the environment it handed on."""
    root = os.environ.get(ENV_ROOT)
    if not root:
        sys.exit(f"cups_fixture.py: {ENV_ROOT} is not set; run this inside `cups_fixture.py run`")
    return PrintServer.attach(root)


def _queue(args):
    server = _attached_server()
    if args.action == "add":
        server.add_pdf_queue(args.name, default=False)
    else:
        server.change_queue(args.action, args.name)
    return 0


def _wait(args):
    try:
        for path in _attached_server().wait_for_output(args.count, args.timeout):
            print(path)
    except TimeoutError as error:
        print(f"cups_fixture.py wait: {error}", file=sys.stderr)
        return 1
    return 0


def _jobs(_args):
    print(_attached_server().job_count())
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="what", required=True)

    run = commands.add_parser("run", help="start the server and the PDF queue, run COMMAND, stop")
    run.add_argument("--queue-state", choices=("ready", "disabled", "rejecting", "missing"),
                     default="ready", help="the queue's state when COMMAND starts")
    run.add_argument("--backend", choices=("auto", "cups-pdf", "private"), default="auto",
                     help="the queue's backend (default: cups-pdf where it can run)")
    run.add_argument("--keep", action="store_true",
                     help="keep the server's folder (also kept when COMMAND fails)")
    run.add_argument("command", nargs=argparse.REMAINDER, help="-- COMMAND [ARG...]")
    run.set_defaults(act=_run)

    queue = commands.add_parser("queue", help="change a queue of the running server")
    queue.add_argument("action", choices=sorted([*QUEUE_ACTIONS, "add"]))
    queue.add_argument("name", nargs="?", default=QUEUE)
    queue.set_defaults(act=_queue)

    wait = commands.add_parser("wait", help="wait for the queue's PDFs and print their paths")
    wait.add_argument("--count", type=int, default=1)
    wait.add_argument("--timeout", type=float, default=60)
    wait.set_defaults(act=_wait)

    jobs = commands.add_parser("jobs", help="print how many jobs the server was given")
    jobs.set_defaults(act=_jobs)

    args = parser.parse_args(argv)
    if args.what == "run" and args.command[:1] == ["--"]:
        args.command = args.command[1:]
    try:
        return args.act(args)
    except FixtureError as error:
        print(f"cups_fixture.py: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
