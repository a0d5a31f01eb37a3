#!/bin/sh
# Window start-up against a bare Qt window: usage bench/startup.sh BUILD_DIR [RUNS]
exec /usr/bin/python3 "$(dirname "$0")/startup.py" "$@"
