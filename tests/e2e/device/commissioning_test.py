"""device write and the account of every write, against the simulated encoder from the
outside: the plan, the order on the bus, what the node holds afterwards, each way a
write can end, each stop signal at each step, and the tools for a real bus (--trace,
the line speed, a port in use). Under Wine where a COM port of the prefix can do it."""

import json
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import device_program
from device_program import device, device_run, run, start

PROJECT = os.path.join(device_program.EXAMPLES, "project.dcf")

# What the simulated encoder holds against what examples/project.dcf configures.
PROJECT_PLAN = [
    "node 5: 0x1301 sub 1 = 0x0 (device holds 0x1; SRDO 1 off while it changes)",
    "node 5: 0x1301 sub 5 = 0x121 (device holds 0x101)",
    "node 5: 0x1301 sub 6 = 0x122 (device holds 0x102)",
    "node 5: 0x6100 sub 2 = 0x1000 (device holds 0x0)",
    "node 5: 0x1301 sub 1 = 0x1 (SRDO 1 on again after its values)",
    "node 5: 0x13FF sub 1 = 0xDC40 (device holds 0x250D)",
    "node 5: 0x61FF sub 1 = 0x8654 (device holds 0xC537)",
    "node 5: 0x13FE = 0xA5 (device holds 0xA5)",
]
PROJECT_WRITTEN = ["0x1301:1 = 0x1", "0x1301:5 = 0x121", "0x1301:6 = 0x122", "0x6100:2 = 0x1000",
                   "0x1301:1 = 0x1", "0x13FF:1 = 0xDC40", "0x61FF:1 = 0x8654", "0x13FE:0 = 0xA5"]


def on_wine():
    return device_program.WINE_PREFIX is not None


def project_copy(folder, *replacements, name="project.dcf", signed=True):
    """examples/project.dcf with each (old, new) replaced, signed again where asked."""
    with open(PROJECT, "rb") as f:
        text = f.read()
    for old, new in replacements:
        assert old in text, old
        text = text.replace(old, new)
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(text)
    if signed:
        assert run("sign", path).returncode == 0
    return path


def downloads(dev):
    """The sub-indices the node was sent downloads for, in order: "0x1301:1"."""
    return ["0x%04X:%d" % (int(frame[3], 16) << 8 | int(frame[2], 16), int(frame[4], 16))
            for frame in dev.frames() if frame[1] in ("0x23", "0x2B", "0x2F")]


class Write(unittest.TestCase):
    def test_the_project_into_the_node_then_the_node_is_the_project(self):
        with device() as dev:
            status, lines, errors = device_run(dev, "write", PROJECT, "--yes", "--save")
            self.assertEqual((status, errors), (0, []))
            self.assertEqual(lines, [
                *PROJECT_PLAN,
                "node 5: 0x1010 sub 1 = 0x65766173 (\"save\")",
                "node 5: 0x1301 sub 1 (SRDO 1 off) written and read back",
                "node 5: 0x1301 sub 5 written and read back",
                "node 5: 0x1301 sub 6 written and read back",
                "node 5: 0x6100 sub 2 written and read back",
                "node 5: 0x1301 sub 1 written and read back",
                "node 5: 0x13FF sub 1 written and read back",
                "node 5: 0x61FF sub 1 written and read back",
                "node 5: 0x13FE written and read back",
                "node 5: 0x1010 sub 1 written",
            ])
            status, lines, errors = device_run(dev, "check", "--against", PROJECT)
            self.assertEqual((status, lines[-1], errors), (0, "no findings", []))
            # Written again, the node holds it all.
            status, lines, _ = device_run(dev, "write", PROJECT, "--yes")
            self.assertEqual((status, lines), (0, ["node 5: nothing to write: the signatures are "
                                                   "stored and 0x13FE holds 0xA5"]))
        self.assertEqual(dev.written(), [*PROJECT_WRITTEN, "0x1010:1 = 0x65766173"])
        # SRDO 1 is off (direction 0) before its COB-IDs change, on again after them.
        self.assertEqual(downloads(dev)[:5], ["0x1301:1", "0x1301:5", "0x1301:6", "0x6100:2",
                                              "0x1301:1"])

    def test_a_mapping_is_cleared_before_its_entries_and_counted_after(self):
        with device("--set", "0x1381:3=0x61200308/4", "--set", "0x1381:4=0x0/4",
                    "--set", "0x1301:5=0x121/4", "--set", "0x1301:6=0x122/4",
                    "--set", "0x6100:2=0x1000/4", "--set", "0x13FF:1=0xDC40/2",
                    "--set", "0x61FF:1=0x8654/2") as dev:
            status, lines, errors = device_run(dev, "write", PROJECT, "--yes")
        self.assertEqual((status, errors), (0, []))
        self.assertEqual(lines[:7], [
            "node 5: 0x1301 sub 1 = 0x0 (device holds 0x1; SRDO 1 off while it changes)",
            "node 5: 0x1381 sub 0 = 0x0 (device holds 0x8; no entries while they change)",
            "node 5: 0x1381 sub 3 = 0x61200208 (device holds 0x61200308)",
            "node 5: 0x1381 sub 4 = 0x61210208 (device holds 0x0)",
            "node 5: 0x1381 sub 0 = 0x8 (counted again after its entries)",
            "node 5: 0x1301 sub 1 = 0x1 (SRDO 1 on again after its values)",
            "node 5: 0x13FE = 0xA5 (device holds 0xA5)",
        ])
        self.assertEqual(downloads(dev), ["0x1301:1", "0x1381:0", "0x1381:3", "0x1381:4",
                                          "0x1381:0", "0x1301:1", "0x13FE:0"])

    def test_a_value_of_the_encoders_configuration(self):
        with tempfile.TemporaryDirectory() as folder:
            speed = project_copy(folder, (b"[6101sub5]\nParameterName=Integration time speed\n"
                                          b"ObjectType=0x7\nDataType=0x0006\nAccessType=rw\n"
                                          b"ParameterValue=100",
                                          b"[6101sub5]\nParameterName=Integration time speed\n"
                                          b"ObjectType=0x7\nDataType=0x0006\nAccessType=rw\n"
                                          b"ParameterValue=200"))
            with device("--set", "0x1301:5=0x121/4", "--set", "0x1301:6=0x122/4",
                        "--set", "0x6100:2=0x1000/4", "--set", "0x13FF:1=0xDC40/2",
                        "--set", "0x61FF:1=0x8654/2") as dev:
                status, lines, errors = device_run(dev, "write", speed, "--yes")
                self.assertEqual((status, errors), (0, []))
                self.assertEqual(lines[0], "node 5: 0x6101 sub 5 = 0xC8 (device holds 0x64)")
                self.assertEqual(device_run(dev, "check", "--against", speed)[0], 0)
        # No SRDO changes, so none is switched off.
        self.assertEqual(downloads(dev), ["0x6101:5", "0x61FF:2", "0x13FE:0"])

    def test_the_file_is_checked_before_the_bus_is_touched(self):
        with tempfile.TemporaryDirectory() as folder:
            refused = project_copy(folder, (b"ParameterValue=0x121", b"ParameterValue=0x120"),
                                   name="refused.dcf", signed=False)
            unsigned = project_copy(folder, (b"ParameterValue=0x1000", b"ParameterValue=0x2000"),
                                    name="unsigned.dcf", signed=False)
            other_node = project_copy(folder, (b"NodeID=5", b"NodeID=7"), name="node7.dcf")
            cases = [
                (refused, 1, "refused.dcf not written to node 5: the configuration has findings"),
                (unsigned, 1, "unsigned.dcf not written to node 5: its signatures are not those "
                              "of its values (sign it first)"),
                (other_node, 1, "node7.dcf not written to node 5: it configures another node "
                                "([DeviceComissioning] NodeID=7)"),
            ]
            for path, status, message in cases:
                with self.subTest(file=os.path.basename(path)), device() as dev:
                    got, lines, errors = device_run(dev, "write", path, "--yes")
                    self.assertEqual((got, lines), (status, []))
                    self.assertEqual(errors[-1], "tessarel-signature: " +
                                     message.replace(os.path.basename(path), path))
                # Not even the adapter was opened.
                self.assertEqual([line for line in dev.finish() if line.startswith("command")], [])

    def test_another_device_or_other_objects_are_refused_after_reading(self):
        with tempfile.TemporaryDirectory() as folder:
            vendor = project_copy(folder, (b"DefaultValue=0x000004D2", b"DefaultValue=0x000004D3"))
            cases = [
                ([], vendor, "node 5 not written: it is not the device " + vendor + " configures",
                 "node 5: 0x1018 sub 1 (vendor ID): the device holds 0x000004D2, " + vendor +
                 " 0x000004D3"),
                (["--remove", "0x6101"], PROJECT, "node 5 not written: it and " + PROJECT +
                 " hold other objects", PROJECT + " configures 0x6101, which node 5 does not hold"),
                (["--set", "0x1000:0=0x00020191/4"], PROJECT, "node 5 not written: it is not the "
                 "device " + PROJECT + " configures", "node 5: 0x6100 is not the encoder's safety "
                 "position configuration: 0x1000 names device profile 401; the encoder's is 406"),
            ]
            for options, path, message, why in cases:
                with self.subTest(options=options, file=path), device(*options) as dev:
                    status, lines, errors = device_run(dev, "write", path, "--yes")
                    self.assertEqual((status, lines), (1, []))
                    self.assertIn(why, errors)
                    self.assertEqual(errors[-1], "tessarel-signature: " + message)
                self.assertEqual(downloads(dev), [])

    def test_the_account_as_json(self):
        with device("--write-abort-at", "0x61FF:1=0x08000020") as dev:
            status, lines, _ = device_run(dev, "write", PROJECT, "--yes", "--json")
        self.assertEqual(status, 2)
        self.assertEqual(len(lines), 1)
        report = json.loads(lines[0])
        self.assertEqual(report["interface"], dev.interface)
        self.assertEqual([(w["index"], w["subIndex"], w["purpose"], w["state"])
                          for w in report["writes"]],
                         [("0x1301", 1, "srdo-off", "written"),
                          ("0x1301", 5, "configuration", "written"),
                          ("0x1301", 6, "configuration", "written"),
                          ("0x6100", 2, "configuration", "written"),
                          ("0x1301", 1, "configuration", "written"),
                          ("0x13FF", 1, "signature", "written"),
                          ("0x61FF", 1, "signature", "not-written"),
                          ("0x13FE", 0, "valid-flag", "not-written")])
        self.assertEqual(report["writes"][6]["why"],
                         "node 5 aborted the transfer of 0x61FF sub 1: 0x08000020 (data cannot be "
                         "transferred or stored to the application)")
        self.assertEqual(report["writes"][1]["held"], "0x101")
        self.assertTrue(report["validFlagLeftSet"])
        self.assertFalse(report["stopped"])


class Accounts(unittest.TestCase):
    """Each way a planned write can end, and what the node holds then."""

    UNSIGNED = ["--set", "0x13FF:1=0/2", "--set", "0x13FE:0=0/1"]

    def assert_account(self, options, account, message, written, *args):
        with device(*self.UNSIGNED, *options) as dev:
            status, lines, errors = device_run(dev, "sign", "--yes", "--save", "--timeout", "300",
                                               *args)
        self.assertEqual(status, 2)
        self.assertEqual(lines[3:], account)
        self.assertEqual(errors[-1], "tessarel-signature: " + message.replace("PORT", dev.port))
        self.assertEqual(dev.written(), written)

    def test_written_but_not_read_back(self):
        self.assert_account(
            ["--silent-read-back", "0x13FF:1"],
            ["node 5: 0x13FF sub 1 written (the node confirmed it), but not read back: node 5 does "
             "not answer (no SDO response within 300 ms)",
             "node 5: 0x13FE not written", "node 5: 0x1010 sub 1 not written"],
            "node 5 does not answer (no SDO response within 300 ms); of the 3 planned writes: 1 "
            "confirmed but not read back, 2 not written",
            ["0x13FF:1 = 0x250D"])

    def test_written_and_the_line_lost_at_the_read_back(self):
        if on_wine():
            self.skipTest("a pseudo-terminal's hang-up")
        with device(*self.UNSIGNED, "--hang-up-at-read-back", "0x13FF:1") as dev:
            status, lines, errors = device_run(dev, "sign", "--yes")
        self.assertEqual(status, 2)
        self.assertTrue(lines[2].startswith("node 5: 0x13FF sub 1 written (the node confirmed it), "
                                            "but not read back: cannot read from " + dev.port),
                        lines)
        self.assertTrue(errors[-1].endswith("; of the 2 planned writes: 1 confirmed but not read "
                                            "back, 1 not written"), errors)
        self.assertEqual(dev.written(), ["0x13FF:1 = 0x250D"])

    def test_the_answer_to_a_download_lost(self):
        self.assert_account(
            ["--lost-answer", "0x13FF:1"],
            ["node 5: 0x13FF sub 1 may have been written: node 5 does not answer (no SDO response "
             "within 300 ms)",
             "node 5: 0x13FE not written", "node 5: 0x1010 sub 1 not written"],
            "node 5 does not answer (no SDO response within 300 ms); of the 3 planned writes: 1 "
            "may have been written, 2 not written",
            ["0x13FF:1 = 0x250D"])

    def test_a_late_answer_to_the_save(self):
        self.assert_account(
            ["--download-delay", "0x1010:1=700"],
            ["node 5: 0x13FF sub 1 written and read back", "node 5: 0x13FE written and read back",
             "node 5: 0x1010 sub 1 may have been written: node 5 does not answer (no SDO "
             "response within 300 ms)"],
            "node 5 does not answer (no SDO response within 300 ms); of the 3 planned writes: 2 "
            "written, 1 may have been written",
            ["0x13FF:1 = 0x250D", "0x13FE:0 = 0xA5", "0x1010:1 = 0x65766173"])

    def test_a_refused_download(self):
        self.assert_account(
            ["--write-abort-at", "0x13FE:0=0x06010002"],
            ["node 5: 0x13FF sub 1 written and read back",
             "node 5: 0x13FE not written: node 5 aborted the transfer of 0x13FE sub 0: 0x06010002 "
             "(attempt to write a read only object)",
             "node 5: 0x1010 sub 1 not written"],
            "node 5 aborted the transfer of 0x13FE sub 0: 0x06010002 (attempt to write a read only "
            "object); of the 3 planned writes: 1 written, 2 not written",
            ["0x13FF:1 = 0x250D"])

    def test_a_partial_write_beside_a_valid_flag_says_so(self):
        # The flag already holds 0xA5; SRDO 2's signature is refused after SRDO 1's is written.
        with device("--set", "0x13FF:1=0/2", "--set", "0x13FF:2=0/2",
                    "--write-abort-at", "0x13FF:2=0x08000020") as dev:
            status, lines, errors = device_run(dev, "sign", "--yes")
        self.assertEqual(status, 2)
        self.assertEqual(lines[3:], ["node 5: 0x13FF sub 1 written and read back",
                                     "node 5: 0x13FF sub 2 not written: node 5 aborted the "
                                     "transfer of 0x13FF sub 2: 0x08000020 (data cannot be "
                                     "transferred or stored to the application)",
                                     "node 5: 0x13FE not written"])
        self.assertEqual(errors[-1], "tessarel-signature: node 5: 0x13FE still holds 0xA5 beside "
                                     "values that may have changed: at its next start the device "
                                     "checks the signatures, refuses a mismatch and starts no "
                                     "SRDO; sign again to finish")
        self.assertEqual(dev.written(), ["0x13FF:1 = 0x250D"])


class Signals(unittest.TestCase):
    """Each stop signal at each step: the step under way ends, the account is given, the
    adapter closed, the status 2. A second signal ends a wait at once."""

    SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]

    def setUp(self):
        if on_wine():
            self.skipTest("a signal to a Linux program")
        self.ended_after = 0  # the longest time from the last signal to the end

    def stopped(self, options, waiting, args, command="sign", signals=1, stdin=None):
        """Runs until the device waits before answering, signals, and returns the status,
        the output lines, the messages and the device's report."""
        results = []
        for sent in self.SIGNALS:
            with self.subTest(signal=sent.name), device(*options) as dev:
                process = start(dev, command, *args, stdin=stdin or subprocess.DEVNULL)
                dev.wait_for(waiting)
                for count in range(signals):
                    if count > 0:
                        time.sleep(0.1)
                    process.send_signal(sent)
                signalled = time.monotonic()
                out, err = process.communicate(timeout=30)
                self.ended_after = max(self.ended_after, time.monotonic() - signalled)
                commands = [line for line in dev.finish() if line.startswith("command ")]
                # The adapter is closed again, whatever the step.
                self.assertEqual(commands[-1], "command C")
                results.append((process.returncode, out.decode().splitlines(),
                                err.decode().splitlines(), dev))
        return results

    def test_while_the_adapter_opens(self):
        for status, lines, errors, dev in self.stopped(["--open-delay", "800"], "open", [],
                                                       command="check"):
            self.assertEqual((status, lines), (2, []))
            self.assertEqual(errors, ["tessarel-signature: node 5: stopped by a signal while the "
                                      "adapter opened; nothing was read or written"])
            self.assertEqual(dev.frames(), [])

    def test_while_reading(self):
        for status, lines, errors, dev in self.stopped(["--upload-delay", "0x1301:5=800"],
                                                       "upload 0x1301:5", ["--yes"]):
            self.assertEqual((status, lines), (2, []))
            self.assertEqual(errors, ["tessarel-signature: node 5: stopped by a signal while "
                                      "reading; nothing was written"])
            # The read under way is answered; no other is asked.
            self.assertEqual(dev.frames()[-1][1:5], ["0x40", "0x1", "0x13", "0x5"])

    def test_at_the_question(self):
        import pty
        for sent in self.SIGNALS:
            with self.subTest(signal=sent.name), device(*Accounts.UNSIGNED) as dev:
                controller, terminal = pty.openpty()
                process = start(dev, "sign", stdin=terminal)
                asked = b""
                while not asked.endswith(b"[y/N] "):
                    ready, _, _ = select.select([process.stderr], [], [], 30)
                    self.assertTrue(ready, asked)
                    asked += os.read(process.stderr.fileno(), 256)
                process.send_signal(sent)
                out, err = process.communicate(timeout=30)
                os.close(terminal)
                os.close(controller)
            self.assertEqual(process.returncode, 2)
            self.assertEqual(out.decode().splitlines(), [
                "node 5: 0x13FF sub 1 = 0x250D (device holds 0x0000)",
                "node 5: 0x13FE = 0xA5 (device holds 0x00)"])
            self.assertEqual(err.decode(), "tessarel-signature: node 5: stopped by a signal at the "
                                           "question; nothing was written\n")
            self.assertEqual(dev.written(), [])
            self.assertEqual(dev.finish()[-1], "command C")

    def assert_stopped_after_the_first(self, results):
        for status, lines, errors, dev in results:
            self.assertEqual(status, 2)
            self.assertEqual(lines[3:], ["node 5: 0x13FF sub 1 written and read back",
                                         "node 5: 0x13FE not written",
                                         "node 5: 0x1010 sub 1 not written"])
            self.assertEqual(errors, ["tessarel-signature: node 5: stopped by a signal before "
                                      "writing 0x13FE; of the 3 planned writes: 1 written, 2 not "
                                      "written"])
            self.assertEqual(dev.written(), ["0x13FF:1 = 0x250D"])

    def test_during_a_write(self):
        self.assert_stopped_after_the_first(
            self.stopped([*Accounts.UNSIGNED, "--download-delay", "0x13FF:1=800"],
                         "download 0x13FF:1", ["--yes", "--save"]))

    def test_during_a_read_back(self):
        self.assert_stopped_after_the_first(
            self.stopped([*Accounts.UNSIGNED, "--read-back-delay", "0x13FF:1=800"],
                         "upload 0x13FF:1", ["--yes", "--save"]))

    def test_during_the_save(self):
        for status, lines, errors, dev in self.stopped(
                [*Accounts.UNSIGNED, "--download-delay", "0x1010:1=800"], "download 0x1010:1",
                ["--yes", "--save"]):
            self.assertEqual(status, 2)
            self.assertEqual(lines[-1], "node 5: 0x1010 sub 1 written")
            self.assertEqual(errors, ["tessarel-signature: node 5: stopped by a signal after the "
                                      "write under way, the last one; of the 3 planned writes: 3 "
                                      "written"])
            self.assertEqual(dev.written()[-1], "0x1010:1 = 0x65766173")

    def test_a_second_signal_ends_the_wait_at_once(self):
        results = self.stopped([*Accounts.UNSIGNED, "--download-delay", "0x13FF:1=4000"],
                               "download 0x13FF:1", ["--yes", "--timeout", "10000"], signals=2)
        # Cut long before the node's 4 s answer or the 10 s time.
        self.assertLess(self.ended_after, 3)
        for status, lines, errors, dev in results:
            self.assertEqual(status, 2)
            self.assertEqual(lines[2:], ["node 5: 0x13FF sub 1 may have been written: the wait for "
                                         "node 5's answer for 0x13FF sub 1 was cut short",
                                         "node 5: 0x13FE not written"])
            self.assertEqual(errors, ["tessarel-signature: the wait for node 5's answer for 0x13FF "
                                      "sub 1 was cut short; of the 2 planned writes: 1 may have "
                                      "been written, 1 not written"])
            # The node is told the transfer is over.
            aborts = [frame for frame in dev.frames() if frame[1] == "0x80"]
            self.assertEqual(aborts[-1][2:5], ["0xFF", "0x13", "0x1"])


class Bus(unittest.TestCase):
    """What a user of a real bus needs: the frames shown, the line's speed, the port kept."""

    def test_trace_shows_every_frame_with_its_time(self):
        with device("--noise") as dev:
            status, lines, errors = device_run(dev, "check", "--trace")
        self.assertEqual(status, 0)
        sent = [line for line in errors if " sent " in line]
        got = [line for line in errors if " got " in line]
        self.assertEqual(len(sent), 44)
        self.assertTrue(all(re.fullmatch(r" *\d+\.\d{3} sent 605 \[8\]( [0-9A-F]{2}){8}", line)
                            for line in sent), sent)
        self.assertTrue(sent[0].endswith(" sent 605 [8] 40 00 10 00 00 00 00 00"), sent[0])
        # The answers, the other nodes' and services' frames as well.
        self.assertTrue(any(" got  585 [8] 43 00 10 00 96 01 02 00" in line for line in got), got)
        self.assertTrue(any(" got  705 [1] 05" in line for line in got), got)
        self.assertEqual(len(lines), 6)

    def test_the_line_runs_at_the_speed_given(self):
        if on_wine():
            self.skipTest("Linux's terminal settings")
        import termios
        with device() as dev:
            result = run("device", "check", "--can", dev.interface + "@9600", "--node-id", "5",
                         "--bitrate", "125k")
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(dev.pty, "rb") as line:
                self.assertEqual(termios.tcgetattr(line)[5], termios.B9600)

    def test_a_port_in_use_is_refused_and_the_first_run_goes_on(self):
        with device("--upload-delay", "0x1301:5=1500") as dev:
            first = start(dev, "check", "--timeout", "5000")
            dev.wait_for("upload 0x1301:5")
            status, lines, errors = device_run(dev, "check")
            out, err = first.communicate(timeout=30)
        self.assertEqual((status, lines), (2, []))
        self.assertEqual(errors, ["tessarel-signature: " + dev.port + " is in use by another "
                                  "program"])
        self.assertEqual((first.returncode, err), (0, b""))
        self.assertEqual(out.decode().splitlines()[-1], "no findings")


if __name__ == "__main__":
    device_program.set_up(sys.argv, com=6)
    unittest.main()
