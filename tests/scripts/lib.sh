# Shared by the scripts tier's tests: sourced, not run.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to $1 seconds for tools/run ($run) to end; $rc is its exit code,
# or "none" if it has not ended (it is then ended, by its process id).
finish_run() {
  i=0
  while [ $i -lt $(($1 * 10)) ] && kill -0 $run 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
  if kill -0 $run 2>/dev/null; then
    kill -KILL $run
    wait $run 2>/dev/null
    rc=none
  else
    wait $run
    rc=$?
  fi
}

# A Wine session of the test's own for tools/run: a copy of tools/run in
# $work/root whose install and build steps do nothing and whose build is
# BUILD_DIR ($build), a copy of the prefix template ($template) in
# $work/home, and an X server ($xvfb) that DISPLAY names.
wine_session() {
  mkdir -p "$work/root/tools" "$work/root/build" "$work/bin"
  cp "$root/tools/run" "$work/root/tools/run"
  printf '#!/bin/sh\nexit 0\n' > "$work/root/tools/install-deps"
  cp "$work/root/tools/install-deps" "$work/bin/cmake"
  chmod +x "$work/root/tools/"* "$work/bin/cmake"
  ln -s "$build" "$work/root/build/win"
  mkdir "$work/home"
  "$root/tools/copy-prefix" "$template" "$work/home/prefix"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for i in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")" WINEPREFIX="$work/home/prefix" WINEARCH=win32 WINEDEBUG=-all
}

# The window titled $1 on the display, waited for up to $2 tenths of a second.
window() {
  i=0
  while [ $i -lt "$2" ]; do
    xdotool search --name "^$1\$" 2>/dev/null | head -1 | grep . && return 0
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}
cvctl() { wine "$(winepath -w "$build/cvctl.exe")" "$@" >/dev/null 2>&1; }
