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

from simulated_device import SimulatedDevice

# A correctly signed device reports as a correct file does.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dcf"))
from dcf_test import ALL_MATCH  # noqa: E402

PROGRAM = None
SIMULATOR = None
WINE_PREFIX = None
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dcf", "fixtures")

IDENTITY = ("vendor ID 0x000004D2, product code 0x00010203, revision 0x00020001, "
            "serial number 0x12345678")


def device(*options):
    return SimulatedDevice(SIMULATOR, *options, wine_prefix=WINE_PREFIX)


def run(*args, stdin=subprocess.DEVNULL):
    return subprocess.run([*PROGRAM, *args], capture_output=True, timeout=60, stdin=stdin)


def device_run(dev, command, *args, rate="125k"):
    rate_args = ["--bitrate", rate] if rate else []
    result = run("device", command, "--can", dev.interface, "--node-id", "5", *rate_args, *args)
    return (result.returncode, result.stdout.decode().splitlines(),
            result.stderr.decode().splitlines())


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
        # of position and speed, 4 signatures, the 2 SRDOs' transmission types.
        self.assertEqual(len(frames), 43)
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
        correct = os.path.join(FIXTURES, "correct.dcf")
        with device() as dev:
            status, lines, _ = device_run(dev, "check", "--against", correct)
        self.assertEqual((status, lines[-1]), (0, "no findings"))
        with open(correct, "rb") as f:
            text = f.read()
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
            status, lines, _ = device_run(dev, "sign", "--yes", "--save")
        self.assertEqual((status, lines), (0, ["node 5: nothing to write: the signatures are "
                                               "stored and 0x13FE holds 0xA5"]))
        self.assertEqual(dev.written(), [])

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
        self.assertFalse(any(frame[1] in ("0x23", "0x2b", "0x2f") and frame[2:4] == ["0xfe", "0x13"]
                             for frame in dev.frames()))

    def test_a_write_that_does_not_hold(self):
        with device(*self.UNSIGNED, "--writes-lost") as dev:
            status, _, errors = device_run(dev, "sign", "--yes")
        self.assertEqual(status, 2)
        self.assertEqual(errors, ["tessarel-signature: read back 0x0000 after writing 0x250D; "
                                  "nothing was written"])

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
        if WINE_PREFIX:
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

    def test_ctrl_c_stops_before_the_next_write(self):
        if WINE_PREFIX:
            self.skipTest("a signal to a Linux program")
        with device(*self.UNSIGNED, "--write-delay", "700") as dev:
            process = subprocess.Popen(
                [*PROGRAM, "device", "sign", "--can", dev.interface, "--node-id", "5",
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
        self.assertEqual(lines[-2:], ["node 5: 0x13FF sub 1 written and read back",
                                      "node 5: 0x13FE written and read back"])
        self.assertEqual(errors, "tessarel-signature: node 5: interrupted before writing 0x1010 "
                                 "sub 1; nothing written after it\n")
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
        self.assert_fails(["--silent-object", "0x6101:4"], "node 5 does not answer (no SDO "
                          "response within 300 ms): is the node ID and bitrate right?",
                          "--timeout", "300")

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
                self.assert_fails(options, "node 5 gave a malformed SDO answer for 0x1018 sub 1: "
                                  + detail)

    def test_a_port_that_is_missing_busy_or_no_terminal(self):
        if WINE_PREFIX:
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
        if WINE_PREFIX:
            self.skipTest("Linux's")
        result = run("device", "check", "--can", "socketcan:can0", "--node-id", "5")
        self.assertEqual(result.returncode, 2)
        message = result.stderr.decode()
        if not os.path.exists("/proc/net/can"):
            self.assertEqual(message, "tessarel-signature: cannot open the CAN interface can0: "
                                      "Address family not supported by protocol\n")

    def test_a_missing_com_port(self):
        if not WINE_PREFIX:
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
        for args in [["device"], ["device", "read"], ["device", "check", "--node-id", "5"],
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
                      "--json"],
                     ["srdo1", "--can", "slcan:COM5"]]:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 2, lines)
                self.assertEqual(lines[1], "Try 'tessarel-signature --help' for more information.")


if __name__ == "__main__":
    # device_test.py SIMULATOR [--wine-prefix PREFIX] PROGRAM...
    args = sys.argv[1:]
    SIMULATOR = args.pop(0)
    if args and args[0] == "--wine-prefix":
        WINE_PREFIX = args[1]
        args = args[2:]
    PROGRAM, sys.argv[1:] = args, []
    unittest.main()
