#!/usr/bin/python3
"""Start-up of the window program against two floors, a bare Qt window of the
same size and the same holding one label, in the same run under one Xvfb: time from starting the process to its window
being mapped, and the process's peak resident memory, over repeated runs.

usage: bench/startup.py BUILD_DIR [RUNS]"""

import os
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


def one_run(session, command, config_home):
    """(seconds to the window being mapped, peak RSS in KiB) of one start."""
    root = session.display.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    session.display.sync()
    started = time.monotonic()
    process = subprocess.Popen(command, env=session.environment(XDG_CONFIG_HOME=config_home),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_for_map(session)
    mapped = time.monotonic() - started
    root.change_attributes(event_mask=0)
    session.close_window(window)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError(f"{command} ended with {process.returncode}")
    return mapped, usage.ru_maxrss


def measure(build, runs):
    """{program: (median seconds to mapped, min, max, median peak RSS in KiB)}."""
    bare = os.path.join(build, "bench", "bare_window")
    programs = {"tessarel": [os.path.join(build, "app", "tessarel")],
                "bare Qt window": [bare],
                "window + label": [bare, "--label"]}
    samples = {name: ([], []) for name in programs}
    # The window's close writes its settings file: into a folder of the run's own.
    with XSession() as session, tempfile.TemporaryDirectory() as config_home:
        for name, program in programs.items():  # one start each to warm the caches
            one_run(session, program, config_home)
        for _ in range(runs):  # interleaved, so all see the same machine load
            for name, program in programs.items():
                mapped, rss = one_run(session, program, config_home)
                samples[name][0].append(mapped)
                samples[name][1].append(rss)
    return {name: (statistics.median(times), min(times), max(times), statistics.median(memory))
            for name, (times, memory) in samples.items()}


def report(medians, runs):
    print(f"start-up to window mapped, {runs} runs each, under Xvfb without a window manager")
    print(f"{'program':<16} {'median ms':>10} {'min ms':>8} {'max ms':>8} {'peak RSS MiB':>13}")
    for name, (median, fastest, slowest, rss) in medians.items():
        print(f"{name:<16} {median * 1000:>10.1f} {fastest * 1000:>8.1f} "
              f"{slowest * 1000:>8.1f} {rss / 1024:>13.1f}")
    tessarel_time, tessarel_rss = medians["tessarel"][0], medians["tessarel"][3]
    for floor in ("bare Qt window", "window + label"):
        floor_time, floor_rss = medians[floor][0], medians[floor][3]
        print(f"ratio to the {floor}: start {tessarel_time / floor_time:.2f}, "
              f"peak RSS {tessarel_rss / floor_rss:.2f}")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    report(measure(build, runs), runs)


if __name__ == "__main__":
    main()
