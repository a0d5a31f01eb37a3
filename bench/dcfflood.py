#!/usr/bin/python3
"""check over a file of section names that share one 64-bit FNV-1a value, against one of
random names of the same length and number: instructions per section, counted by
callgrind, which a loaded machine does not change. A hash of the names that a file can
steer puts all of them on one slot of the index, and reading becomes quadratic. Exit
status 1 when the goal is missed, 77 without valgrind.

usage: bench/dcfflood.py PROGRAM"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

GOAL = 1.25  # the flood's instructions per section at most this many times the random's
BLOCKS = 12  # names of 12 blocks: 4096 sections
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e", "dcf",
                       "fixtures", "correct.dcf")

# Two blocks that take any FNV-1a state whose low byte is 0x25, that of the offset basis,
# to one state whose low byte is 0x25 again, so that any sequence of them gives the same
# value: 2^n names of n blocks, one 64-bit hash. Found by lattice reduction over the
# differences the bytes make to the state, with bytes that read the same in any case.
COLLIDING = (b"&7$^|!3i2;b!", b"%\"^\\n=4_!;i$")
NAME_BYTES = [c for c in range(0x21, 0x7F) if not 0x41 <= c <= 0x5A and c not in b"[]"]


def fnv1a64(data):
    value = 0xCBF29CE484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return value


def flood_names(blocks):
    return [b"".join(COLLIDING[(i >> bit) & 1] for bit in range(blocks))
            for i in range(1 << blocks)]


def random_names(count, length):
    chosen = random.Random(1)
    return [bytes(chosen.choice(NAME_BYTES) for _ in range(length)) for _ in range(count)]


def instructions(command):
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                             *command], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    collected = re.search(r"Collected : (\d+)", result.stderr)
    if result.returncode not in (0, 1) or not collected:
        raise RuntimeError(f"callgrind over {' '.join(command)} failed:\n{result.stderr[-2000:]}")
    return int(collected.group(1))


def measure(program, work):
    """(flood, random) instructions per section of check, over the encoder's objects and
    the sections after them."""
    with open(FIXTURE, "rb") as fixture:
        head = fixture.read()
    flood = flood_names(BLOCKS)
    assert len({fnv1a64(name) for name in flood}) == 1, "the names no longer collide"
    shapes = {"head": [], "flood": flood, "random": random_names(len(flood), len(flood[0]))}
    counted = {}
    for shape, names in shapes.items():
        path = os.path.join(work, shape + ".dcf")
        with open(path, "wb") as file:
            file.write(head + b"".join(b"[" + name + b"]\n" for name in names))
        counted[shape] = instructions([program, "check", path])
    per_section = {shape: (counted[shape] - counted["head"]) / len(flood)
                   for shape in ("flood", "random")}
    return per_section["flood"], per_section["random"]


def report(program, work, goals):
    flood, scattered = measure(program, work)
    ratio = flood / scattered
    print(f"== check over {1 << BLOCKS} sections whose names share one FNV-1a value, against "
          "random names of the same length: instructions per section (callgrind)")
    print(f"one FNV-1a value {flood:>10.0f}\nrandom names     {scattered:>10.0f}")
    print(f"the flood against random names: {ratio:.2f}x; "
          + goals.check(f"colliding names within {GOAL}x of random ones", ratio <= GOAL,
                        f"{ratio:.2f}x"))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.splitlines()[-1])
    if not shutil.which("valgrind"):
        print("valgrind is not installed; it counts the instructions")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as work:
        flood, scattered = measure(sys.argv[1], work)
    print(f"instructions per section: {flood:.0f} for colliding names, {scattered:.0f} for "
          f"random ones ({flood / scattered:.2f}x, goal {GOAL}x)")
    sys.exit(0 if flood <= GOAL * scattered else 1)


if __name__ == "__main__":
    main()
