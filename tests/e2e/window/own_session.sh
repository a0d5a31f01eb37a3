#!/bin/sh
# Runs COMMAND inside a session bus of its own, with a runtime folder of its own:
# the accessibility bus that the session starts puts its socket there. Without one
# it goes to ~/.cache/at-spi/bus, the same path for every run of the same user, and
# runs side by side take each other's bus.
#
# usage: own_session.sh COMMAND [ARG...]
runtime=$(mktemp -d "${TMPDIR:-/tmp}/tessarel-session-XXXXXX") || exit 1
status=0
XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$@" || status=$?
rm -rf "$runtime"
exit $status
