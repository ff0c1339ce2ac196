#!/bin/bash
# The README's lines run as written, from the top of a clone after a build:
# those of "Analyse your own model" make a program folder and analyse a
# copy of the bundled example, then those of the viewer's and the print
# program's scripts drive kdv and kdp on that folder.
# Usage: readme_scripts_test.sh SOURCE_DIR BUILD_DIR
set -eu
root=$1
build=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset KADON_HOME KADON_ANSWERS KADON_SNAPSHOT_DIR KADON_PRINT_TO_FILE KADON_MSGLOG KADON_UNATTENDED
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# The README's indented block whose first line begins with $1, without
# its indent.
block() {
  awk -v first="    $1" '
    !inside && index($0, first) == 1 { inside = 1 }
    inside && substr($0, 1, 4) != "    " { exit }
    inside { print substr($0, 5) }
  ' "$root/README.md"
}
analyse=$(block 'DIR="$HOME/kadon-home"')
scripts=$(block "printf 'program kdv")
[ -n "$analyse" ] || fail "no analysis lines in the README"
[ -n "$scripts" ] || fail "no viewer and print lines in the README"

# The top of a clone after a build: the build folder and the examples.
mkdir -p "$dir/clone" "$dir/home"
ln -s "$build" "$dir/clone/build"
ln -s "$root/examples" "$dir/clone/examples"
(cd "$dir/clone" && HOME="$dir/home" bash -e -c "$analyse
$scripts") > "$dir/out.txt" 2> "$dir/err.txt" ||
  fail "the README's lines ended with status $?: $(cat "$dir/out.txt" "$dir/err.txt")"
out=$(cat "$dir/out.txt")
grep -qx "kdr status 0" <<< "$out" || fail "the analysis: $out"
# The viewer showed block 1, then the initial strut-load pass of step 2.
[ "$(grep -c '^txtStepNo: ' <<< "$out")" = 2 ] || fail "the viewer's step numbers: $out"
grep '^txtStepNo: ' <<< "$out" | head -1 | grep -q '\[ *1\]' || fail "the first step: $out"
grep '^txtStepNo: ' <<< "$out" | tail -1 | grep -q '\[ *-2\]' || fail "the second block: $out"
# The print program listed the three steps and printed each.
grep -q '^lstAll: ' <<< "$out" || fail "the print program's list: $out"
for n in 1 2 3; do
  [ -s "$dir/home/kadon-home/page-$n.pdf" ] || fail "page-$n.pdf: $(ls "$dir/home/kadon-home")"
done
echo "the README's lines ran"
