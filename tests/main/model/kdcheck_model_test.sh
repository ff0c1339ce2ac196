#!/bin/bash
# The kdcheck subcommands of the project files, run as a developer would.
# Usage: kdcheck_model_test.sh KDCHECK EXAMPLE_MODEL
set -eu
kdcheck=$1
example=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A program folder without a library: the warning, then the default library.
KADON_MSGLOG="$dir/msg.log" "$kdcheck" mtl-load "$dir" > "$dir/out"
grep -qF "$dir/kadon.mtl 파일이 없습니다. 기본값으로 새로 파일을 만듭니다. " "$dir/msg.log" \
  || fail "missing-library warning"
[ "$(grep -c $'\r$' "$dir/kadon.mtl")" = 353 ] || fail "353 CR LF lines"
for kind in "VWALL 1 [HPILE] 55" "VWALL 10 [DWALL] 3" "STRUT 1 [HBEAM] 58" \
            "WALE 1 [HBEAM] 58" "ANCHOR 2 [Tie] 8"; do
  grep -qxF "$kind" "$dir/out" || fail "kind line $kind"
done
[ "$(wc -l < "$dir/out")" = 14 ] || fail "14 kinds"

# The first-run configuration, then a rewrite with run mode 1 and an empty
# second recent file.
"$kdcheck" cfg-default "$dir" > "$dir/cfg"
[ -d "$dir/data" ] || fail "data folder"
sed -n 9p "$dir/cfg" | grep -qxF "[$dir/data/ss1.DAT]" || fail "default line 9"
"$kdcheck" cfg-save "$dir" --runmode 1 --recent /m/a.dat "" /m/c.dat > "$dir/cfg"
[ "$(grep -c '^\[' "$dir/cfg")" = 9 ] || fail "nine lines"
sed -n 6p "$dir/cfg" | grep -qxF "[1]" || fail "run mode line"
grep -qxF "offset 0 0 scale 1 1" "$dir/cfg" || fail "offset and scale read back"
# The example model read and saved again: unchanged, the old text in .bak.
cp "$example" "$dir/ss1.DAT"
"$kdcheck" dat-roundtrip "$dir/ss1.DAT" > "$dir/counts"
cmp -s "$example" "$dir/ss1.DAT" || fail "example changed by a round trip"
cmp -s "$example" "$dir/ss1.bak" || fail "backup of the example"
grep -qx "steps 5" "$dir/counts" || fail "example steps"
grep -qx "designwalls 1" "$dir/counts" || fail "example wall segment"
grep -qx "designstruts 1" "$dir/counts" || fail "example strut group"
grep -qx "flags -1 -1 -1 0 0" "$dir/counts" || fail "example design flags"
echo ok
