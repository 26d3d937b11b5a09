#!/bin/sh
# tools/run with a display, interrupted and started twice, with the real
# programs under Wine and programs of the person's (Notepad, Regedit) open in
# the same session:
# - Ctrl+C (INT to the whole process group) during start-up, and INT, TERM
#   or HUP to tools/run alone once the clock runs: it exits with 128 + the
#   signal's number and none of the processes it started is left, while the
#   person's programs run on;
# - a second tools/run while the first runs says so, exits non-zero, starts
#   nothing (none of its processes is left, no second desktop shows) and
#   leaves the first run's programs and the stacking of the person's windows
#   as they were.
# Processes are told apart by process id and start time, never by name.
#   run_interrupt_test.sh SOURCE_DIR BUILD_DIR WINE_PREFIX_TEMPLATE
# The programs come from BUILD_DIR; install-deps and cmake are stand-ins, so
# nothing is installed or built.
root=${1:?usage: run_interrupt_test.sh SOURCE_DIR BUILD_DIR WINE_PREFIX_TEMPLATE}
build=${2:?}
template=${3:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/cvrunint.XXXXXX")
. "$root/tests/scripts/lib.sh"

wine_session
cleanup() {
  for pid in ${runs:-}; do kill -KILL $pid 2>/dev/null; done
  wineserver -k 2>/dev/null
  kill $xvfb 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The X windows beside the desktop's, from the top down, as their titles.
stacking() {
  desktop=$(window "Program Manager" 1)
  parent=$(xwininfo -children -id "$desktop" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  xwininfo -children -id "$parent" | sed -n 's/^ *0x[0-9a-f]* "\(.*\)": .*/\1/p'
}
# The person's windows in that order.
persons_order() { stacking | grep -x -e "Untitled - Notepad" -e "Registry Editor" | tr '\n' '|'; }

# A process's start time, which tells it from a later one given the same id.
started_at() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $20 }'; }
# Every process below $1 that is there now, as "id start-time".
below() {
  ps -e -o pid=,ppid= | awk -v top="$1" '{ parent[$1] = $2 }
    END { for (p in parent) { q = p; while (q in parent && q != top && q > 1) q = parent[q]; if (q == top && p != top) print p } }' |
    while read -r pid; do echo "$pid $(started_at "$pid")"; done
}
# Starts tools/run as a terminal would, in a process group of its own with
# INT not ignored; $run is its process id. Every process it starts is
# recorded in $1 while it runs.
start_run() {
  : > "$1"
  PATH="$work/bin:$PATH" CV_HOME="$work/home" setsid env --default-signal=INT sh "$work/root/tools/run" \
    >"$1.out" 2>"$1.err" &
  run=$!
  runs="${runs:-} $run"
  (while kill -0 $run 2>/dev/null; do below $run >> "$1"; sleep 0.1; done) &
}
# Those recorded in $1 that still run (the same id and start time).
left() {
  sort -u "$1" | while read -r pid start; do
    [ -n "$start" ] && [ "$(started_at "$pid")" = "$start" ] && printf ' %s (%s)' "$pid" "$(cat "/proc/$pid/comm" 2>/dev/null)"
  done
}
# finish_run (lib.sh), then the recorder's last look.
finish_and_look() {
  finish_run "$1"
  sleep 0.3
}

# The person's programs, open before tools/run and so not its own.
wine notepad >/dev/null 2>&1 &
notepad=$!
window "Untitled - Notepad" 150 >/dev/null || fail "Notepad did not open"
wine regedit >/dev/null 2>&1 &
regedit=$!
window "Registry Editor" 150 >/dev/null || fail "Regedit did not open"
persons() {
  kill -0 $notepad 2>/dev/null && kill -0 $regedit 2>/dev/null || fail "$1 ended a program of the person's"
}

# Ctrl+C in the terminal during start-up, once the desktop shows: the whole
# process group gets INT.
start_run "$work/startup"
window "Program Manager" 150 >/dev/null || fail "tools/run showed no desktop: $(cat "$work/startup.err")"
kill -INT -$run
finish_and_look 30
[ "$rc" = 130 ] || fail "Ctrl+C during start-up: tools/run exits $rc, not 130"
grep -q "interrupted" "$work/startup.err" || fail "Ctrl+C during start-up: tools/run does not say it was interrupted"
[ -z "$(left "$work/startup")" ] || fail "Ctrl+C during start-up left processes of tools/run running:$(left "$work/startup")"
persons "Ctrl+C during start-up"

# A signal to tools/run alone once the clock runs.
for signal in INT TERM HUP; do
  start_run "$work/$signal"
  cvctl wait && window "Untitled - Notes" 150 >/dev/null || fail "$signal: tools/run did not start: $(cat "$work/$signal.err")"
  sleep 1
  kill -$signal $run
  finish_and_look 30
  case $signal in INT) want=130 ;; TERM) want=143 ;; HUP) want=129 ;; esac
  [ "$rc" = $want ] || fail "$signal: tools/run exits $rc, not $want: $(cat "$work/$signal.err")"
  grep -q "interrupted" "$work/$signal.err" || fail "$signal: tools/run does not say it was interrupted: $(cat "$work/$signal.err")"
  [ -z "$(left "$work/$signal")" ] || fail "$signal left processes of tools/run running:$(left "$work/$signal")"
  persons "$signal"
done

# Two tools/run at once. The person's windows: Regedit brought in front of
# Notepad, as a click on it does.
start_run "$work/first"
cvctl wait && window "Untitled - Notes" 150 >/dev/null || fail "the first run did not start: $(cat "$work/first.err")"
first=$run
xdotool windowraise "$(window "Registry Editor" 1)"
sleep 1
order=$(persons_order)
[ "$order" = "Registry Editor|Untitled - Notepad|" ] || fail "the person's windows are not stacked as raised: $order"
start_run "$work/second"
finish_and_look 60
[ "$rc" != 0 ] && [ "$rc" != none ] || fail "a second tools/run exits $rc: $(cat "$work/second.out")"
grep -q "already runs in $WINEPREFIX" "$work/second.err" ||
  fail "a second tools/run does not say a clock already runs there: $(cat "$work/second.out" "$work/second.err")"
[ -z "$(left "$work/second")" ] || fail "a second tools/run left processes running:$(left "$work/second")"
[ "$(xdotool search --name '^Program Manager$' | wc -l)" = 1 ] || fail "a second tools/run showed a second desktop"
[ "$(persons_order)" = "$order" ] || fail "a second tools/run changed the stacking of the person's windows: $(persons_order)"
run=$first
kill -0 $first 2>/dev/null || fail "a second tools/run ended the first: $(cat "$work/first.err")"
cvctl running || fail "a second tools/run ended the first run's clock"
window "Untitled - Notes" 1 >/dev/null || fail "a second tools/run ended the first run's sample window"
cvctl command 1003
finish_and_look 30
[ "$rc" = 0 ] || fail "the first tools/run exits $rc after Exit"
[ -z "$(left "$work/first")" ] || fail "the first tools/run left processes running after Exit:$(left "$work/first")"
persons "two runs"

[ $failures = 0 ] && echo "run_interrupt: all checks passed"
exit $failures
