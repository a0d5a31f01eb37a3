#!/bin/sh
# Runs a Windows GoogleTest program under Wine on a desktop of its own, on the current
# X display: the prefix's default desktop was made by a program without a display.
# The desktop does not pass the program's exit code on: its report (on Wine's drive Z:,
# the host's root) says.
# usage: on_wine_desktop.sh WINE_RUN PROGRAM [ARGUMENTS...]
set -eu
wine_run=$1
program=$2
shift 2
report=$(mktemp -d)
trap 'rm -rf "$report"' EXIT
"$wine_run" explorer /desktop="$(basename "$program" .exe)",1024x768 "$program" --gtest_output="xml:Z:$report/report.xml" "$@"
grep -q '<testsuites [^>]*failures="0"[^>]* errors="0"' "$report/report.xml"
