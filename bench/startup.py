#!/usr/bin/python3
"""Start-up of the window program against two floors, a bare Qt window of the
same size and the same holding one label, in the same run under one Xvfb: time from starting the process to its window
being mapped, the CPU time it had used by then, the instructions callgrind counts up to
the map, and the peak resident memory,
over repeated runs that alternate between the programs.

usage: bench/startup.py BUILD_DIR [RUNS]"""

import glob
import os
import re
import select
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "e2e", "window"))
from windowdriver import XSession  # noqa: E402

from Xlib import X  # noqa: E402


def wait_for_map(session, timeout=60):
    """Returns the first top-level window mapped from now on."""
    deadline = time.monotonic() + timeout
    display = session.display
    while True:
        while display.pending_events():
            event = display.next_event()
            if event.type == X.MapNotify:
                return event.window
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise TimeoutError("no window was mapped")
        select.select([display.fileno()], [], [], remaining)


def cpu_seconds(pid):
    """CPU time all threads of a running process have used so far. The scheduler counts
    it in nanoseconds; a loaded machine stretches the wall time, much less this."""
    used = 0
    for task in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(task) as counters:
                used += int(counters.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended in between
    return used / 1e9


def peak_rss_kib(pid):
    """The most memory a running process has held so far. Not the wait's ru_maxrss: a
    child counts the memory of this process, which it was forked from, until it execs."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError(f"no peak memory for process {pid}")


def one_run(session, command, config_home):
    """(seconds to the window being mapped, CPU seconds used and peak RSS in KiB by then)
    of one start."""
    root = session.display.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    session.display.sync()
    started = time.monotonic()
    process = subprocess.Popen(command, env=session.environment(XDG_CONFIG_HOME=config_home),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_for_map(session)
    mapped = time.monotonic() - started
    cpu = cpu_seconds(process.pid)
    rss = peak_rss_kib(process.pid)
    root.change_attributes(event_mask=0)
    session.close_window(window)
    process.wait()
    if process.returncode != 0:
        raise RuntimeError(f"{command} ended with {process.returncode}")
    return mapped, cpu, rss


def instructions_to_map(session, command, config_home):
    """The instructions callgrind counts from the start of command to the toolkit's
    request to map its window, painting and closing left out: a figure the machine's
    load does not change."""
    with tempfile.TemporaryDirectory() as work:
        # %p: a child forked by the toolkit would write its own count over this one's.
        out = os.path.join(work, "callgrind.%p")
        one_run(session, ["valgrind", "--tool=callgrind", "--dump-before=xcb_map_window",
                          f"--callgrind-out-file={out}", *command], config_home)
        up_to_map = glob.glob(os.path.join(work, "callgrind.*.1"))
        if len(up_to_map) != 1:
            raise RuntimeError(f"callgrind did not see {command[0]} map its window")
        with open(up_to_map[0]) as counted:
            totals = re.search(r"^totals: (\d+)", counted.read(), re.MULTILINE)
    if not totals:
        raise RuntimeError(f"callgrind counted nothing for {command[0]}")
    return int(totals.group(1))


FLOORS = ("bare Qt window", "window + label")


def quartiles(values):
    first, median, third = statistics.quantiles(values, n=4, method="inclusive")
    return first, median, third


def measure(build, runs):
    """({program: [(seconds to mapped, CPU seconds by then, peak RSS in KiB) per round]},
    the machine's load average before and after, {program: instructions to the map})."""
    bare = os.path.join(build, "bench", "bare_window")
    programs = {"tessarel": [os.path.join(build, "app", "tessarel")],
                FLOORS[0]: [bare],
                FLOORS[1]: [bare, "--label"]}
    samples = {name: [] for name in programs}
    load_before = os.getloadavg()[0]
    # The window's close writes its settings file: into a folder of the run's own.
    with XSession() as session, tempfile.TemporaryDirectory() as config_home:
        for name, program in programs.items():  # one start each to warm the caches
            one_run(session, program, config_home)
        for _ in range(runs):  # alternating, so that each round sees one machine load
            for name, program in programs.items():
                samples[name].append(one_run(session, program, config_home))
        load_after = os.getloadavg()[0]
        counted = {name: instructions_to_map(session, program, config_home)
                   for name, program in programs.items()}
    return samples, (load_before, load_after), counted


def ratios(samples, floor):
    """(ratio of the median starts, median of the ratios within each round, ratio of
    the median CPU times to mapped) of the window program to a floor."""
    program, base = samples["tessarel"], samples[floor]
    median = statistics.median
    return (median(s[0] for s in program) / median(s[0] for s in base),
            median(p[0] / b[0] for p, b in zip(program, base)),
            median(s[1] for s in program) / median(s[1] for s in base))


def report(measured):
    samples, (load_before, load_after), counted = measured
    runs = len(samples["tessarel"])
    print(f"start-up to window mapped, {runs} alternating rounds, under Xvfb without a window "
          f"manager; load average {load_before:.2f} before, {load_after:.2f} after")
    print(f"{'program':<16} {'median ms':>10} {'quartiles ms':>15} {'min ms':>7} {'max ms':>7} "
          f"{'CPU ms':>7} {'peak RSS MiB':>13} {'M instr':>9}")
    for name, rounds in samples.items():
        times = [s[0] * 1000 for s in rounds]
        first, median, third = quartiles(times)
        cpu = statistics.median(s[1] for s in rounds) * 1000
        rss = statistics.median(s[2] for s in rounds) / 1024
        print(f"{name:<16} {median:>10.1f} {first:>7.1f}-{third:<7.1f} {min(times):>7.1f} "
              f"{max(times):>7.1f} {cpu:>7.1f} {rss:>13.1f} {counted[name] / 1e6:>9.1f}")
    tessarel_rss = statistics.median(s[2] for s in samples["tessarel"])
    for floor in FLOORS:
        of_medians, within_rounds, cpu = ratios(samples, floor)
        floor_rss = statistics.median(s[2] for s in samples[floor])
        print(f"ratio to the {floor}: start {of_medians:.2f} (medians), {within_rounds:.2f} "
              f"(median within a round), CPU to mapped {cpu:.2f}, "
              f"instructions to mapped {counted['tessarel'] / counted[floor]:.2f}, "
              f"peak RSS {tessarel_rss / floor_rss:.2f}")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    report(measure(build, runs))


if __name__ == "__main__":
    main()
