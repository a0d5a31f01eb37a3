"""The program under test and the simulated encoder it talks to, as the device tests run
them, set up once from the test's command line: SIMULATOR [--wine-prefix PREFIX] PROGRAM..."""

import os
import subprocess
import sys

from simulated_device import SimulatedDevice

PROGRAM = None
SIMULATOR = None
WINE_PREFIX = None
COM = 5  # under Wine: the port of the prefix that each test script links for its own

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "examples")


def set_up(arguments, com=5):
    """Takes the test's own arguments off sys.argv, leaving unittest's; com is the
    script's COM port under Wine, so that scripts run at once do not share one."""
    global PROGRAM, SIMULATOR, WINE_PREFIX, COM
    COM = com
    args = arguments[1:]
    SIMULATOR = args.pop(0)
    if args and args[0] == "--wine-prefix":
        WINE_PREFIX = args[1]
        args = args[2:]
    PROGRAM = args
    sys.argv[1:] = []


def device(*options):
    return SimulatedDevice(SIMULATOR, *options, wine_prefix=WINE_PREFIX, com=COM)


def run(*args, stdin=subprocess.DEVNULL):
    return subprocess.run([*PROGRAM, *args], capture_output=True, timeout=60, stdin=stdin)


def device_args(dev, command, *args, rate="125k"):
    rate_args = ["--bitrate", rate] if rate else []
    return ["device", command, "--can", dev.interface, "--node-id", "5", *rate_args, *args]


def device_run(dev, command, *args, rate="125k"):
    result = run(*device_args(dev, command, *args, rate=rate))
    return (result.returncode, result.stdout.decode().splitlines(),
            result.stderr.decode().splitlines())


def start(dev, command, *args, stdin=subprocess.DEVNULL):
    """The program running on its own, for a test that acts while it runs."""
    return subprocess.Popen([*PROGRAM, *device_args(dev, command, *args)], stdin=stdin,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
