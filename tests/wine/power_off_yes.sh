#!/bin/sh
# Answers Yes to "Shut computer down now?" on a Wine session of its own: Wine's
# ExitWindowsEx ends every process of that session (its own prefix copy and X
# server) and nothing else. The test passes when Yes was pressed and the test
# program was then ended from outside, well before its own 60 s wait ran out.
#   power_off_yes.sh WINE_RUN TEST_EXE
set -u
marker=$(mktemp -u /tmp/cv-power-off.XXXXXX)
log=$(mktemp /tmp/cv-power-off-log.XXXXXX)
start=$(date +%s)
CV_POWER_OFF_MARKER=$marker timeout 120 "$1" "$2" --gtest_filter=PowerOffYes.EndsTheWineSession >"$log" 2>&1
rc=$?
took=$(( $(date +%s) - start ))
fail() { echo "$1"; cat "$log"; rm -f "$marker" "$log"; exit 1; }
[ -e "$marker" ] || fail "Yes was never pressed"
grep -q "RUN .*PowerOffYes.EndsTheWineSession" "$log" || fail "the test did not run"
grep -qE "\[ +(OK|FAILED|SKIPPED) +\]" "$log" && fail "the test finished by itself: the session did not end"
[ "$took" -lt 50 ] || fail "the session took ${took}s to end"
rm -f "$marker" "$log"
echo "Yes ended the Wine session after ${took}s (exit $rc); the host runs on"
