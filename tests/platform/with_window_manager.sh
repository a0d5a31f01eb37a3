#!/bin/sh
# Runs a command on the current X display with openbox managing its windows,
# and stops openbox afterwards.
set -eu
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true' EXIT
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ]; then
        echo "openbox did not start" >&2
        exit 1
    fi
    sleep 0.1
done
"$@"
