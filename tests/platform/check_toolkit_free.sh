#!/bin/sh
# The window's own code and the desktop layer's public part name no toolkit: only the
# backends below platform/ do (and the system's own calls for the settings path).
# Prints what breaks that and fails.
set -u
cd "$1"
found=$(grep -rnE '#include <Q|\bQ[A-Z][A-Za-z]+\b' ui app text platform/*.h platform/*.cpp
        grep -rnE '#include <windows\.h>' ui app text platform/*.h)
if [ -n "$found" ]; then
    echo "toolkit names outside the backends:" >&2
    echo "$found" >&2
    exit 1
fi
