"""check and sign on device configuration files, from the outside: reports, exit codes,
the bytes written and the bytes left alone."""

import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
# Whether the program is a Windows one (run by Wine).
WINDOWS = any(word.endswith(".exe") for word in sys.argv)
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")

ALL_MATCH = [
    "srdo1 (0x13FF sub 1): stored 0x250D, computed 0x250D: match",
    "srdo2 (0x13FF sub 2): stored 0x1C7F, computed 0x1C7F: match",
    "position (0x61FF sub 1): stored 0xC537, computed 0xC537: match",
    "speed (0x61FF sub 2): stored 0xFDAA, computed 0xFDAA: match",
    "no findings",
]


# What the fixtures that are ready to start end with: 0x13FE says the configuration is valid.
CONFIGURATION_VALID = (b"\n[13FE]\nParameterName=Configuration valid\nObjectType=0x7\n"
                       b"DataType=0x0005\nAccessType=rw\nParameterValue=0xA5\n")


def no_configuration_valid_note(path):
    return (path + ": note: 0x13FE (configuration valid): missing: the device starts its SRDOs"
            " only once 0xA5 is written there, after the signatures\n").encode()


def run(*args):
    return subprocess.run([*PROGRAM, *args], capture_output=True, timeout=60)


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


class TempFiles(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        os.chmod(self.folder, 0o700)
        for name in os.listdir(self.folder):
            if not os.path.islink(os.path.join(self.folder, name)):
                os.chmod(os.path.join(self.folder, name), 0o644)
        shutil.rmtree(self.folder)

    def write(self, data, name="device.dcf"):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

    def edited(self, name, old, new, count=1):
        data = fixture(name)
        self.assertEqual(data.count(old), count, old)
        return self.write(data.replace(old, new))

    def check_lines(self, *args):
        result = run("check", *args)
        return result.returncode, result.stdout.decode().splitlines(), result.stderr


class Check(TempFiles):
    def test_files_whose_signatures_match(self):
        for name, extra in [("correct.dcf", []), ("correct_crlf.dcf", []), ("node_id.dcf", []),
                            ("node_id.dcf", ["--node-id", "1"])]:
            with self.subTest(name=name, extra=extra):
                status, lines, stderr = self.check_lines(os.path.join(FIXTURES, name), *extra)
                self.assertEqual((status, stderr), (0, b""))
                self.assertEqual(lines, ALL_MATCH)

    def test_octal_values_are_noted(self):
        path = os.path.join(FIXTURES, "octal_and_hex.dcf")
        notes = [path + ":55: note: 0x1301 sub 2 (refresh time): 031 is octal for 25",
                 path + ":87: note: 0x1301 sub 6 (COB-ID 2): 0402 is octal for 258",
                 path + ":355: note: 0x6101 sub 5 (integration time speed): 0144 is octal for 100"]
        status, lines, stderr = self.check_lines(path)
        self.assertEqual((status, lines), (0, ALL_MATCH))
        self.assertEqual(stderr.decode().splitlines(), notes)
        report = json.loads(run("check", "--json", path).stdout)
        self.assertEqual([(n["line"], n["message"]) for n in report["notes"]],
                         [(int(n.split(":")[1]), n.split(": note: ")[1]) for n in notes])
        copy = self.write(fixture("octal_and_hex.dcf").replace(b"=0xc537", b"=0xc536"))
        result = run("sign", copy)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr.decode().splitlines(),
                         [n.replace(path, copy) for n in notes])

    def test_signatures_that_do_not_match(self):
        cases = [
            ("wrong_signature.dcf", 1, "srdo2 (0x13FF sub 2): stored 0x1C7E, computed 0x1C7F: mismatch"),
            ("missing_13ff.dcf", 0, "srdo1 (0x13FF sub 1): not stored, computed 0x250D: mismatch"),
            ("missing_13ff.dcf", 1, "srdo2 (0x13FF sub 2): not stored, computed 0x1C7F: mismatch"),
        ]
        for name, row, line in cases:
            with self.subTest(name=name, row=row):
                status, lines, _ = self.check_lines(os.path.join(FIXTURES, name))
                self.assertEqual(status, 1)
                self.assertEqual(lines[row], line)
                self.assertEqual(lines[-1], "no findings")

    def test_the_refused_cob_id_and_the_absent_objects(self):
        path = os.path.join(FIXTURES, "refused_cob_id.dcf")
        status, lines, _ = self.check_lines(path)
        self.assertEqual(status, 1)
        self.assertEqual(lines, [
            "srdo1 (0x13FF sub 1): stored 0x0000, computed 0x563F (over refused values): mismatch",
            "srdo2 (0x13FF sub 2): absent: the file holds no 0x1302 or 0x1382",
            "position (0x61FF sub 1): absent: the file holds no 0x6100",
            "speed (0x61FF sub 2): absent: the file holds no 0x6101",
            "1 finding:",
            path + ":71: 0x1301 sub 5 (COB-ID 1): 0x120 is not accepted: odd values from 0x101"
            " to 0x17F",
        ])

    # (fixture, text there, text instead, line, the finding after FILE:LINE:)
    FINDINGS = [
        ("correct.dcf", b"DefaultValue=25\nParameterValue=25", b"ParameterValue=011", 54,
         "0x1301 sub 2 (refresh time): 011 (octal for 9) is not accepted: 10 to 65535"),
        ("correct.dcf", b"[1301sub3]\n", b"[1301sub3x]\n", 29,
         "0x1301 sub 3 (SRVT): missing (no section [1301sub3]); accepted: 20 only"),
        ("correct.dcf", b"DefaultValue=0x112\nParameterValue=0x112", b"DataType=0x0007", 218,
         "0x1302 sub 6 (COB-ID 2): missing ([1302sub6] has no ParameterValue or DefaultValue);"
         " accepted: even values from 0x102 to 0x180"),
        ("correct.dcf", b"ParameterValue=0x112", b"ParameterValue=0x11Z", 224,
         "0x1302 sub 6 (COB-ID 2): 0x11Z is not a number;"
         " accepted: even values from 0x102 to 0x180"),
        ("correct.dcf", b"DefaultValue=25\nParameterValue=25", b"ParameterValue=0x10+9", 54,
         "0x1301 sub 2 (refresh time): 0x10+9 is not a number; accepted: 10 to 65535"),
        ("correct.dcf", b"ParameterValue=0x14", b"ParameterValue=", 200,
         "0x1302 sub 3 (SRVT): ParameterValue is empty; accepted: 20 only"),
        ("correct.dcf", b"ParameterValue=0x61200208", b"ParameterValue=0x61200308", 124,
         "0x1381 sub 3 (mapping entry 3): 0x61200308 is not accepted: 0x61200208 only"),
        ("correct.dcf", b"DefaultValue=4\nParameterValue=4", b"DefaultValue=4\nParameterValue=3", 237,
         "0x1382 sub 0 (number of mapped objects): 3 is not accepted: 4 only"),
        ("correct.dcf", b"DefaultValue=0\n\n[6101]", b"DefaultValue=0x100000000\n\n[6101]", 315,
         "0x6100 sub 2 (preset value): 0x100000000 is not accepted:"
         " every value from 0 to 0xFFFFFFFF"),
        ("correct.dcf", b"ParameterValue=100", b"ParameterValue=99999999999999999999", 355,
         "0x6101 sub 5 (integration time speed): 99999999999999999999 is out of range;"
         " accepted: 100 or 200"),
        ("correct.dcf", b"[6101sub7]", b"[6101sub07]\nParameterValue=1\n\n[6101sub7]", 364,
         "0x6101 sub 7: more than one section; only [6101sub07] would be read,"
         " the others ignored"),
        ("node_id.dcf", b"NodeID=1\n", b"NodeID=2\n", 79,
         "0x1301 sub 5 (COB-ID 1): $NODEID+0x100 (0x102 with node ID 2) is not accepted:"
         " odd values from 0x101 to 0x17F"),
        ("node_id.dcf", b"NodeID=1\n", b"NodeID=0x80\n", 12,
         "[DeviceComissioning] NodeID: 0x80 is not accepted: 1 to 127"),
        ("node_id.dcf", b"NodeID=1\n", b"", 78,
         "0x1301 sub 5 (COB-ID 1): $NODEID+0x100 cannot be read without a node ID"
         " ([DeviceComissioning] NodeID or --node-id); accepted: odd values from 0x101 to 0x17F"),
        ("correct.dcf", b"ObjectType=0x8\nSubNumber=9\n", b"ObjectType=0x7\nDataType=0x0007\n", 91,
         "0x1381 is not the encoder's SRDO 1 mapping parameter: [1381] is declared"
         " ObjectType=0x7; the encoder's is an array (0x8) or a record (0x9)"),
        ("correct.dcf", b"DataType=0x0007\nAccessType=rw\nDefaultValue=0x102\n",
         b"DataType=0x0006\nAccessType=rw\nDefaultValue=0x102\n", 84,
         "0x1301 is not the encoder's SRDO 1 communication parameter: [1301sub6] is declared"
         " DataType=0x0006; the encoder's COB-ID 2 is UNSIGNED32 (0x0007)"),
    ]

    # The rules across fields and objects and the files that read two ways: each a
    # finding that sign refuses too. (fixture, text there, text instead, line, finding)
    RULES = [
        ("correct.dcf", b"DefaultValue=0x102\nParameterValue=0x102", b"ParameterValue=0x104", 86,
         "0x1301 sub 6 (COB-ID 2): 0x104 is not COB-ID 1 + 1 (0x102)"),
        ("correct.dcf", b"DefaultValue=0x111\nParameterValue=0x111", b"ParameterValue=0x101", 215,
         "0x1302 sub 5 (COB-ID 1): 0x101 is also 0x1301 sub 5 (COB-ID 1) on line 79;"
         " SRDO 1 and SRDO 2 must not share a COB-ID"),
        *[("correct.dcf", CONFIGURATION_VALID, CONFIGURATION_VALID + section + b"\n", line,
           "{}: {} is also the {} COB-ID in {} on line 408; an SRDO's COB-ID must be its own"
           .format(cob_id, value, service, where))
          for section, line, cob_id, value, service, where in [
              (b"[1800sub1]\nParameterValue=0x101", 79, "0x1301 sub 5 (COB-ID 1)", "0x101", "PDO",
               "0x1800 sub 1"),
              (b"[1014]\nParameterValue=0x102", 87, "0x1301 sub 6 (COB-ID 2)", "0x102", "EMCY", "0x1014"),
              (b"[1005]\nParameterValue=0x111", 216, "0x1302 sub 5 (COB-ID 1)", "0x111", "SYNC", "0x1005"),
              (b"[1012]\nParameterValue=0x112", 224, "0x1302 sub 6 (COB-ID 2)", "0x112", "TIME", "0x1012"),
          ]],
        ("correct.dcf", b"DefaultValue=0xFE\nParameterValue=0xFE\n\n[1301sub5]",
         b"DefaultValue=0xFE\nParameterValue=0xFF\n\n[1301sub5]", 71,
         "0x1301 sub 4 (transmission type): 0xFF is not accepted: 254 only"),
        ("correct.dcf", b"DefaultValue=0x101\nParameterValue=0x101", b"ParameterValue=0x101\n"
         b"ParameterValue=0x103", 79, "0x1301 sub 5 (COB-ID 1): ParameterValue stands in"
         " [1301sub5] a second time (first on line 78); readers differ on which one counts"),
        ("correct.dcf", b"SubNumber=3\n\n[13FFsub0]", b"SubNumber=3\nCompactSubObj=2\n\n"
         b"[13FFValue]\n1=0x250D\n\n[13FFsub0]", 278, "0x13FF sub 1 (SRDO 1 signature): 0x250D"
         " under 1 in [13FFValue], and a value in [13FFsub1] on line 292 too; readers differ on"
         " which one counts"),
        ("correct.dcf", b"ObjectType=0x8\nSubNumber=9\n", b"ObjectType=0x8 # Array\nSubNumber=9\n",
         91, "0x1381 is not the encoder's SRDO 1 mapping parameter: [1381] is declared"
         ' ObjectType="0x8 # Array", which is not a number'),
        ("correct.dcf", CONFIGURATION_VALID,
         CONFIGURATION_VALID + b"[1800sub1]\nParameterValue=0x101 ;TPDO 1\n", 408,
         '0x1800 sub 1 (PDO): "0x101 ;TPDO 1" is not a number here, but other readers may read'
         " one from it; a collision with an SRDO in use cannot be ruled out"),
        ("correct.dcf", CONFIGURATION_VALID,
         CONFIGURATION_VALID + b"[1800sub1]\nParameterValue:0x101\n", 408,
         "a line that is neither a key (NAME=VALUE), a section, a comment nor blank: other"
         " readers may take it for a key"),
        ("node_id.dcf", b"NodeID=1\n", b"NodeID=1\nNodeID=0x21\n", 13,
         "[DeviceComissioning] NodeID: NodeID stands in [DeviceComissioning] a second time"
         " (first on line 12); readers differ on which one counts"),
    ]

    def test_each_rule_is_a_finding_that_sign_refuses(self):
        for name, old, new, line, finding in self.RULES:
            with self.subTest(finding=finding):
                path = self.edited(name, old, new)
                status, lines, _ = self.check_lines(path)
                self.assertEqual(status, 1)
                self.assertIn("{}:{}: {}".format(path, line, finding), lines)
                before = self.read(path)
                result = run("sign", path)
                self.assertEqual(result.returncode, 1)
                self.assertIn(b"not signed: the configuration has findings", result.stderr)
                self.assertEqual(self.read(path), before)

    def test_the_rules_have_their_own_names_in_json(self):
        names = ["cob-id-pair", "srdo-cob-id-collision", "cob-id-collision", "cob-id-collision",
                 "cob-id-collision", "cob-id-collision", "transmission-type", "repeated-key",
                 "two-places"]
        for (name, old, new, _, _), problem in zip(self.RULES, names):
            with self.subTest(problem=problem):
                report = json.loads(run("check", "--json", self.edited(name, old, new)).stdout)
                self.assertIn(problem, [finding["problem"] for finding in report["findings"]])

    def test_the_valid_flag_and_an_octal_signature_are_notes(self):
        cases = [
            (CONFIGURATION_VALID, CONFIGURATION_VALID.replace(b"0xA5", b"0x00"),
             ":406: note: 0x13FE (configuration valid): 0x00 is not 0xA5: the device starts its"
             " SRDOs only once 0xA5 is written there, after the signatures; sign leaves it as it is"),
            (CONFIGURATION_VALID, b"",
             ": note: 0x13FE (configuration valid): missing: the device starts its SRDOs only"
             " once 0xA5 is written there, after the signatures"),
            (b"ParameterValue=0x250D", b"ParameterValue=022415",
             ":288: note: 0x13FF sub 1 (SRDO 1 signature): 022415 is octal for 9485"),
        ]
        for old, new, note in cases:
            with self.subTest(note=note):
                path = self.edited("correct.dcf", old, new)
                status, lines, stderr = self.check_lines(path)
                self.assertEqual((status, lines), (0, ALL_MATCH))
                self.assertEqual(stderr.decode(), path + note + "\n")
                report = json.loads(run("check", "--json", path).stdout)
                self.assertEqual(report["findings"], [])
                self.assertEqual(len(report["notes"]), 1)
                result = run("sign", path)
                self.assertEqual((result.returncode, result.stderr.decode()), (0, path + note + "\n"))

    def test_declarations_are_quoted_escaped_and_cut(self):
        hostile = b"\x1b[2J" + b"9" * 100000
        for old, new in [(b"ObjectType=0x8\nSubNumber=9\n", b"ObjectType=" + hostile + b"\nSubNumber=9\n"),
                         (b"DataType=0x0007\nAccessType=rw\nDefaultValue=0x102\n",
                          b"DataType=" + hostile + b"\nAccessType=rw\nDefaultValue=0x102\n")]:
            with self.subTest(new=new[:12]):
                path = self.edited("correct.dcf", old, new)
                result = run("check", path)
                self.assertEqual(result.returncode, 1)
                self.assertNotIn(b"\x1b", result.stdout)
                finding = [line for line in result.stdout.decode().splitlines()
                           if "is declared" in line]
                self.assertEqual(len(finding), 1)
                self.assertLess(len(finding[0]), 400)
                self.assertIn('="\\u001B[2J999', finding[0])
                self.assertIn(" (100004 bytes in all), which is not a number", finding[0])

    def test_each_kind_of_finding_names_its_file_and_line(self):
        for name, old, new, line, finding in self.FINDINGS:
            with self.subTest(finding=finding):
                path = self.edited(name, old, new)
                status, lines, _ = self.check_lines(path)
                self.assertEqual(status, 1)
                self.assertIn("{}:{}: {}".format(path, line, finding), lines)

    def test_node_id_from_the_command_line(self):
        path = self.edited("node_id.dcf", b"NodeID=1\n", b"")
        status, lines, _ = self.check_lines(path, "--node-id", "0x01")
        self.assertEqual((status, lines), (0, ALL_MATCH))
        # --node-id wins over the file's and says so.
        path = os.path.join(FIXTURES, "node_id.dcf")
        status, lines, stderr = self.check_lines(path, "--node-id", "2")
        self.assertEqual(status, 1)
        self.assertIn(path + ":79: 0x1301 sub 5 (COB-ID 1): $NODEID+0x100 (0x102 with node ID 2)"
                      " is not accepted: odd values from 0x101 to 0x17F", lines)
        self.assertEqual(stderr.decode(), path + ":12: note: --node-id 2 stands for $NODEID,"
                         " not [DeviceComissioning] NodeID=1\n")

    def test_json(self):
        result = run("check", os.path.join(FIXTURES, "refused_cob_id.dcf"), "--json")
        self.assertEqual(result.returncode, 1)
        report = json.loads(result.stdout)
        self.assertFalse(report["clean"])
        self.assertEqual(report["nodeId"], 1)
        srdo1, srdo2 = report["signatures"][:2]
        self.assertEqual(srdo1["stored"], {"text": "0x0000", "value": 0})
        self.assertEqual(srdo1["computed"]["hex"], "0x563F")
        self.assertFalse(srdo1["match"])
        self.assertTrue(srdo2["absent"])
        self.assertEqual(report["findings"], [{
            "problem": "refused", "index": "0x1301", "subIndex": 5, "parameter": "COB-ID 1",
            "section": "1301sub5", "text": "0x120", "accepted": "odd values from 0x101 to 0x17F",
            "value": 288, "line": 71,
            "message": "0x1301 sub 5 (COB-ID 1): 0x120 is not accepted: odd values from 0x101 to 0x17F",
        }])
        clean = json.loads(run("check", "--json", os.path.join(FIXTURES, "correct.dcf")).stdout)
        self.assertTrue(clean["clean"])
        self.assertEqual([s["computed"]["value"] for s in clean["signatures"]],
                         [9485, 7295, 50487, 64938])

    def test_a_file_that_is_no_dcf_of_the_encoder(self):
        path = self.write(b"[DeviceInfo]\nVendorName=x\n")
        status, lines, _ = self.check_lines(path)
        self.assertEqual(status, 3)
        self.assertEqual(lines[-1], path + ": holds none of the encoder's objects (0x1301,"
                         " 0x1302, 0x1381, 0x1382, 0x6100, 0x6101): nothing to check or sign")


def differing_lines(before, after):
    a, b = before.splitlines(keepends=True), after.splitlines(keepends=True)
    return [(x, y) for x, y in zip(a, b) if x != y], len(a) == len(b)


class Sign(TempFiles):
    def sign(self, *args):
        return run("sign", *args)

    def test_sign_changes_only_the_four_values(self):
        for name, end in [("correct.dcf", b"\n"), ("correct_crlf.dcf", b"\r\n")]:
            with self.subTest(name=name):
                data = fixture(name)
                for value in [b"0x250D", b"0x1C7F", b"0xC537", b"64938"]:
                    data = data.replace(b"ParameterValue=" + value + end,
                                        b"ParameterValue=0x0001" + end)
                path = self.write(data)
                result = self.sign(path)
                self.assertEqual(result.returncode, 0, result.stderr)
                after = self.read(path)
                changed, same_count = differing_lines(data, after)
                self.assertTrue(same_count)
                self.assertEqual(changed, [
                    (b"ParameterValue=0x0001" + end, b"ParameterValue=" + v + end)
                    for v in [b"0x250D", b"0x1C7F", b"0xC537", b"0xFDAA"]])
                self.assertEqual(self.check_lines(path), (0, ALL_MATCH, b""))

    def test_sign_adds_a_missing_signature_object_whole(self):
        data = fixture("missing_13ff.dcf")
        path = self.write(data)
        result = self.sign(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode().splitlines(), [
            "srdo1 (0x13FF sub 1): 0x250D written",
            "srdo2 (0x13FF sub 2): 0x1C7F written",
            "position (0x61FF sub 1): 0xC537 already stored",
            "speed (0x61FF sub 2): 0xFDAA already stored",
        ])
        # The object, its sub 0 and both signatures, after the last object below it and
        # separated by blank lines as the file's other sections; listed among the objects.
        expected = fixture("correct.dcf").replace(CONFIGURATION_VALID, b"").replace(
            b"SupportedObjects=6\n1=0x1301\n2=0x1302\n3=0x1381\n4=0x1382\n5=0x13FF\n6=0x6100\n",
            b"SupportedObjects=6\n1=0x1301\n2=0x1302\n3=0x1381\n4=0x1382\n5=0x6100\n6=0x13FF\n")
        self.assertEqual(self.read(path).decode(), expected.decode())
        self.assertEqual(self.check_lines(path), (0, ALL_MATCH, no_configuration_valid_note(path)))

    def test_sign_adds_a_missing_sub_index_and_counts_it(self):
        data = fixture("correct.dcf")
        start, end = data.index(b"\n[13FFsub2]"), data.index(b"\n; Position configuration")
        data = (data[:start] + data[end:]).replace(
            b"SubNumber=3\n\n[13FFsub0]", b"SubNumber=2\n\n[13FFsub0]").replace(
            b"AccessType=ro\nParameterValue=2\n\n[13FFsub1]",
            b"AccessType=ro\nParameterValue=1\n\n[13FFsub1]")
        path = self.write(data)
        result = self.sign(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read(path), fixture("correct.dcf"))

    def test_sign_completes_sub_index_sections_written_without_their_object(self):
        # What earlier versions appended: sub-index sections with no object section.
        data = fixture("missing_13ff.dcf") + (
            b"[13FFsub1]\nParameterName=SRDO 1 signature\nObjectType=0x7\n"
            b"DataType=0x0006\nAccessType=rw\nParameterValue=0x250D\n"
            b"[13FFsub2]\nParameterName=SRDO 2 signature\nObjectType=0x7\n"
            b"DataType=0x0006\nAccessType=rw\nParameterValue=0x1C7E\n")
        path = self.write(data)
        self.assertEqual(self.sign(path).returncode, 0)
        after = self.read(path).decode()
        self.assertIn("SupportedObjects=6\n", after)
        self.assertIn("\n6=0x13FF\n", after)
        self.assertIn("[13FF]\nParameterName=Safety configuration signature\nObjectType=0x8\n"
                      "SubNumber=3\n", after)
        self.assertIn("[13FFsub0]\nParameterName=Highest sub-index supported\n", after)
        self.assertEqual(self.check_lines(path), (0, ALL_MATCH, no_configuration_valid_note(path)))

    def test_the_worked_example_fix_then_sign(self):
        data = fixture("refused_cob_id.dcf")
        path = self.write(data)
        result = self.sign(path)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"0x1301 sub 5 (COB-ID 1): 0x120 is not accepted", result.stderr)
        self.assertEqual(self.read(path), data)
        fixed = data.replace(b"=0x120\n", b"=0x101\n")
        self.write(fixed)
        result = self.sign(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("srdo2 (0x13FF sub 2): absent, not written", result.stdout.decode())
        after = self.read(path)
        changed, same_count = differing_lines(fixed, after)
        self.assertTrue(same_count)  # nothing added for the absent objects
        # The window's calculation of the same values is the second opinion.
        expected = run("srdo1", "cob-id1=0x101").stdout.split()[0]
        self.assertEqual(changed, [(b"ParameterValue=0x0000\n", b"ParameterValue=" + expected + b"\n")])
        status, lines, _ = self.check_lines(path)
        self.assertEqual(status, 0)
        self.assertEqual(lines[0], "srdo1 (0x13FF sub 1): stored {0}, computed {0}: match".format(
            expected.decode()))

    def test_sign_to_another_file(self):
        data = fixture("wrong_signature.dcf")
        path = self.write(data)
        out = os.path.join(self.folder, "out.dcf")
        result = self.sign(path, "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read(path), data)
        self.assertEqual(self.read(out), data.replace(b"=0x1C7E", b"=0x1C7F"))

    def test_names_beyond_any_code_page(self):
        data = fixture("wrong_signature.dcf")
        path = self.write(data, "Pr\u00fcfstand \u03a9 \u6f22.dcf")
        out = os.path.join(self.folder, "sign\u00e9 \u0416.dcf")
        result = self.sign(path, "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read(out), data.replace(b"=0x1C7E", b"=0x1C7F"))
        self.assertEqual(self.check_lines(out), (0, ALL_MATCH, b""))

    def test_a_read_only_file_is_left_unchanged(self):
        data = fixture("wrong_signature.dcf")
        path = self.write(data)
        os.chmod(path, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        result = self.sign(path)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"cannot write", result.stderr)
        self.assertEqual(self.read(path), data)
        self.assertEqual(os.listdir(self.folder), ["device.dcf"])  # no temporary left

        source = self.write(data, "source.dcf")
        result = self.sign(source, "-o", path)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(self.read(path), data)

    def test_sign_in_a_folder_that_takes_no_new_file_is_refused(self):
        # Root writes into any folder: the program runs as nobody then, under Wine with a
        # prefix of nobody's own.
        data = fixture("wrong_signature.dcf")
        path = self.write(data)
        command = [*PROGRAM, "sign", path]
        if os.geteuid() == 0:
            if shutil.which("setpriv") is None:
                self.skipTest("no setpriv to run the program as nobody")
            os.chown(path, 65534, 65534)
            nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
            if WINDOWS:
                home = os.path.join(self.folder, "home")
                os.mkdir(home)
                os.chown(home, 65534, 65534)
                nobody += ["env", "HOME=" + home,
                           "TESSAREL_WINE_USER_PREFIX=" + os.path.join(home, "prefix")]
            command = nobody + command
        inode = os.stat(path).st_ino
        os.chmod(self.folder, 0o555)
        result = subprocess.run(command, capture_output=True, timeout=60)
        if WINDOWS and os.geteuid() == 0:
            # Its Wine server writes into the prefix when it ends: before the folder goes.
            subprocess.run(nobody + [PROGRAM[0], "--stop"], timeout=60)
        # Rewritten in place, a kill midway would leave the file torn and a hard link
        # would get the new text: refused, with the way out.
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertRegex(result.stderr.decode(),
                         # Under Wine, its lines of a new prefix may come first.
                         "(^|\\n)tessarel-signature: cannot write .*device.dcf: the folder takes no "
                         "new file \\(.+\\); it is left as it was; write the signed file "
                         "elsewhere with -o\r?\n$")
        self.assertEqual(result.stdout, b"")
        self.assertEqual(self.read(path), data)
        self.assertEqual(os.stat(path).st_ino, inode)
        self.assertEqual(sorted(set(os.listdir(self.folder)) - {"home"}), ["device.dcf"])


class NotTheEncoder(TempFiles):
    """Objects at the encoder's indices that belong to another kind of device."""

    def test_an_io_devices_input_lines_are_not_the_safety_position(self):
        path = os.path.join(FIXTURES, "io_device_401.eds")
        finding = ("0x6100 is not the encoder's safety position configuration: 0x1000 names"
                   " device profile 401; the encoder's is 406")
        status, lines, _ = self.check_lines(path)
        self.assertEqual(status, 3)
        self.assertIn("position (0x61FF sub 1): not read: 0x6100 is not the encoder's", lines)
        self.assertIn(path + ":68: " + finding, lines)
        self.assertEqual(lines[-1], path + ": holds none of the encoder's objects (0x1301,"
                         " 0x1302, 0x1381, 0x1382, 0x6100, 0x6101): nothing to check or sign")
        report = json.loads(run("check", "--json", path).stdout)
        self.assertTrue(report["signatures"][2]["foreign"])
        self.assertEqual(report["findings"][0]["message"], finding)

        copy = self.write(fixture("io_device_401.eds"))
        result = run("sign", copy)
        self.assertEqual(result.returncode, 3)
        self.assertIn(b"not signed: it holds none of the encoder's objects", result.stderr)
        self.assertEqual(self.read(copy), fixture("io_device_401.eds"))

    def test_the_declarations_decide_where_the_device_type_is_missing(self):
        data = fixture("io_device_401.eds")
        start, end = data.index(b"[1000]"), data.index(b"[1001]")
        path = self.write(data[:start] + data[end:])
        status, lines, _ = self.check_lines(path)
        self.assertEqual(status, 3)
        self.assertIn(path + ":77: 0x6100 is not the encoder's safety position configuration:"
                      " [6100sub1] is declared AccessType=ro; the encoder's rotation direction"
                      " is writable", lines)

    def test_the_encoders_own_profile_is_read(self):
        path = os.path.join(FIXTURES, "unconfigured_node.eds")
        status, lines, _ = self.check_lines(path)
        self.assertEqual(status, 0, lines)
        self.assertEqual(lines[2], "position (0x61FF sub 1): stored 0xADAC, computed 0xADAC: match")


class CompactForm(TempFiles):
    def test_arrays_in_the_compact_form_are_read(self):
        status, lines, _ = self.check_lines(os.path.join(FIXTURES, "compact_arrays.dcf"))
        self.assertEqual(status, 0, lines)
        self.assertEqual(lines[:2], ALL_MATCH[:2])

    def test_a_compact_mapping_entry_that_is_refused_names_its_line(self):
        path = self.edited("compact_arrays.dcf", b"3=0x61200208", b"3=0x61200209")
        status, lines, _ = self.check_lines(path)
        self.assertEqual(status, 1)
        self.assertIn(path + ":151: 0x1381 sub 3 (mapping entry 3): 0x61200209 is not accepted:"
                      " 0x61200208 only", lines)

    def test_sign_writes_in_the_compact_form(self):
        data = fixture("compact_arrays.dcf")
        path = self.edited("compact_arrays.dcf", b"NrOfEntries=2\n1=0x250D\n2=0x1C7F\n",
                           b"NrOfEntries=1\n1=0x250D\n")
        result = run("sign", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read(path), data)
        # A missing object is added in sub-index sections, which every reader reads, even
        # where the file writes its other arrays in the compact form.
        path = self.write(data[:data.index(b"\n\n[13FF]\n") + 1])
        result = run("sign", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        after = self.read(path)
        self.assertNotIn(b"[13FFValue]", after)
        self.assertIn(b"\n[13FFsub1]\nParameterName=SRDO 1 signature\nObjectType=0x7\n"
                      b"DataType=0x0006\nAccessType=rw\nParameterValue=0x250D\n", after)
        status, lines, _ = self.check_lines(path)
        self.assertEqual((status, lines[:2]), (0, ALL_MATCH[:2]))

    def test_sign_raises_the_highest_sub_index_of_a_compact_object(self):
        path = self.edited("compact_arrays.dcf", b"CompactSubObj=2\n\n[13FFValue]\nNrOfEntries=2\n"
                           b"1=0x250D\n2=0x1C7F\n", b"CompactSubObj=1\n\n[13FFValue]\n"
                           b"NrOfEntries=1\n1=0x250D\n")
        result = run("sign", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read(path), fixture("compact_arrays.dcf"))


class NodeIds(TempFiles):
    def test_an_unconfigured_node_id_matters_only_where_a_value_uses_it(self):
        path = self.write(fixture("unconfigured_node.eds"))
        status, _, stderr = self.check_lines(path)
        self.assertEqual((status, stderr), (0, b""))
        status, _, stderr = self.check_lines(path, "--node-id", "3")
        self.assertEqual(status, 0)
        self.assertEqual(stderr.decode(), path + ":12: note: --node-id 3 stands for $NODEID,"
                         " not [DeviceComissioning] NodeID=0xFF\n")
        used = self.edited("unconfigured_node.eds", b"AccessType=rw\nDefaultValue=1\n",
                           b"AccessType=rw\nDefaultValue=$NODEID+0\n")
        status, lines, _ = self.check_lines(used)
        self.assertEqual(status, 1)
        self.assertIn(used + ":12: [DeviceComissioning] NodeID: 0xFF is not accepted: 1 to 127",
                      lines)
        status, lines, _ = self.check_lines(used, "--node-id", "1")
        self.assertEqual((status, lines[-1]), (0, "no findings"))

    def test_the_commissioning_section_spelt_with_two_m(self):
        path = os.path.join(FIXTURES, "double_m_commissioning.dcf")
        status, lines, _ = self.check_lines(path)
        self.assertEqual(status, 0, lines)
        self.assertEqual(lines[0], "srdo1 (0x13FF sub 1): stored 0x9030, computed 0x9030: match")
        bad = self.edited("double_m_commissioning.dcf", b"NodeID=5\n", b"NodeID=200\n")
        status, lines, _ = self.check_lines(bad)
        self.assertEqual(status, 1)
        self.assertIn(bad + ":12: [DeviceCommissioning] NodeID: 200 is not accepted: 1 to 127",
                      lines)


class Encodings(TempFiles):
    def test_a_utf16_file_is_read_and_signed_as_utf16(self):
        path = os.path.join(FIXTURES, "utf16_bom.dcf")
        status, lines, _ = self.check_lines(path)
        self.assertEqual(status, 0, lines)
        self.assertEqual(lines[3], "speed (0x61FF sub 2): stored 0xFDAA, computed 0xFDAA: match")
        data = fixture("utf16_bom.dcf")
        wrong = data.replace("=0xFDAA".encode("utf-16-le"), "=0xFDAB".encode("utf-16-le"))
        copy = self.write(wrong)
        status, lines, _ = self.check_lines(copy)
        self.assertEqual(status, 1)
        self.assertEqual(lines[3], "speed (0x61FF sub 2): stored 0xFDAB, computed 0xFDAA: mismatch")
        result = run("sign", copy)
        self.assertEqual(result.returncode, 0, result.stderr)
        signed = self.read(copy)
        self.assertEqual(signed, data.replace(
            "DefaultValue=0xFDAA\r\n".encode("utf-16-le"),
            "DefaultValue=0xFDAA\r\nParameterValue=0xFDAA\r\n".encode("utf-16-le")).replace(
            "=0xFDAA\r\nP".encode("utf-16-le"), "=0xFDAB\r\nP".encode("utf-16-le")))

    def test_a_broken_utf16_file_is_refused(self):
        path = self.write(fixture("utf16_bom.dcf")[:-1])
        result = run("check", path)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(), "tessarel-signature: cannot read " + path +
                         ": it starts with a UTF-16 byte-order mark but is not valid UTF-16\n")


class Files(TempFiles):
    def test_sign_leaves_a_file_whose_signatures_are_stored_untouched(self):
        path = self.write(fixture("correct.dcf"))
        os.utime(path, ns=(1_000_000_000, 1_000_000_000))
        before = os.stat(path)
        result = run("sign", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode().count("already stored"), 4)
        after = os.stat(path)
        self.assertEqual((after.st_ino, after.st_mtime_ns), (before.st_ino, before.st_mtime_ns))
        # -o still writes its copy.
        out = os.path.join(self.folder, "out.dcf")
        self.assertEqual(run("sign", path, "-o", out).returncode, 0)
        self.assertEqual(self.read(out), fixture("correct.dcf"))

    def test_write_errors_name_the_file_and_the_reason(self):
        data = fixture("wrong_signature.dcf")
        path = self.write(data)
        missing = os.path.join(self.folder, "no such folder", "out.dcf")
        result = run("sign", path, "-o", missing)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(), "tessarel-signature: cannot write " + missing +
                         ": No such file or directory\n")
        os.chmod(path, 0o444)
        result = run("sign", path)
        self.assertEqual(result.returncode, 2)
        self.assertRegex(result.stderr.decode(), "^tessarel-signature: cannot write " +
                         re.escape(path) + ": [^;]+; it is left as it was\n$")
        result = run("sign", path, "-o", "")
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"-o needs a file name", result.stderr)

    def test_a_signed_file_larger_than_what_is_read_is_not_written(self):
        head = fixture("missing_13ff.dcf")  # sign adds 0x13FF whole
        data = head + b";" + b"x" * ((64 << 20) - len(head) - 2) + b"\n"
        path = self.write(data)
        self.assertEqual(run("check", path).returncode, 1)
        out = os.path.join(self.folder, "out.dcf")
        for target, args, tail in [(path, (), "; it is left as it was"), (out, ("-o", out), "")]:
            result = run("sign", path, *args)
            self.assertEqual(result.returncode, 2)
            self.assertEqual(result.stderr.decode().splitlines()[-1],
                             "tessarel-signature: cannot write " + target + ": the signed file"
                             " would be larger than 67108864 bytes, more than check and sign read"
                             + tail)
        self.assertEqual(self.read(path), data)
        self.assertFalse(os.path.exists(out))

    @unittest.skipIf(WINDOWS, "links and /dev/stdout are the POSIX file system's")
    def test_a_link_that_names_no_file_says_why(self):
        path = self.write(fixture("wrong_signature.dcf"))
        loop = os.path.join(self.folder, "loop.dcf")
        os.symlink(loop, loop)
        for out, reason in [(loop, "Too many levels of symbolic links"),
                            ("/dev/stdout", "it is a pipe")]:
            result = run("sign", path, "-o", out)  # stdout is a pipe here
            self.assertEqual(result.returncode, 2)
            self.assertEqual(result.stderr.decode(),
                             "tessarel-signature: cannot write " + out + ": " + reason + "\n")
            self.assertEqual(result.stdout, b"")

    def test_read_errors_name_the_file_and_the_reason(self):
        result = run("check", self.folder)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(), "tessarel-signature: cannot read " + self.folder +
                         ": Is a directory\n")
        if os.geteuid() != 0:  # root reads any file
            path = self.write(fixture("correct.dcf"))
            os.chmod(path, 0)
            result = run("check", path)
            self.assertEqual(result.stderr.decode(), "tessarel-signature: cannot read " + path +
                             ": Permission denied\n")


class Usage(unittest.TestCase):
    def test_bad_usage(self):
        correct = os.path.join(FIXTURES, "correct.dcf")
        for args in [["check"], ["check", correct, correct], ["sign"],
                     ["check", correct, "--node-id", "0"], ["check", correct, "--node-id", "x"],
                     ["check", correct, "--node-id"], ["sign", correct, "--json"],
                     ["check", correct, "-o", "x.dcf"], ["check", correct, "--record"],
                     ["srdo1", "--node-id", "1"], ["srdo1", "-o", "x"]]:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 2, lines)
                self.assertTrue(lines[0].startswith("tessarel-signature: "), lines)
                self.assertEqual(lines[1], "Try 'tessarel-signature --help' for more information.")

    def test_a_file_that_cannot_be_read(self):
        for args in [["check", "/nonexistent/device.dcf"], ["sign", "/nonexistent/device.dcf"],
                     ["check", "/"]]:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertIn(b"cannot read", result.stderr)

    def test_the_calculation_forms_are_unchanged(self):
        self.assertEqual(run("srdo1").stdout, b"0x250D 9485\n")
        self.assertEqual(run("position", "preset-value=193").stdout, b"0x0027 39\n")


if __name__ == "__main__":
    # The program's command: its path, after a runner such as Wine's if it needs one.
    PROGRAM, sys.argv[1:] = sys.argv[1:], []
    unittest.main()
