#!/usr/bin/env bash
# scripts/mutual-includes on planted trees: a pair in screen/ (the folder the
# check once skipped), a circle of three modules over two folders, a pair
# written with a relative path, and a clean tree whose build folder holds a
# circle of its own, which is no part of the checkout.
# Usage: mutual_includes_test.sh PATH-OF-mutual-includes
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
plant() {  # plant FILE INCLUDED...: FILE including each INCLUDED
  mkdir -p "$tree/$(dirname "$1")"
  local f=$1; shift
  : > "$tree/$f"
  for i in "$@"; do printf '#include "%s"\n' "$i" >> "$tree/$f"; done
}
run() { output=$("$check" "$tree"); status=$?; }

# A clean tree: a chain, no circle; the build folder's circle is not read.
plant common/numtext.h
plant common/numtext.cpp common/numtext.h
plant screen/screenp.h common/numtext.h
plant screen/screenp.cpp screen/screenp.h common/numtext.h
plant build/gen/a.h build/gen/b.h
plant build/gen/b.h build/gen/a.h
run
[ "$status" -eq 0 ] || fail "a clean tree fails: $output"
[ "$output" = "0 circles" ] || fail "a clean tree prints: $output"

# A pair in screen/, the second file including the first by a relative path.
plant screen/plotcore.h screen/screenp.h
plant screen/screenp.cpp screen/screenp.h common/numtext.h plotcore.h
run
[ "$status" -eq 1 ] || fail "a pair in screen/ passes (status $status)"
grep -qx 'screen/plotcore -> screen/screenp -> screen/plotcore' <<< "$output" ||
  fail "the pair in screen/ is not named: $output"

# A circle of three over two folders, besides the pair.
plant runner/state/listing.h common/numtext.h
plant common/numtext.cpp common/numtext.h screen/legend.h
plant screen/legend.h runner/state/listing.h
run
[ "$status" -eq 1 ] || fail "a circle of three passes (status $status)"
grep -qx 'common/numtext -> screen/legend -> runner/state/listing -> common/numtext  (3 modules in the knot)' \
  <<< "$output" || fail "the circle of three is not named: $output"
[ "$(tail -1 <<< "$output")" = "2 circles" ] || fail "the count is wrong: $output"

[ "$failures" -eq 0 ] && echo "mutual-includes: every planted circle found, none in the clean tree"
exit $((failures > 0))
