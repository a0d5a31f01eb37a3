"""Peak memory of check and sign on device configuration files of 64 MiB whose lines are
each a section or a key, or one long line, against the file's size."""

import itertools
import os

LIMIT = 64 << 20
GOAL = 8  # peak RSS at most this many times the file's bytes
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e", "dcf",
                       "fixtures", "correct.dcf")


def encoder():
    """The fixture with the SRDO 2 signature wrong, so that sign has a value to write."""
    with open(FIXTURE, "rb") as fixture:
        return fixture.read().replace(b"ParameterValue=0x1C7F", b"ParameterValue=0x1C7E")


def repeated(head, line):
    return head + line * ((LIMIT - len(head)) // len(line))


def different_sections(head):
    """Names of three bytes, then four, that no two spell alike in any case."""
    letters = [bytes([c]) for c in range(0x21, 0x100)
               if c not in b"[]" and not ord("A") <= c <= ord("Z")]
    parts = [head]
    size = len(head)
    for length in (3, 4):
        for name in itertools.product(letters, repeat=length):
            if size + length + 3 > LIMIT:
                return b"".join(parts)
            parts.append(b"[" + b"".join(name) + b"]\n")
            size += length + 3
    return b"".join(parts)


def different_addresses(head):
    parts = [head]
    size = len(head)
    for index in range(0xA000, 0x10000):
        for sub in range(256):
            section = b"[%04Xsub%X]\n" % (index, sub)
            if size + len(section) > LIMIT:
                return b"".join(parts)
            parts.append(section)
            size += len(section)
    return b"".join(parts)


def in_signed_section(head):
    before, after = head.split(b"[13FFsub2]\n", 1)
    before += b"[13FFsub2]\n"
    return before + b"a=\n" * ((LIMIT - len(head)) // 3) + after


SHAPES = [
    ("blank lines", lambda head: repeated(head, b"\n")),
    ("different sections, 6 bytes", different_sections),
    ("different addresses, 11 bytes", different_addresses),
    ("key lines in one section, 3 bytes", lambda head: repeated(head + b"[Padding]\n", b"a=\n")),
    ("empty key lines, 2 bytes", lambda head: repeated(head + b"[Padding]\n", b"=\n")),
    ("key lines in the signed section", in_signed_section),
    ("one long line", lambda head: head + b"[Padding]\nLine=" + b"x" * (LIMIT - len(head) - 32)
     + b"\n"),
]


def measure(program, work, timed, goals):
    """Prints a row for each shape; timed(command, work) gives (wall, user, peak KiB)."""
    print(f"== check and sign on files of {LIMIT >> 20} MiB of one kind of line after a valid "
          "configuration: peak RSS against the file's size")
    print(f"{'':<36} {'check s':>8} {'check RSS':>10} {'sign s':>7} {'sign RSS':>9}")
    path = os.path.join(work, "shape.dcf")
    worst = 0
    for label, shape in SHAPES:
        text = shape(encoder())
        with open(path, "wb") as file:
            file.write(text)
        signed = os.path.join(work, "signed.dcf")
        _, sign_user, sign_rss = timed([program, "sign", path, "-o", signed], work)
        # The signed file, which checks clean and so ends with status 0.
        _, check_user, check_rss = timed([program, "check", signed], work)
        check_ratio, sign_ratio = (rss * 1024 / len(text) for rss in (check_rss, sign_rss))
        worst = max(worst, check_ratio, sign_ratio)
        print(f"{label:<36} {check_user:>8.2f} {check_ratio:>9.1f}x {sign_user:>7.2f} "
              f"{sign_ratio:>8.1f}x")
        os.remove(signed)
    os.remove(path)
    print("the largest peak against the file: "
          + goals.check(f"check and sign peak RSS <= {GOAL}x the file", worst <= GOAL,
                        f"{worst:.1f}x"))
