#!/usr/bin/env bash
# The build's progress line of scripts/progress.sh on planted build output:
# a build that pauses longer than the heartbeat is told with its step count
# while it waits (a loaded machine must not leave the line silent), a step
# line cut by the pause still counts once whole, a last line without its
# line end counts, a build with nothing to do says so, and the build's own
# status comes back through the display.
# Usage: progress_test.sh PATH-OF-progress.sh
set -uo pipefail
source "$1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

paused() {
  echo "[0/4] Re-checking globbed directories..."
  echo "[1/4] Building CXX object a.o"
  sleep 2.6
  echo "[2/4] Building CXX object b.o"
  printf '[3/4] Building CXX'
  sleep 1.6
  echo " object c.o"
  echo "[4/4] Linking CXX executable d"
}
output=$(paused | KADON_PROGRESS_SECONDS=1 _show_build_progress)
# The beats' exact number depends on the machine's load; their counts not.
for beat in "(1 of 4 steps, 1 s since the last one)" "(1 of 4 steps, 2 s since the last one)" \
            "(2 of 4 steps, 1 s since the last one)"; do
  [[ $output == *"$beat"* ]] || fail "a paused build does not say $beat: $output"
done
[[ $output == *"(3 of 4"* ]] && fail "a step line cut by the pause counted before it was whole: $output"
[[ $output == *" 20% (1 of 4 steps"*") 30% 40% 50% (2 of 4 steps"* ]] || fail "the beats stand out of place: $output"
percents=$(sed -E 's/ \([0-9]+ of 4 steps, [0-9]+ s since the last one\)//g' <<< "$output")
[ "$percents" = "  building: 10% 20% 30% 40% 50% 60% 70% 80% 90% 100%" ] || fail "a paused build counts: $percents"

output=$(printf '[1/2] a\n[2/2] b' | _show_build_progress)
[ "$output" = "  building: 10% 20% 30% 40% 50% 60% 70% 80% 90% 100%" ] || fail "a last line without its end: $output"

output=$(echo "ninja: no work to do." | _show_build_progress)
[ "$output" = "  building: nothing to do, the build is up to date" ] || fail "nothing to do: $output"

# The build's status through the display: cmake stands in for the build.
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
printf '#!/bin/sh\necho "[1/1] Linking $CMAKE_BUILD_PARALLEL_LEVEL"\nexit 3\n' > "$bin/cmake"
chmod +x "$bin/cmake"
PATH="$bin:$PATH" CMAKE_BUILD_PARALLEL_LEVEL=2 build_with_progress "$bin/log" build > /dev/null
status=$?
[ "$status" -eq 3 ] || fail "the build's status 3 comes back as $status"
grep -qx "\[1/1\] Linking 2" "$bin/log" || fail "the log lacks the build's output: $(cat "$bin/log")"

[ "$failures" -eq 0 ] && echo "all progress cases pass"
exit "$failures"
