#!/bin/sh
# tools/run and tools/benchmark on a bad day, with their outside commands
# replaced where a real failure cannot be made on purpose: wine runs stand-ins
# that keep running as the real programs do (a clock that never shows, or one
# that ignores "Exit" and TERM alike), Xvfb can be one whose display another
# run took, and nothing is installed or built. Every stand-in program records
# its process id, and each case ends with none of them left.
#   run_faults_test.sh SOURCE_DIR
root=${1:?usage: run_faults_test.sh SOURCE_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/cvrunfaults.XXXXXX")
. "$root/tests/scripts/lib.sh"

mkdir -p "$work/root/tools" "$work/root/build/win" "$work/bin"
cp "$root/tools/run" "$root/tools/benchmark" "$work/root/tools/"
export CALLS="$work/calls" PIDS="$work/pids"
# tools/run's throwaway folders go here, to be seen gone.
mkdir "$work/tmp"
# Whatever would install, build or make a prefix only says it was called.
for tool in install-deps build make-prefix wine-run; do
  printf '#!/bin/sh\necho "%s $*" >> "$CALLS"\n' "$tool" > "$work/root/tools/$tool"
done
printf '#!/bin/sh\nmkdir -p "$2"\n' > "$work/root/tools/copy-prefix"
for tool in cmake import xwininfo; do
  printf '#!/bin/sh\necho "%s $*" >> "$CALLS"\n' "$tool" > "$work/bin/$tool"
done
printf '#!/bin/sh\nexit 0\n' > "$work/bin/xdpyinfo"
# The desktop stand-in's window is found at once.
printf '#!/bin/sh\n[ "$1" = search ] && echo 4242\nexit 0\n' > "$work/bin/xdotool"
printf '#!/bin/sh\necho "Z:$2"\n' > "$work/bin/winepath"
# `wineserver -k` ends the session's programs, as the real one does.
cat > "$work/bin/wineserver" <<'STUB'
#!/bin/sh
[ "$1" = -k ] && [ -f "$PIDS" ] && kill -KILL $(cat "$PIDS") 2>/dev/null
exit 0
STUB
# FAKE_CLOCK: "never" (cvctl never finds the clock), "slow" (cvctl is still
# waiting for it), "hangs" (found, but ignores "Exit" and TERM). FAKE_REG=slow:
# `wine reg` takes its time.
cat > "$work/bin/wine" <<'STUB'
#!/bin/sh
echo "wine $* DISPLAY=$DISPLAY" >> "$CALLS"
case "$1 ${2:-}" in
  "reg add") [ "$FAKE_REG" = slow ] && { echo $$ >> "$PIDS"; exec sleep 300; } ;;
  *desktop_standin.exe*|*"cvctl.exe sample"*) echo $$ >> "$PIDS"; exec sleep 300 ;;
  *CaldrinVeda.exe*)
    echo $$ >> "$PIDS"
    [ "$FAKE_CLOCK" = hangs ] && trap '' INT TERM HUP
    exec sleep 300 ;;
  *"cvctl.exe wait") case "$FAKE_CLOCK" in never) exit 1 ;; slow) echo $$ >> "$PIDS"; exec sleep 300 ;; esac ;;
  *"cvctl.exe running") exit 1 ;;
  # Exit reaches only a clock whose window shows.
  *"cvctl.exe command") case "$FAKE_CLOCK" in never|slow) exit 1 ;; esac ;;
esac
exit 0
STUB
# An Xvfb whose every display number is taken by the time it starts (as
# when two runs look for a free one at once), unless it picks one itself.
cat > "$work/bin/Xvfb" <<'STUB'
#!/bin/sh
echo "Xvfb $*" >> "$CALLS"
case " $* " in
  *" -displayfd "*)
    fd=$(echo " $* " | sed 's/.* -displayfd \([0-9]*\) .*/\1/')
    echo $$ >> "$PIDS.xvfb"
    eval "echo 77 >&$fd"
    exec sleep 300 ;;
esac
echo "(EE) Server is already active for display $1" >&2
exit 1
STUB
chmod +x "$work/root/tools/"* "$work/bin/"*

cleanup() {
  kill -KILL $(cat "$PIDS" "$PIDS.xvfb" 2>/dev/null) 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The stand-in programs that still run, by the process ids they recorded.
left() {
  for pid in $(cat "$PIDS" "$PIDS.xvfb" 2>/dev/null); do
    state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null) && [ "${state%% *}" != Z ] && printf ' %s' "$pid"
  done
}
# Starts tools/run with a display and the arguments given, from a folder
# other than the repository's, as a person may; $run is its process id. INT
# is not ignored in it, as it would be in a background job.
mkdir "$work/caller"
start_run() {
  : > "$CALLS"
  : > "$PIDS"
  : > "$PIDS.xvfb"
  (cd "$work/caller" && exec env --default-signal=INT PATH="$work/bin:$PATH" DISPLAY=:fake CV_HOME="$work/home" \
    TMPDIR="$work/tmp" sh "$work/root/tools/run" "$@" </dev/null >"$work/out" 2>"$work/err") &
  run=$!
}
# Waits up to 10 s for the line $1 in $CALLS.
called() {
  i=0
  while [ $i -lt 100 ]; do grep -q -- "$1" "$CALLS" && return 0; sleep 0.1; i=$((i + 1)); done
  return 1
}
# A prepared prefix, so that nothing makes one.
mkdir -p "$work/home/prefix/drive_c/windows/Fonts"
touch "$work/home/prefix/system.reg" "$work/home/prefix/drive_c/windows/Fonts/sserife.fon"

# The clock never shows: said, and what tools/run started is ended.
FAKE_CLOCK=never start_run
finish_run 30
[ "$rc" != none ] && [ "$rc" != 0 ] || fail "a clock that never shows: tools/run exits $rc"
grep -q "the clock did not start" "$work/err" || fail "a clock that never shows: tools/run does not say so: $(cat "$work/err")"
[ -z "$(left)" ] || fail "a clock that never shows: tools/run left its programs running:$(left)"

# Interrupted while it still waits for the clock: handled at once, not after
# cvctl's own wait, and everything started so far ends, the waiting cvctl too.
for signal in INT TERM HUP; do
  FAKE_CLOCK=slow start_run
  called "cvctl.exe wait" || fail "$signal during start-up: tools/run never waited for the clock"
  kill -$signal $run
  finish_run 15
  case $signal in INT) want=130 ;; TERM) want=143 ;; HUP) want=129 ;; esac
  [ "$rc" = $want ] || fail "$signal during start-up: tools/run exits $rc, not $want: $(cat "$work/err")"
  grep -q "interrupted" "$work/err" || fail "$signal during start-up: tools/run does not say it was interrupted: $(cat "$work/err")"
  [ -z "$(left)" ] || fail "$signal during start-up: tools/run left its programs running:$(left)"
done

# Its output piped to a program that has ended by the time tools/run is
# interrupted (`tools/run 2>&1 | tee log`, and Ctrl+C ends tee first): the
# message cannot be written, and the ending goes on all the same.
: > "$CALLS"
: > "$PIDS"
rm -f "$work/pipe"
mkfifo "$work/pipe"
cat "$work/pipe" >/dev/null &
reader=$!
PATH="$work/bin:$PATH" DISPLAY=:fake CV_HOME="$work/home" TMPDIR="$work/tmp" FAKE_CLOCK=slow \
  env --default-signal=INT sh "$work/root/tools/run" >"$work/pipe" 2>&1 &
run=$!
called "cvctl.exe wait" || fail "piped: tools/run never waited for the clock"
kill $reader
wait $reader 2>/dev/null
kill -INT $run
finish_run 15
[ "$rc" = 130 ] || fail "INT with its output piped to a program that ended: tools/run exits $rc, not 130"
[ -z "$(left)" ] || fail "INT with its output piped to a program that ended: tools/run left its programs running:$(left)"

# A clock that ignores "Exit" and TERM: interrupted, tools/run waits a
# bounded time, ends its process and says so; signals that come meanwhile do
# not start the ending over.
FAKE_CLOCK=hangs start_run
called "cvctl.exe sample" || fail "a hanging clock: tools/run did not start up: $(cat "$work/err")"
kill -TERM $run
sleep 1
kill -TERM $run 2>/dev/null
kill -INT $run 2>/dev/null
sleep 1
kill -HUP $run 2>/dev/null
finish_run 25
[ "$rc" = 143 ] || fail "a hanging clock: tools/run exits $rc after TERM, not 143"
grep -q "did not end within 10 s" "$work/err" || fail "a hanging clock: tools/run does not say it ended the clock: $(cat "$work/err")"
[ "$(grep -c "interrupted" "$work/err")" = 1 ] ||
  fail "a hanging clock: tools/run did not say once that it was interrupted: $(cat "$work/err")"
[ "$(grep -c "command 1003" "$CALLS")" = 1 ] ||
  fail "a hanging clock: tools/run sent Exit $(grep -c "command 1003" "$CALLS") times for four signals"
[ -z "$(left)" ] || fail "a hanging clock: tools/run left its programs running:$(left)"

# The person closes the sample window and a program of theirs is then given
# its process id, free again once tools/run's shell reaped it; when the clock
# ends, tools/run must end only what still is its own. Process ids are only
# chosen in a process id namespace of the test's own, where nothing else
# takes the id first.
cat > "$work/reused.sh" <<'CASE'
work=$1
sh "$work/root/tools/run" >"$work/out" 2>"$work/err" &
run=$!
i=0
while [ $i -lt 100 ] && [ "$(wc -l < "$PIDS")" -lt 3 ]; do sleep 0.1; i=$((i + 1)); done
set -- $(cat "$PIDS")
clock=$2 sample=$3
[ -n "$sample" ] || { echo "tools/run did not start the sample window: $(cat "$work/err")"; exit 1; }
kill $sample
i=0
while [ $i -lt 100 ] && [ -e /proc/$sample ]; do sleep 0.1; i=$((i + 1)); done
[ ! -e /proc/$sample ] || { echo "tools/run did not reap the sample window"; exit 1; }
# The next process started is given the id after the last one handed out.
i=0
while [ $i -lt 20 ]; do
  echo $((sample - 1)) > /proc/sys/kernel/ns_last_pid
  sleep 300 &
  person=$!
  [ $person = $sample ] && break
  kill $person
  i=$((i + 1))
done
[ $person = $sample ] || { echo "could not give process id $sample to a program of the person's"; exit 1; }
kill $clock
i=0
while [ $i -lt 100 ] && kill -0 $run 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
kill -0 $run 2>/dev/null && { echo "tools/run did not end with the clock"; exit 1; }
wait $run || { echo "tools/run exits $? when the clock ends: $(cat "$work/err")"; exit 1; }
kill -0 $person 2>/dev/null || { echo "tools/run ended the person's program, given the closed sample window's process id $sample"; exit 1; }
exit 0
CASE
: > "$CALLS"
: > "$PIDS"
reuse_ns=
for ns in "unshare -p -f --mount-proc" "unshare -U -r -p -f --mount-proc"; do
  $ns sh -c 'echo 1 > /proc/sys/kernel/ns_last_pid' 2>/dev/null && { reuse_ns=$ns; break; }
done
if [ -n "$reuse_ns" ]; then
  result=$(PATH="$work/bin:$PATH" DISPLAY=:fake CV_HOME="$work/home" FAKE_CLOCK= \
    timeout 60 $reuse_ns sh "$work/reused.sh" "$work" 2>&1) || fail "a process id used again: $result"
else
  echo "run_faults: skipped the case of a process id used again: no process id namespace can be made here"
fi

# Headless, the display is the one Xvfb picked itself; once done, the
# throwaway session and the Xvfb are gone. The screenshots go to the folder
# given, taken from where tools/run was run.
FAKE_CLOCK=hangs start_run --headless --shots shots
finish_run 40
[ "$rc" = 0 ] || fail "headless: tools/run exits $rc: $(cat "$work/err")"
seen=$(sed -n 's/^wine .*cvctl.exe wait DISPLAY=//p' "$CALLS")
[ "$seen" = :77 ] || fail "headless: the clock ran on display '$seen', not on the :77 that Xvfb picked"
[ -d "$work/caller/shots" ] && grep -q "^import -window root $work/caller/shots/desktop-and-caption.png" "$CALLS" ||
  fail "headless: --shots shots, run from $work/caller, took the screenshots as: $(grep -m1 '^import' "$CALLS")"
[ -z "$(left)" ] || fail "headless: tools/run left its programs running:$(left)"
[ -z "$(ls "$work/tmp")" ] || fail "headless: tools/run left its throwaway folder: $(ls "$work/tmp")"

# Interrupted while the headless screen is set up for another DPI: the step
# under way and the Xvfb end at once, with the throwaway folder.
FAKE_REG=slow start_run --dpi 144 --shots "$work/shots"
called "reg add" || fail "headless at 144 DPI: tools/run never set the DPI: $(cat "$work/err")"
kill -TERM $run
finish_run 5
[ "$rc" = 143 ] || fail "TERM during the headless set-up: tools/run exits $rc, not 143 within 5 s: $(cat "$work/err")"
[ -z "$(left)" ] || fail "TERM during the headless set-up: tools/run left its programs running:$(left)"
[ -z "$(ls "$work/tmp")" ] || fail "TERM during the headless set-up: tools/run left its throwaway folder: $(ls "$work/tmp")"

# Wrong options: one line naming the option and what it takes, exit 2,
# before anything is installed, built or started. The range the error gives
# is the one --help states. A file stands where --shots would make a folder.
touch "$work/a-file"
help=$(sh "$work/root/tools/run" --help)
bench_help=$(sh "$work/root/tools/benchmark" --help)
while IFS='|' read -r script args option; do
  : > "$CALLS"
  # $args is split on purpose: it stands for what a person types.
  (cd "$work/caller" && PATH="$work/bin:$PATH" DISPLAY=:fake CV_HOME="$work/home" sh "$work/root/tools/$script" $args >"$work/out" 2>"$work/err")
  rc=$?
  [ $rc = 2 ] || fail "$script $args exits $rc, not 2"
  [ "$(wc -l < "$work/err")" = 1 ] && grep -q -- "$option" "$work/err" ||
    fail "$script $args: not one line naming $option: $(cat "$work/err")"
  [ ! -s "$CALLS" ] || fail "$script $args went on before failing: $(head -1 "$CALLS")"
  range=$(sed -n 's/.* from \([0-9]* to [0-9]*\).*/\1/p' "$work/err")
  case $script in run) text=$help ;; *) text=$bench_help ;; esac
  [ -z "$range" ] || printf '%s\n' "$text" | grep -q "$range" || fail "$script --help does not state the range $range"
done <<CASES
run|--seconds abc|--seconds
run|--seconds|--seconds
run|--seconds -5|--seconds
run|--dpi abc|--dpi
run|--dpi 0|--dpi
run|--dpi|--dpi
run|--headless --shots|--shots
run|--shots --dpi 144|--shots
run|--shots $work/a-file/shots|--shots
run|--frobnicate|--frobnicate
benchmark|--minuets 10|--minuets
benchmark|--minutes -1|--minutes
benchmark|--minutes|--minutes
benchmark|--minutes 14401|--minutes
benchmark|--rounds 0|--rounds
benchmark|--rounds x|--rounds
benchmark|--modes sideways|--modes
CASES

# Good values, the ends of each range among them, go on to start the clock
# (ended there); a headless screen is as large as the DPI makes it.
for case in "--dpi 96|1024x768" "--dpi 144|1536x1152" "--dpi 480|5120x3840" "--seconds 0|"; do
  args=${case%|*}
  screen=${case#*|}
  FAKE_CLOCK=slow start_run $args
  called "cvctl.exe wait" || fail "tools/run $args did not go on to start the clock: $(cat "$work/err")"
  kill -TERM $run 2>/dev/null
  finish_run 10
  [ "$rc" = 143 ] || fail "tools/run $args exits $rc, not 143 when ended: $(cat "$work/err")"
  [ -z "$screen" ] || grep -q "^Xvfb -displayfd 3 -screen 0 ${screen}x24 " "$CALLS" ||
    fail "tools/run $args made the screen: $(grep '^Xvfb' "$CALLS")"
  [ -z "$(left)" ] || fail "tools/run $args left its programs running:$(left)"
done
[ -z "$(ls "$work/tmp")" ] || fail "headless runs with good values left their throwaway folders: $(ls "$work/tmp")"

# Good options still go on as they are, ten days of a soak run among them.
for case in "--minutes 010 --rounds 3 --modes aero|--minutes 10 --rounds 3 --modes aero" \
  "--minutes 14400 --rounds 1000|--minutes 14400 --rounds 1000"; do
  : > "$CALLS"
  PATH="$work/bin:$PATH" sh "$work/root/tools/benchmark" ${case%|*} >/dev/null 2>&1 ||
    fail "tools/benchmark fails on good options ${case%|*}"
  grep -q "^wine-run build/win/wine_day_benchmark.exe ${case#*|}$" "$CALLS" ||
    fail "tools/benchmark ${case%|*} passed on: $(grep wine-run "$CALLS")"
done

[ $failures = 0 ] && echo "run_faults: all checks passed"
exit $failures
