"""Runs the examples of a document as written and compares what they print.

    document_examples.py [--simulated-encoder PROGRAM] PROGRAM_DIR EXAMPLES_DIR DOCUMENT...

In every code block (between two ``` lines, indented or not) each line that
starts with "$ " is a command; the lines after it, up to the next command or the
end of the block, are what it prints on standard output and standard error
together, as a terminal shows them. The commands of one block run in order, in a
fresh folder holding a copy of the files in EXAMPLES_DIR, with PROGRAM_DIR first
on PATH; each starts with $? set to the status of the one before, so that
"$ echo $?" shows it. Blocks without a command are text, not examples.

Only the programs in RUNNABLE are run: a command meant for the reader alone
(installing a package, say) is written without "$ ".

A block right after a comment such as

    <!-- simulated encoder on /dev/ttyACM0: --set 0x13FE:0=0/1 -->

talks to a device: the simulated encoder (PROGRAM, with the options after the colon)
runs for the whole block on a pseudo-terminal, the block's commands reach it where
they name the port, and its terminal's name is shown as the port again.
"""

import os
import pty
import re
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

RUNNABLE = {"tessarel-signature", "echo", "sed", "cat", "cp", "chmod"}
PROMPT = "$ "
TIMEOUT_SECONDS = 30


DEVICE_COMMENT = re.compile(r"^<!-- simulated encoder on (\S+):(.*)-->$")


class Command:
    def __init__(self, document, line_number, text):
        self.where = f"{document}:{line_number}"
        self.text = text
        self.expected = []


class Block(list):
    """The commands of a block, and the simulated device it talks to, if any: its port
    and the simulated encoder's options."""

    def __init__(self, device):
        super().__init__()
        self.device = device


def code_blocks(document):
    """The commands of each code block that holds any, in document order."""
    blocks, commands, fence_indent, device = [], None, None, None
    with open(document, encoding="utf-8") as text:
        for line_number, line in enumerate(text, 1):
            line = line.rstrip("\n")
            stripped = line.lstrip(" \t")
            if stripped.startswith("```"):
                if commands is None:
                    commands, fence_indent = Block(device), line[: len(line) - len(stripped)]
                else:
                    if commands:
                        blocks.append(commands)
                    commands = None
                device = None
                continue
            if commands is None:
                match = DEVICE_COMMENT.match(stripped)
                if match:
                    device = (match.group(1), shlex.split(match.group(2)))
                elif stripped:
                    device = None
                continue
            if line.startswith(fence_indent):
                line = line[len(fence_indent) :]
            if line.startswith(PROMPT):
                commands.append(Command(document, line_number, line[len(PROMPT) :]))
            elif commands:
                commands[-1].expected.append(line)
    return blocks


def run_in_terminal(command, folder, environment):
    """Status and output lines of a command whose standard output and error
    are one terminal, as a user running it sees them."""
    try:
        controller, terminal = pty.openpty()
    except OSError:  # no pseudo-terminals here: one pipe keeps the order of writes
        controller, terminal = os.pipe()
    try:
        process = subprocess.Popen(
            ["bash", "-c", command],
            cwd=folder,
            env=environment,
            stdin=subprocess.DEVNULL,
            stdout=terminal,
            stderr=terminal,
            start_new_session=True,
        )
    finally:
        os.close(terminal)
    output, deadline = bytearray(), time.monotonic() + TIMEOUT_SECONDS
    try:
        while True:
            if not select.select([controller], [], [], max(0, deadline - time.monotonic()))[0]:
                output += b"\n(no end after %d s)" % TIMEOUT_SECONDS
                break
            try:
                chunk = os.read(controller, 65536)
            except OSError:  # the terminal is closed once every writer has ended
                break
            if not chunk:
                break
            output += chunk
        status = process.wait(timeout=max(1, deadline - time.monotonic()))
    finally:
        os.close(controller)
        if process.poll() is None:
            process.kill()
            process.wait()
    return status, output.decode("utf-8", "replace").replace("\r\n", "\n").splitlines()


class SimulatedEncoder:
    """The simulated encoder for one block: its pseudo-terminal stands for the port."""

    def __init__(self, program, port, options):
        self.port = port
        self.process = subprocess.Popen([program, *options], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.terminal = self.process.stdout.readline().strip()

    def reached(self, command):
        return command.replace(self.port, self.terminal)

    def shown(self, lines):
        return [line.replace(self.terminal, self.port) for line in lines]

    def close(self):
        self.process.communicate(timeout=TIMEOUT_SECONDS)


def run_block(commands, program_dir, examples_dir, simulator):
    """The failures of one block, each as a text for the report."""
    environment = dict(os.environ, PATH=program_dir + os.pathsep + os.environ.get("PATH", ""))
    environment.update(LC_ALL="C.UTF-8", TERM="dumb")
    device = None
    if commands.device:
        if not simulator:
            return [f"{commands[0].where}: the block talks to a simulated encoder, and none "
                    "was given (--simulated-encoder)"]
        device = SimulatedEncoder(simulator, *commands.device)
    try:
        return run_commands(commands, environment, examples_dir, device)
    finally:
        if device:
            device.close()


def run_commands(commands, environment, examples_dir, device):
    """The block's commands in a fresh copy of the examples, reaching the device if any."""
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        shutil.copytree(examples_dir, folder, dirs_exist_ok=True)
        status = 0
        for command in commands:
            words = shlex.split(command.text)
            if not words or words[0] not in RUNNABLE:
                failures.append(
                    f"{command.where}: $ {command.text}\n"
                    f"  runs none of {', '.join(sorted(RUNNABLE))}; write it without '{PROMPT}'"
                    " if it is not an example to run"
                )
                break
            text = device.reached(command.text) if device else command.text
            status, printed = run_in_terminal(f"(exit {status}); {text}", folder, environment)
            printed = device.shown(printed) if device else printed
            if printed != command.expected:
                failures.append(
                    f"{command.where}: $ {command.text}\n"
                    "  the document says:\n" + indented(command.expected) + "\n"
                    "  the program printed:\n" + indented(printed)
                )
    return failures


def indented(lines):
    return "\n".join("    " + line for line in lines) if lines else "    (nothing)"


def main():
    arguments = sys.argv[1:]
    simulator = None
    if arguments[:1] == ["--simulated-encoder"]:
        simulator, arguments = os.path.abspath(arguments[1]), arguments[2:]
    if len(arguments) < 3:
        sys.exit(__doc__)
    program_dir, examples_dir = (os.path.abspath(path) for path in arguments[:2])
    documents = arguments[2:]
    failures, count = [], 0
    for document in documents:
        blocks = code_blocks(document)
        if not blocks:
            failures.append(f"{document}: no example to run (no '{PROMPT}' line in a code block)")
        for commands in blocks:
            count += len(commands)
            failures += run_block(commands, program_dir, examples_dir, simulator)
    for failure in failures:
        print(failure, end="\n\n")
    print(f"commands run: {count}, failing: {len(failures)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
