#!/bin/sh
# Answers Yes to "Shut computer down now?" on a Wine session of its own: Wine's
# ExitWindowsEx ends every process of that session (its own prefix copy and X
# server) and nothing else. The test passes when Yes was pressed, the test
# program was then ended from outside, well before its own 60 s wait ran out,
# and that end was a shutdown that asked the programs first: another program
# of the session, with a window open, was asked whether it may end
# (WM_QUERYENDSESSION). A forced shutdown ends it without a word, and so does
# a crash of the test program, which ends no session at all.
#   power_off_yes.sh WINE_RUN TEST_EXE
set -u
marker=$(mktemp -u /tmp/cv-power-off.XXXXXX)
told=$(mktemp -u /tmp/cv-power-off-told.XXXXXX)
log=$(mktemp /tmp/cv-power-off-log.XXXXXX)
start=$(date +%s)
# The session's shutdown goes on after the test program has ended: the other
# program may be asked after that, so the session is let end by itself.
CV_LET_SESSION_END=1 CV_POWER_OFF_MARKER=$marker CV_SESSION_END_LOG=$told timeout 120 "$1" "$2" \
  --gtest_filter=PowerOffYes.EndsTheWineSession >"$log" 2>&1
rc=$?
took=$(( $(date +%s) - start ))
fail() { echo "$1"; cat "$log"; [ -e "$told" ] && { echo "the other program was told:"; cat "$told"; }
         rm -f "$marker" "$told" "$log"; exit 1; }
[ -e "$marker" ] || fail "Yes was never pressed"
grep -q "RUN .*PowerOffYes.EndsTheWineSession" "$log" || fail "the test did not run"
grep -qE "\[ +(OK|FAILED|SKIPPED) +\]" "$log" && fail "the test finished by itself: the session did not end"
[ "$took" -lt 50 ] || fail "the session took ${took}s to end"
grep -qx "query" "$told" 2>/dev/null ||
  fail "the other program was never asked (no WM_QUERYENDSESSION): a forced shutdown, or no shutdown at all"
# WM_ENDSESSION itself may not arrive: the session's X server and Wine server
# go as soon as the test program has ended, and that can come first.
grep -qx "end 0" "$told" && fail "the other program was told that the session goes on"
rm -f "$marker" "$told" "$log"
echo "Yes ended the Wine session after ${took}s (exit $rc), asking the other program first; the host runs on"
