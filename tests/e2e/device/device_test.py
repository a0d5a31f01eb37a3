"""device check and device sign against the simulated encoder, from the outside: the
report, the exit status, what the device holds afterwards and every fault on the way.
Under Wine the device is reached through a COM port of the prefix."""

import fcntl
import json
import os
import pty
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import device_program
from device_program import device, device_run, run

# A correctly signed device reports as a correct file does.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dcf"))
from dcf_test import ALL_MATCH  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dcf", "fixtures")

IDENTITY = ("vendor ID 0x000004D2, product code 0x00010203, revision 0x00020001, "
            "serial number 0x12345678")


def on_wine():
    return device_program.WINE_PREFIX is not None


class Check(unittest.TestCase):
    def test_a_correctly_signed_device(self):
        for options in [[], ["--segmented"], ["--noise"], ["--segmented", "--noise"]]:
            with self.subTest(options=options), device(*options) as dev:
                status, lines, errors = device_run(dev, "check")
                self.assertEqual((status, errors), (0, []))
                self.assertEqual(lines, [dev.interface + " node 5: " + IDENTITY, *ALL_MATCH])

    def test_nothing_but_sdo_requests_to_the_node(self):
        with device() as dev:
            self.assertEqual(device_run(dev, "check")[0], 0)
        frames = dev.frames()
        self.assertTrue(all(frame[0] == "0x605" and frame[1] == "0x40" for frame in frames), frames)
        # Each sub-index once: identity 4, device type, 5 + 9 + 5 + 5 of the SRDOs, 2 + 6
        # of position and speed, 4 signatures, the 2 SRDOs' transmission types, 0x13FE.
        self.assertEqual(len(frames), 44)
        self.assertEqual(len({tuple(frame) for frame in frames}), len(frames))
        self.assertEqual([line for line in dev.finish() if line.startswith("command ")],
                         ["command C", "command S4", "command O", "command C"])

    def test_a_refused_value_is_a_finding(self):
        with device("--set", "0x1301:5=0x120/4") as dev:
            status, lines, _ = device_run(dev, "check")
        self.assertEqual(status, 1)
        self.assertEqual(lines[1], "srdo1 (0x13FF sub 1): stored 0x250D, computed 0x563F "
                                   "(over refused values): mismatch")
        self.assertEqual(lines[-2:], ["1 finding:", "node 5: 0x1301 sub 5 (COB-ID 1): 0x120 is not "
                                      "accepted: odd values from 0x101 to 0x17F"])
        with device("--set", "0x1301:5=0x120/4") as dev:
            status, lines, _ = device_run(dev, "check", "--json")
        report = json.loads(lines[0])
        self.assertEqual(report["interface"], dev.interface)
        self.assertEqual(report["identity"]["serialNumber"], "0x12345678")
        self.assertEqual([(f["problem"], f["index"], f["subIndex"], f["value"])
                          for f in report["findings"]], [("refused", "0x1301", 5, 0x120)])

    def test_the_rules_across_an_srdos_values(self):
        cases = [
            (["--set", "0x1301:6=0x110/4"],
             ["node 5: 0x1301 sub 6 (COB-ID 2): 0x110 is not COB-ID 1 + 1 (0x102)"]),
            (["--set", "0x1301:4=0xFF/1"],
             ["node 5: 0x1301 sub 4 (transmission type): 0xFF is not accepted: 254 only"]),
            (["--set", "0x1302:5=0x101/4", "--set", "0x1302:6=0x102/4"],
             ["node 5: 0x1302 sub 5 (COB-ID 1): 0x101 is also 0x1301 sub 5 (COB-ID 1); SRDO 1 "
              "and SRDO 2 must not share a COB-ID",
              "node 5: 0x1302 sub 6 (COB-ID 2): 0x102 is also 0x1301 sub 6 (COB-ID 2); SRDO 1 "
              "and SRDO 2 must not share a COB-ID"]),
        ]
        for options, findings in cases:
            with self.subTest(options=options), device(*options) as dev:
                status, lines, _ = device_run(dev, "check")
                self.assertEqual(status, 1)
                self.assertEqual(lines[-len(findings):], findings)

    def test_a_value_the_node_refuses_to_give(self):
        with device("--read-abort", "0x1301:5=0x06090011", "--read-abort",
                    "0x61FF:2=0x06010001") as dev:
            status, lines, _ = device_run(dev, "check")
        self.assertEqual(status, 1)
        self.assertEqual(lines[1], "srdo1 (0x13FF sub 1): stored 0x250D, not computed (see the "
                                   "findings): mismatch")
        self.assertEqual(lines[4], "speed (0x61FF sub 2): not stored, computed 0xFDAA: mismatch")
        self.assertEqual(lines[-1], "node 5: 0x1301 sub 5 (COB-ID 1): the device did not give it: "
                                    "0x06090011 (sub-index does not exist); accepted: odd values "
                                    "from 0x101 to 0x17F")

    def test_an_absent_object_and_a_foreign_profile(self):
        with device("--remove", "0x6101") as dev:
            status, lines, _ = device_run(dev, "check")
        self.assertEqual(status, 0)
        self.assertEqual(lines[4], "speed (0x61FF sub 2): absent: the device holds no 0x6101")
        with device("--set", "0x1000:0=0x00020191/4") as dev:
            status, lines, _ = device_run(dev, "check")
        self.assertEqual(status, 1)
        self.assertEqual(lines[3:5], ["position (0x61FF sub 1): not read: 0x6100 is not the encoder's",
                                      "speed (0x61FF sub 2): not read: 0x61FF is not the encoder's"])
        self.assertIn("node 5: 0x6100 is not the encoder's safety position configuration: 0x1000 "
                      "names device profile 401; the encoder's is 406", lines)

    def test_against_a_file(self):
        with open(os.path.join(FIXTURES, "correct.dcf"), "rb") as f:
            text = f.read()
        # The fixture is for node 1; that is a finding of its own, below.
        text = text.replace(b"NodeID=1", b"NodeID=5")
        with tempfile.TemporaryDirectory() as folder:
            correct = os.path.join(folder, "correct.dcf")
            with open(correct, "wb") as f:
                f.write(text)
            with device() as dev:
                status, lines, _ = device_run(dev, "check", "--against", correct)
        self.assertEqual((status, lines[-1]), (0, "no findings"))
        old = b"[1301sub2]\r\nParameterName=Refresh time\r\nObjectType=0x7\r\nDataType=0x0006\r\nAccessType=rw\r\nDefaultValue=25\r\nParameterValue=25"
        if old not in text:
            old = old.replace(b"\r\n", b"\n")
        self.assertIn(old, text)
        with tempfile.TemporaryDirectory() as folder:
            edited = os.path.join(folder, "project.dcf")
            with open(edited, "wb") as f:
                f.write(text.replace(old, old[:-2] + b"30"))
            with device() as dev:
                status, lines, _ = device_run(dev, "check", "--against", edited)
        self.assertEqual(status, 1)
        self.assertEqual(lines[-2:], ["1 finding:", "node 5: 0x1301 sub 2 (refresh time): the "
                                      "device holds 0x19, " + edited + " 0x1E"])

    def test_against_a_file_for_another_device_or_node(self):
        project = os.path.join(device_program.EXAMPLES, "project.dcf")
        with open(project, "rb") as f:
            text = f.read()
        cases = [
            (b"DefaultValue=0x000004D2", b"DefaultValue=0x000004D3", 1,
             ["node 5: 0x1018 sub 1 (vendor ID): the device holds 0x000004D2, FILE 0x000004D3"]),
            (b"DefaultValue=0x00010203", b"DefaultValue=0x00010204", 1,
             ["node 5: 0x1018 sub 2 (product code): the device holds 0x00010203, FILE "
              "0x00010204"]),
            (b"NodeID=5", b"NodeID=7", 1,
             ["node 5: FILE configures another node: [DeviceComissioning] NodeID=7"]),
        ]
        with tempfile.TemporaryDirectory() as folder:
            edited = os.path.join(folder, "project.dcf")
            for old, new, status, findings in cases:
                with self.subTest(new=new), device() as dev:
                    with open(edited, "wb") as f:
                        f.write(text.replace(old, new))
                    got, lines, _ = device_run(dev, "check", "--against", edited)
                    self.assertEqual(got, status)
                    self.assertEqual([line for line in lines if "0x1018" in line or "NodeID" in line],
                                     [finding.replace("FILE", edited) for finding in findings])
            # Another revision is the same device, another build of it: a note.
            with device() as dev:
                with open(edited, "wb") as f:
                    f.write(text.replace(b"DefaultValue=0x00020001", b"DefaultValue=0x00020002"))
                _, lines, errors = device_run(dev, "check", "--against", edited)
            self.assertIn("node 5: note: 0x1018 sub 3 (revision): the device holds 0x00020001, "
                          + edited + " 0x00020002", errors)
            self.assertFalse(any("0x1018" in line for line in lines), lines)

    def test_a_configuration_not_marked_valid_is_a_note(self):
        with device("--set", "0x13FE:0=0/1") as dev:
            status, lines, errors = device_run(dev, "check")
        self.assertEqual((status, lines[1:]), (0, ALL_MATCH))
        self.assertEqual(errors, ["node 5: note: 0x13FE (configuration valid): 0x0 is not 0xA5: the "
                                  "device starts its SRDOs only once 0xA5 is written there, after "
                                  "the signatures; device sign writes it"])

    def test_values_of_another_size_than_their_types(self):
        cases = [
            ("0x1301:1=1/4", "0x1301 sub 1 (information direction): the device gave 4 bytes "
                             "(0x00000001) for a value of 1 byte (UNSIGNED8)"),
            ("0x1301:2=25/1", "0x1301 sub 2 (refresh time): the device gave 1 byte (0x19) for a "
                              "value of 2 bytes (UNSIGNED16)"),
            ("0x1302:5=0x111/2", "0x1302 sub 5 (COB-ID 1): the device gave 2 bytes (0x0111) for "
                                 "a value of 4 bytes (UNSIGNED32)"),
            ("0x13FF:1=0x0D/1", "0x13FF sub 1 (SRDO 1 signature): the device gave 1 byte (0x0D) "
                                "for a value of 2 bytes (UNSIGNED16)"),
        ]
        for setting, finding in cases:
            with self.subTest(setting=setting), device("--set", setting) as dev:
                status, lines, _ = device_run(dev, "check")
                self.assertEqual(status, 1)
                self.assertIn("node 5: " + finding, lines)
        # Without a size, each answer is as wide as its type says, and no wider.
        for options in [["--unsized"], ["--unsized", "--noise"]]:
            with self.subTest(options=options), device(*options) as dev:
                status, lines, errors = device_run(dev, "check")
                self.assertEqual((status, lines[1:], errors), (0, ALL_MATCH, []))


class Sign(unittest.TestCase):
    UNSIGNED = ["--set", "0x13FF:1=0/2", "--set", "0x13FE:0=0/1"]

    def test_sign_then_check_is_clean(self):
        with device(*self.UNSIGNED) as dev:
            status, lines, errors = device_run(dev, "sign", "--yes", "--save")
            self.assertEqual((status, errors), (0, []))
            self.assertEqual(lines, [
                "node 5: 0x13FF sub 1 = 0x250D (device holds 0x0000)",
                "node 5: 0x13FE = 0xA5 (device holds 0x00)",
                "node 5: 0x1010 sub 1 = 0x65766173 (\"save\")",
                "node 5: 0x13FF sub 1 written and read back",
                "node 5: 0x13FE written and read back",
                "node 5: 0x1010 sub 1 written",
            ])
            status, lines, _ = device_run(dev, "check")
            self.assertEqual((status, lines[1:]), (0, ALL_MATCH))
        self.assertEqual(dev.written(), ["0x13FF:1 = 0x250D", "0x13FE:0 = 0xA5",
                                         "0x1010:1 = 0x65766173"])

    def test_nothing_to_write(self):
        with device() as dev:
            status, lines, _ = device_run(dev, "sign", "--yes")
        self.assertEqual((status, lines), (0, ["node 5: nothing to write: the signatures are "
                                               "stored and 0x13FE holds 0xA5"]))
        self.assertEqual(dev.written(), [])

    def test_save_always_saves(self):
        with device() as dev:
            status, lines, errors = device_run(dev, "sign", "--yes", "--save")
        self.assertEqual((status, errors), (0, []))
        self.assertEqual(lines, ["node 5: nothing to write but the save: the signatures are stored "
                                 "and 0x13FE holds 0xA5",
                                 "node 5: 0x1010 sub 1 = 0x65766173 (\"save\")",
                                 "node 5: 0x1010 sub 1 written"])
        self.assertEqual(dev.written(), ["0x1010:1 = 0x65766173"])

    def test_an_operational_node_refuses_and_the_flag_stays(self):
        with device(*self.UNSIGNED, "--write-abort", "0x08000022") as dev:
            status, _, errors = device_run(dev, "sign", "--yes")
        self.assertEqual(status, 2)
        self.assertEqual(errors, [
            "tessarel-signature: node 5 aborted the transfer of 0x13FF sub 1: 0x08000022 (data "
            "cannot be transferred or stored because of the present device state); a node in "
            "operational state refuses: switch it to pre-operational (this tool sends no NMT "
            "command) and sign again; nothing was written"])
        self.assertEqual(dev.written(), [])
        self.assertFalse(any(frame[1] in ("0x23", "0x2B", "0x2F") and frame[2:4] == ["0xFE", "0x13"]
                             for frame in dev.frames()))

    def test_a_write_that_does_not_hold(self):
        with device(*self.UNSIGNED, "--writes-lost") as dev:
            status, lines, errors = device_run(dev, "sign", "--yes")
        self.assertEqual(status, 2)
        # The node confirmed the write: it was written, and holds another value.
        self.assertEqual(lines[2:], ["node 5: 0x13FF sub 1 written (the node confirmed it), but "
                                     "read back 0x0000",
                                     "node 5: 0x13FE not written"])
        self.assertEqual(errors, ["tessarel-signature: read back 0x0000 after writing 0x250D; "
                                  "of the 2 planned writes: 1 confirmed but read back otherwise, "
                                  "1 not written"])

    def test_against_a_file_signs_only_what_the_file_holds(self):
        project = os.path.join(device_program.EXAMPLES, "project.dcf")
        with device() as dev:
            status, lines, errors = device_run(dev, "sign", "--yes", "--against", project)
        self.assertEqual((status, lines), (1, []))
        self.assertIn("node 5: 0x1301 sub 5 (COB-ID 1): the device holds 0x101, " + project +
                      " 0x121", errors)
        self.assertEqual(errors[-1], "tessarel-signature: node 5 not signed: the configuration "
                                     "has findings")
        self.assertEqual(dev.written(), [])
        # Holding the file's values, the node is signed as the file is.
        held = ["--set", "0x1301:5=0x121/4", "--set", "0x1301:6=0x122/4",
                "--set", "0x6100:2=0x1000/4"]
        with device(*held) as dev:
            status, lines, errors = device_run(dev, "sign", "--yes", "--against", project)
        self.assertEqual((status, errors), (0, []))
        self.assertEqual(dev.written(), ["0x13FF:1 = 0xDC40", "0x61FF:1 = 0x8654",
                                         "0x13FE:0 = 0xA5"])

    def test_findings_refuse_the_signing(self):
        with device(*self.UNSIGNED, "--set", "0x1301:5=0x120/4") as dev:
            status, lines, errors = device_run(dev, "sign", "--yes")
        self.assertEqual((status, lines), (1, []))
        self.assertEqual(errors[-1], "tessarel-signature: node 5 not signed: the configuration "
                                     "has findings")
        self.assertEqual(dev.written(), [])

    def test_without_a_terminal_yes_is_required(self):
        with device(*self.UNSIGNED) as dev:
            status, lines, errors = device_run(dev, "sign")
        self.assertEqual((status, lines), (2, []))
        self.assertIn("--yes is required", errors[0])
        self.assertEqual(dev.frames(), [])

    def test_on_a_terminal_it_asks_first(self):
        if on_wine():
            self.skipTest("a Linux terminal")
        for answer, status, written in [(b"n\n", 1, []), (b"\n", 1, []),
                                        (b"yes\n", 0, ["0x13FF:1 = 0x250D", "0x13FE:0 = 0xA5"])]:
            with self.subTest(answer=answer), device(*self.UNSIGNED) as dev:
                master, slave = pty.openpty()
                os.write(master, answer)
                result = run("device", "sign", "--can", dev.interface, "--node-id", "5",
                             "--bitrate", "125k", stdin=slave)
                os.close(slave)
                os.close(master)
                self.assertEqual(result.returncode, status)
                self.assertTrue(result.stderr.startswith(b"Write to node 5? [y/N] "), result.stderr)
                self.assertEqual(dev.written(), written)

    def test_the_plan_goes_out_before_the_question(self):
        if on_wine():
            self.skipTest("a Linux terminal")
        # Both streams into one pipe that is no terminal: the plan is not held back.
        with device(*self.UNSIGNED) as dev:
            master, slave = pty.openpty()
            os.write(master, b"n\n")
            result = subprocess.run(
                [*device_program.PROGRAM, "device", "sign", "--can", dev.interface, "--node-id",
                 "5", "--bitrate", "125k"],
                stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
            os.close(slave)
            os.close(master)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode(),
                         "node 5: 0x13FF sub 1 = 0x250D (device holds 0x0000)\n"
                         "node 5: 0x13FE = 0xA5 (device holds 0x00)\n"
                         "Write to node 5? [y/N] tessarel-signature: node 5: nothing written\n")

    def test_ctrl_c_stops_before_the_next_write(self):
        if on_wine():
            self.skipTest("a signal to a Linux program")
        with device(*self.UNSIGNED, "--write-delay", "700") as dev:
            process = subprocess.Popen(
                [*device_program.PROGRAM, "device", "sign", "--can", dev.interface, "--node-id", "5",
                 "--bitrate", "125k", "--yes", "--save"],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            lines = []
            while not lines or "written" not in lines[-1]:
                lines.append(process.stdout.readline().rstrip("\n"))
            # The next write is under way (its answer takes 700 ms): it ends, no other starts.
            time.sleep(0.3)
            process.send_signal(signal.SIGINT)
            out, errors = process.communicate(timeout=30)
        lines += out.splitlines()
        self.assertEqual(process.returncode, 2)
        self.assertEqual(lines[-3:], ["node 5: 0x13FF sub 1 written and read back",
                                      "node 5: 0x13FE written and read back",
                                      "node 5: 0x1010 sub 1 not written"])
        self.assertEqual(errors, "tessarel-signature: node 5: stopped by a signal before writing "
                                 "0x1010 sub 1; of the 3 planned writes: 2 written, 1 not "
                                 "written\n")
        self.assertEqual(dev.written(), ["0x13FF:1 = 0x250D", "0x13FE:0 = 0xA5"])


class Faults(unittest.TestCase):
    def assert_fails(self, options, message, *args):
        with device(*options) as dev:
            status, lines, errors = device_run(dev, "check", *args)
        self.assertEqual((status, lines), (2, []))
        self.assertEqual(errors, ["tessarel-signature: " + message.replace("PORT", dev.port)])

    def test_the_node_does_not_answer(self):
        self.assert_fails(["--silent"], "node 5 does not answer (no SDO response within 300 ms): "
                          "is the node ID and bitrate right?", "--timeout", "300")
        # A node that has answered is the node meant, on the rate meant: no hint.
        self.assert_fails(["--silent-object", "0x6101:4"], "node 5 does not answer (no SDO "
                          "response within 300 ms)", "--timeout", "300")

    def test_the_adapter_does_not_answer_or_refuses(self):
        self.assert_fails(["--adapter-mute"], "the adapter on PORT does not answer (no reply to "
                          "close within 300 ms): is it a serial-line CAN adapter?", "--timeout", "300")
        self.assert_fails(["--refuse-bitrate"], "the adapter on PORT refused the bit rate 125k")
        self.assert_fails(["--refuse-frames"], "the adapter on PORT refused to send a frame (it "
                          "answered with an error): is the bus connected?")

    def test_malformed_answers(self):
        cases = [
            (["--malformed", "short"], "a frame of 5 bytes instead of 8"),
            (["--malformed", "command"], "command 0xE0 to an upload request"),
            (["--segmented", "--malformed", "toggle"], "toggle bit not alternated"),
        ]
        for options, detail in cases:
            with self.subTest(options=options):
                self.assert_fails(options, "node 5 gave a malformed SDO answer for 0x1000 sub 0: "
                                  + detail)

    def test_a_port_that_is_missing_busy_or_no_terminal(self):
        if on_wine():
            self.skipTest("Linux's ports")
        for port, message in [("/dev/no-such-adapter",
                               "cannot open /dev/no-such-adapter: No such file or directory"),
                              ("/dev/null", "/dev/null is not a serial line (not a terminal device)")]:
            result = run("device", "check", "--can", "slcan:" + port, "--node-id", "5",
                         "--bitrate", "125k")
            self.assertEqual((result.returncode, result.stderr.decode()),
                             (2, "tessarel-signature: " + message + "\n"))
        with device() as dev:
            with open(dev.pty, "rb") as held:
                fcntl.flock(held, fcntl.LOCK_EX)
                status, _, errors = device_run(dev, "check")
        self.assertEqual((status, errors), (2, ["tessarel-signature: " + dev.pty +
                                                " is in use by another program"]))

    def test_socketcan_where_the_kernel_has_no_can(self):
        if on_wine():
            self.skipTest("Linux's")
        result = run("device", "check", "--can", "socketcan:can0", "--node-id", "5")
        self.assertEqual(result.returncode, 2)
        message = result.stderr.decode()
        if not os.path.exists("/proc/net/can"):
            self.assertEqual(message, "tessarel-signature: cannot open the CAN interface can0: "
                                      "Address family not supported by protocol\n")

    def test_a_missing_com_port(self):
        if not on_wine():
            self.skipTest("Windows's")
        result = run("device", "check", "--can", "slcan:COM17", "--node-id", "5", "--bitrate", "125k")
        self.assertEqual(result.returncode, 2)
        self.assertTrue(result.stderr.decode().startswith("tessarel-signature: cannot open COM17: "),
                        result.stderr)
        result = run("device", "check", "--can", "socketcan:can0", "--node-id", "5")
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (2, "tessarel-signature: SocketCAN is Linux's: on this system use "
                             "slcan:PORT\n"))

    def test_bad_usage(self):
        for args in [["device", "check", "--node-id", "5"],
                     ["device", "check", "--can", "slcan:COM5", "--node-id", "5"],
                     ["device", "check", "--can", "slcan:COM5", "--node-id", "5", "--bitrate", "125"],
                     ["device", "check", "--can", "socketcan:can0", "--node-id", "5", "--bitrate",
                      "125k"],
                     ["device", "check", "--can", "usb:1", "--node-id", "5"],
                     ["device", "check", "--can", "slcan:COM5", "--node-id", "128", "--bitrate", "1M"],
                     ["device", "check", "--can", "slcan:COM5", "--bitrate", "1M"],
                     ["device", "check", "--can", "slcan:COM5", "--node-id", "5", "--bitrate", "1M",
                      "--timeout", "0"],
                     ["device", "check", "--can", "slcan:COM5", "--node-id", "5", "--bitrate", "1M",
                      "--yes"],
                     ["device", "sign", "--can", "slcan:COM5", "--node-id", "5", "--bitrate", "1M",
                      "-o", "x.dcf"],
                     ["device", "check", "--can", "slcan:COM5@1234", "--node-id", "5",
                      "--bitrate", "1M"],
                     ["srdo1", "--can", "slcan:COM5"]]:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 2, lines)
                self.assertEqual(lines[1], "Try 'tessarel-signature --help' for more information.")

    def test_device_alone_shows_the_device_commands(self):
        for args, message in [(["device"], "device needs one of check, sign or write"),
                              (["device", "read"], "device takes check, sign or write, not 'read'")]:
            with self.subTest(args=args):
                result = run(*args)
                lines = result.stderr.decode().splitlines()
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(lines[0], "tessarel-signature: " + message)
                self.assertEqual(lines[1], "usage: tessarel-signature device check --node-id N --can "
                                           "INTERFACE [--json] [--bitrate RATE] [--timeout MS] "
                                           "[--against FILE.dcf] [--trace]")
                self.assertTrue(lines[3].startswith("       tessarel-signature device write "
                                                    "FILE.dcf --node-id N --can INTERFACE"), lines)
                self.assertTrue(lines[-1].endswith("a write that failed, and a stop by a signal."),
                                lines)


if __name__ == "__main__":
    device_program.set_up(sys.argv)
    unittest.main()
