#!/bin/sh
# tools/run with a display, as a person works in it: programs of theirs
# opened in the same Wine session (Notepad, Regedit) still run after the clock's
# "Exit", tools/run has returned, and what tools/run started itself (the
# desktop stand-in and the sample window) is gone. Run again in that session,
# the new desktop lies beneath Notepad on the screen too, and the person's
# windows keep their order. Once the person's programs close, the session
# ends by itself.
#   run_exit_test.sh SOURCE_DIR BUILD_DIR WINE_PREFIX_TEMPLATE
# The programs come from BUILD_DIR; install-deps and cmake are stand-ins, so
# nothing is installed or built.
root=${1:?usage: run_exit_test.sh SOURCE_DIR BUILD_DIR WINE_PREFIX_TEMPLATE}
build=${2:?}
template=${3:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/cvrunexit.XXXXXX")
. "$root/tests/scripts/lib.sh"

wine_session
cleanup() {
  wineserver -k 2>/dev/null
  kill $xvfb 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT


PATH="$work/bin:$PATH" CV_HOME="$work/home" sh "$work/root/tools/run" >"$work/run.log" 2>&1 &
run=$!
cvctl wait || fail "the clock did not start: $(cat "$work/run.log")"
window "Untitled - Notes" 100 >/dev/null || fail "tools/run showed no sample window"
wine notepad >/dev/null 2>&1 &
notepad=$!
window "Untitled - Notepad" 150 >/dev/null || fail "Notepad did not open"
# A second program of the person's, in front of Notepad: the order of the
# two must survive tools/run's second start.
wine regedit >/dev/null 2>&1 &
regedit=$!
window "Registry Editor" 150 >/dev/null || fail "Regedit did not open"

cvctl command 1003  # "Exit Caldrin Veda", as the tray menu sends it
for i in $(seq 300); do kill -0 $run 2>/dev/null || break; sleep 0.1; done
if kill -0 $run 2>/dev/null; then
  fail "tools/run has not returned 30 s after Exit"
  kill $run
fi
wait $run || fail "tools/run exits $? after Exit"
kill -0 $notepad 2>/dev/null || fail "Exit ended the person's Notepad: $(cat "$work/run.log")"
window "Untitled - Notepad" 1 >/dev/null || fail "Notepad's window is gone after Exit"
for left in "Untitled - Notes" "Program Manager"; do
  window "$left" 1 >/dev/null && fail "tools/run left its \"$left\" window behind"
done
grep -q "Other programs still run" "$work/run.log" || fail "tools/run does not say the session stays up: $(cat "$work/run.log")"

# tools/run again, in the session that kept Notepad: the new desktop lies
# beneath Notepad on the screen (in the X stacking), not only in Wine's order.
PATH="$work/bin:$PATH" CV_HOME="$work/home" sh "$work/root/tools/run" >"$work/run2.log" 2>&1 &
run=$!
cvctl wait || fail "the clock did not start again: $(cat "$work/run2.log")"
desktop=$(window "Program Manager" 100)
note=$(window "Untitled - Notepad" 1)
parent=$(xwininfo -children -id "$desktop" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
# xwininfo lists the children from the top down.
stacking=$(xwininfo -children -id "$parent" | awk '/^ +0x/ { print $1 }' | while read -r w; do echo $((w)); done)
above=$(printf '%s\n' "$stacking" | grep -n -x -e "$note" -e "$desktop" | head -1 | cut -d: -f2)
[ -n "$desktop" ] && [ "$above" = "$note" ] || fail "the second run's desktop covers Notepad on the screen"
regedit_window=$(window "Registry Editor" 1)
front=$(printf '%s\n' "$stacking" | grep -n -x -e "$note" -e "$((regedit_window))" | head -1 | cut -d: -f2)
[ -n "$regedit_window" ] && [ "$front" = "$((regedit_window))" ] ||
  fail "the second run reversed the person's windows: Notepad came in front of Regedit"
cvctl command 1003
for i in $(seq 300); do kill -0 $run 2>/dev/null || break; sleep 0.1; done
kill -0 $run 2>/dev/null && fail "tools/run has not returned 30 s after the second Exit" && kill $run
kill -0 $notepad 2>/dev/null || fail "the second Exit ended the person's Notepad"

# The person's programs end: nothing holds the session any more.
kill $notepad $regedit
wait $notepad $regedit
timeout 20 wineserver -w || fail "the Wine session is still up 20 s after its last program closed"

[ $failures = 0 ] && echo "run_exit: all checks passed"
exit $failures
