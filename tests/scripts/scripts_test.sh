#!/bin/sh
# The set-up scripts as a newcomer meets them: what install-deps prints while
# it installs and when the install fails, what `tools/run --help` prints, and
# how tools/test runs ctest.
# The package tools are stand-ins on PATH, so nothing is installed.
root=${1:?usage: scripts_test.sh SOURCE_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/cvscripts.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir "$work/bin"
# Every package is missing; apt-get is as talkative as the real one on a fresh machine.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat > "$work/bin/dpkg" <<'STUB'
#!/bin/sh
echo i386
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/bin/sh
i=0; while [ $i -lt 1800 ]; do echo "Unpacking package-$i ..."; i=$((i + 1)); done
[ "$1" = install ] && [ -n "$APT_FAILS" ] && { echo "E: Unable to locate package $APT_FAILS"; exit 100; }
exit 0
STUB
chmod +x "$work/bin/"*

for case in success failure; do
  log="$work/install-$case.log"
  fails=""; [ $case = failure ] && fails=wine32
  out=$(PATH="$work/bin:$PATH" CV_INSTALL_LOG="$log" APT_FAILS="$fails" sh "$root/tools/install-deps" 2>&1)
  rc=$?
  lines=$(printf '%s\n' "$out" | wc -l)
  if [ $case = success ]; then
    [ $rc = 0 ] || fail "install-deps exits $rc on success"
    [ "$lines" = 1 ] || fail "install-deps prints $lines lines on success, not one: $(printf '%s\n' "$out" | head -3)"
    printf '%s\n' "$out" | grep -q "once" || fail "the one line does not say the install happens once: $(printf '%s\n' "$out" | head -1)"
  else
    [ $rc != 0 ] || fail "install-deps reports a failed install as success"
    printf '%s\n' "$out" | grep -qF "$log" || fail "the failure does not name the log $log"
    printf '%s\n' "$out" | grep -q "Unable to locate package wine32" || fail "the failure does not show the log's end"
    [ "$lines" -lt 40 ] || fail "the failure prints $lines lines"
  fi
  grep -qs "Unpacking package-1799" "$log" || fail "the package manager's output is not in the log ($case)"
done

# Without a log named for it, a failed install writes a new file of its own
# and leaves whatever a link at a fixed name points to alone.
echo "precious" > "$work/precious"
ln -s "$work/precious" "$work/caldrin-veda-install.log"
out=$(PATH="$work/bin:$PATH" TMPDIR="$work" APT_FAILS=wine32 sh "$root/tools/install-deps" 2>&1)
log=$(printf '%s\n' "$out" | sed -n 's/^The install failed. The package manager.s log is \(.*\); its end:$/\1/p')
[ -n "$log" ] && [ -f "$log" ] && [ ! -L "$log" ] || fail "the failure names no log file of its own: $(printf '%s\n' "$out" | head -2)"
[ "$(cat "$work/precious")" = precious ] || fail "install-deps wrote through a link at a fixed name"

# A successful install leaves no log behind that nobody named.
mkdir "$work/quiet"
PATH="$work/bin:$PATH" TMPDIR="$work/quiet" sh "$root/tools/install-deps" >/dev/null 2>&1 || fail "install-deps fails"
[ -z "$(ls "$work/quiet")" ] || fail "a successful install left $(ls "$work/quiet") behind"

help=$(sh "$root/tools/run" --help)
[ $? = 0 ] || fail "tools/run --help exits non-zero"
printf '%s\n' "$help" | grep -Eq '^(set -e|cd |#)' && fail "tools/run --help prints script lines: $(printf '%s\n' "$help" | tail -2)"
printf '%s\n' "$help" | grep -q -- "--shots DIR" || fail "tools/run --help lacks its options"

# tools/test hands its arguments to ctest in both trees, and without any runs
# ctest exactly as it always has (CI calls it so). install-deps, build and
# ctest are stand-ins; ctest records how it was called.
mkdir -p "$work/root/tools" "$work/ctest-bin"
cp "$root/tools/test" "$work/root/tools/test"
printf '#!/bin/sh\nexit 0\n' > "$work/root/tools/install-deps"
cp "$work/root/tools/install-deps" "$work/root/tools/build"
cat > "$work/ctest-bin/ctest" <<'STUB'
#!/bin/sh
echo "$*" >> "$CTEST_CALLS"
STUB
# cmake configures and builds the clang tree; its calls go in the same record.
cat > "$work/ctest-bin/cmake" <<'STUB'
#!/bin/sh
echo "cmake $*" >> "$CTEST_CALLS"
STUB
chmod +x "$work/root/tools/"* "$work/ctest-bin/ctest" "$work/ctest-bin/cmake"
for args in "" "-R title" "-R wine_dpi_ -E 192"; do
  calls="$work/ctest-calls-$(printf '%s' "$args" | tr -c 'a-z0-9' _)"
  # $args is split on purpose: it stands for what a person types.
  PATH="$work/ctest-bin:$PATH" CTEST_CALLS="$calls" sh "$work/root/tools/test" $args >/dev/null 2>&1 ||
    fail "tools/test $args exits non-zero"
  expected="--test-dir build/host --output-on-failure -j N${args:+ $args}
--test-dir build/win --output-on-failure -j N${args:+ $args}
--test-dir build/clang --output-on-failure -j N -L smoke${args:+ $args}"
  seen=$(grep -v '^cmake ' "$calls" 2>/dev/null | sed 's/-j [0-9]*/-j N/')
  [ "$seen" = "$expected" ] || fail "tools/test $args ran ctest as: $seen"

  # The clang tree: configured with the clang toolchain file, and its smoke
  # tests built before ctest runs them.
  toolchain=$(sed -n 's/^cmake .*-B build\/clang .*-DCMAKE_TOOLCHAIN_FILE=\([^ ]*\).*/\1/p' "$calls")
  [ -n "$toolchain" ] && [ -f "$root/$toolchain" ] ||
    fail "tools/test $args does not configure build/clang with a toolchain file of the project: $(grep '^cmake' "$calls")"
  built=$(grep -n '^cmake --build build/clang .*--target smoke' "$calls" | head -1 | cut -d: -f1)
  ran=$(grep -n -- '--test-dir build/clang' "$calls" | head -1 | cut -d: -f1)
  [ -n "$built" ] && [ "$built" -lt "${ran:-0}" ] ||
    fail "tools/test $args does not build the clang tree's smoke tests before it runs them: $(cat "$calls")"
done

# A clang build that fails stops none of the GCC tiers: their ctest runs
# all the same, the failure is said, and tools/test fails at the end.
calls="$work/ctest-calls-clang-fails"
cat > "$work/ctest-bin/cmake" <<'STUB'
#!/bin/sh
echo "cmake $*" >> "$CTEST_CALLS"
case "$*" in *"--build build/clang"*) exit 1 ;; esac
STUB
out=$(PATH="$work/ctest-bin:$PATH" CTEST_CALLS="$calls" sh "$work/root/tools/test" 2>&1)
rc=$?
[ $rc != 0 ] || fail "tools/test reports a failed clang build as success"
seen=$(grep -v '^cmake ' "$calls" 2>/dev/null | sed 's/-j [0-9]*/-j N/')
[ "$seen" = "--test-dir build/host --output-on-failure -j N
--test-dir build/win --output-on-failure -j N" ] || fail "with the clang build failing, tools/test ran ctest as: $seen"
printf '%s\n' "$out" | tail -1 | grep "clang build in build/clang" | grep -q "cmake --build build/clang --target smoke$" ||
  fail "tools/test does not say at the end that the clang build in build/clang failed and how to run it again: $(printf '%s\n' "$out" | tail -1)"

# The README's package command, as a person runs it on a fresh clone after
# the set-up: nothing is configured yet, so it must configure build/win
# before it builds there. cmake is a stand-in that records its calls.
mkdir -p "$work/fresh/tools" "$work/cmake-bin"
cp "$root/tools/build" "$work/fresh/tools/build"
cat > "$work/cmake-bin/cmake" <<'STUB'
#!/bin/sh
echo "$*" >> "$CMAKE_CALLS"
case "$*" in *"-B build/win"*) mkdir -p build/win && touch build/win/build.ninja ;;
             *"-B build/host"*) mkdir -p build/host && touch build/host/build.ninja ;; esac
STUB
chmod +x "$work/cmake-bin/cmake" "$work/fresh/tools/build"
package=$(awk '/^## Windows packages/ { on = 1; next } on && /^    / { sub(/^    /, ""); print; next } on && /^## / { exit }' "$root/README.md")
[ -n "$package" ] || fail "the README names no package command"
(cd "$work/fresh" && PATH="$work/cmake-bin:$PATH" CMAKE_CALLS="$work/cmake-calls" sh -c "$package") >/dev/null 2>&1 ||
  fail "the README's package command fails on a fresh clone: $package"
configured=$(grep -n -- "-B build/win" "$work/cmake-calls" 2>/dev/null | head -1 | cut -d: -f1)
built=$(grep -n -- "--build build/win" "$work/cmake-calls" 2>/dev/null | head -1 | cut -d: -f1)
[ -n "$built" ] || fail "the README's package command builds nothing in build/win: $package"
[ -n "$configured" ] && [ "${configured:-0}" -lt "${built:-0}" ] ||
  fail "the README's package command builds build/win before anything configures it: $package"

[ $failures = 0 ] && echo "scripts: all checks passed"
exit $failures
