#!/usr/bin/env bash
# kdcheck sav-dump and sav-patch on a restart file built byte by byte.
set -euo pipefail
kdcheck=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
f=$dir/m.sav
# n = 3 (code 2), restart step 4.0 (code 4), P = 2 and S = 1 (code 2), then
# both tables zero.
printf '\x02\x00\x03\x00\x04\x00\x00\x00\x80\x40\x02\x00\x02\x00\x02\x00\x01\x00' > "$f"
head -c 100800 /dev/zero >> "$f"

fail() { echo "FAIL: $*"; exit 1; }

out=$("$kdcheck" sav-dump "$f" 3 2 1)
grep -qx 'step-count code 2 value 3' <<<"$out" || fail "step count"
grep -qx 'restart-step code 4 value 4' <<<"$out" || fail "restart step"
[ "$(grep -c '^layer ' <<<"$out")" = 12 ] || fail "layer lines: 3 rows of 4 columns"
[ "$(grep -c '^support ' <<<"$out")" = 4 ] || fail "support lines"

"$kdcheck" sav-patch "$f" --restart-step 2 --layer 3 2 Ka 0.35 --support 1 4 Creep 0.01 \
  || fail "patch"
[ "$(stat -c %s "$f")" = 100818 ] || fail "size after the patch"
out=$("$kdcheck" sav-dump "$f" 3 2 1)
grep -qx 'restart-step code 4 value 2' <<<"$out" || fail "patched restart step"
grep -qx 'layer 3 step 2 dt 0 db 0 KaOrg 0 KaMax 0 Ka 0.349999994 KpOrg 0 Kp 0 Live 0 Penalty 0' \
  <<<"$out" || fail "patched layer"
grep -qx 'support 1 step 4 Depth 0 Creep 0.00999999978 dP 0 Live 0 Penalty 0' <<<"$out" \
  || fail "patched support"
# Layer 3 step 2, field Ka (the fifth): byte 18 + (2 x 60 + 1) x 36 + 16.
[ "$(od -An -tf4 -j $((18 + 121 * 36 + 16)) -N4 "$f" | tr -d ' ')" = 0.35 ] || fail "offset"

cp "$f" "$dir/before"
if "$kdcheck" sav-patch "$f" --layer 1 1 Kx 1 2>/dev/null; then fail "unknown field accepted"; fi
if "$kdcheck" sav-patch "$f" --support 31 1 dP 1 2>/dev/null; then fail "support 31 accepted"; fi
cmp -s "$f" "$dir/before" || fail "a refused patch changed the file"
head -c 1000 "$dir/before" > "$f"
if "$kdcheck" sav-dump "$f" 3 2 1 2>/dev/null; then fail "a truncated file dumped"; fi

# back-inputs with the groups and, with --tables, the parameter tables.
model=$dir/wall.dat
cp "$(dirname "$0")/../../data/runner/back/wall.dat" "$model"
printf 'RES\r\nSTE 2 2005 3 10\r\nCAL\r\nSTE 5 2005 3 20\r\nCAL\r\nSAV\r\nEND\r\n' > "$dir/wall.back"
printf '# 2005 3 10\r\n0 1\r\n# 2005 3 20\r\n0 2\r\n\r\n' > "$dir/wall.mea"
out=$("$kdcheck" back-inputs "$model" --tables)
grep -qx 'group 1 Start \[1\] End \[2\] ExTop \[2.5\] ExBot \[3.3\]' <<<"$out" || fail "group 1"
grep -qx 'group 2 Start \[3\] End \[5\] ExTop \[3.3\] ExBot \[8\]' <<<"$out" || fail "group 2"
# 3 profile layers and the fill row, 7 steps and the current column.
[ "$(grep -c '^layer ' <<<"$out")" = 32 ] || fail "layer records"
grep -qx 'layer 4 step 8 dt 100 db -100 KaOrg 0.300000012 KaMax 0.5 Ka 0.300000012 KpOrg 3 Kp 3 Live 0 Penalty 1' \
  <<<"$out" || fail "fill row"
grep -qx 'layer 2 step 1 dt 3 db 8 KaOrg 0.300000012 KaMax 0.5 Ka 0.300000012 KpOrg 3 Kp 3 Live 0 Penalty 1' \
  <<<"$out" || fail "layer 2"
# Strut 1 is built at step 2; 2 struts, 1 anchor and 1 slab.
grep -qx 'support 1 step 2 Depth 2 Creep 0 dP 0 Live 2 Penalty 10' <<<"$out" || fail "install mark"
grep -qx 'support 4 step 8 Depth 9 Creep 0 dP 0 Live 0 Penalty 10' <<<"$out" || fail "slab"
trace=$(iconv -f cp949 -t utf-8 "$dir/wall.dbg" | tr -d '\r')
grep -qx 'Back Ananlysis Group' <<<"$trace" || fail "group trace"
grep -qx 'Step = Current Back Analysis Value in Step =  1 ' <<<"$trace" || fail "table trace"

# back-vars: the design variables of each group without a search. Wall
# section 1: E 2.1E+07, I 2.04E-4; ks 2000: beta = (2000 / 4284)^0.25.
small=$dir/small.dat
cp "$(dirname "$0")/../../data/kdr/small.dat" "$small"
printf 'RES\r\nSTE 1 2005 3 10\r\nCAL\r\nSTE 2 2005 3 20\r\nCAL\r\nEND\r\n' > "$dir/small.back"
printf '# 2005 3 10\r\n0 1\r\n# 2005 3 20\r\n0 2\r\nS 1 30\r\n\r\n' > "$dir/small.mea"
out=$("$kdcheck" back-vars "$small") || fail "back-vars"
grep -qx 'group 2 start 2 end 2 ExTop 4 ExBot 4' <<<"$out" || fail "back-vars group"
grep -q '^node 12 ks 2000 E 21000000 I 0.000203999996 beta 0.8265994' <<<"$out" || fail "beta"
[ "$(grep -c '^variable 1 code 1011 ' <<<"$out")" = 2 ] || fail "Ka variable of layer 1"
# The strut is built in group 2: not a creep variable there.
grep -qx 'support 1 Live 2 Penalty 10' <<<"$out" || fail "install mark wins"
iconv -f cp949 -t utf-8 "$dir/small.dbg" | tr -d '\r' | grep -qx 'Prof   Type         XL           X          XU' \
  || fail "design-variable block"

# mea-from-kd2 on a hand-built graphic result file: 1 profile layer, nodes
# at 0, .5 and 1 (the last is the wall bottom), one strut; step 2 has an
# initial strut-load pass (-2) before it and a message after it.
kd2=$dir/g.kd2
{
  printf 'TITLE \r\n 1 \r\n   1   3   1   0   0   0\r\n 1             0 \r\n'
  printf ' 1             0             1 \r\n 2             .5            0 \r\n 3             1             1 \r\n'
  printf ' 1             .5 \r\n'
  for s in 1 -2 2; do
    printf 'STEP   %s \r\nSTEP NAME \r\n 1             12            12            0            -1 \r\n' "$s"
    case $s in
      1) printf ' 1            -.01          0 \r\n 2            -5E-03         0 \r\n 3             0             0 \r\n' ;;
      -2) printf ' 1            -.9           0 \r\n 2            -.9            0 \r\n 3            -.9            0 \r\n' ;;
      2) printf ' 1            -.02345678     0 \r\n 2             1.5E-04       0 \r\n 3            -.7            0 \r\n' ;;
    esac
    printf '   1   0 0 0 0 \r\n   2   0 0 0 0 \r\n   1   0\r\n   5   0\r\n'
    [ "$s" = 2 ] && printf '\r\nSTEP 9 IS A MESSAGE\r\n' || printf '\r\n'
  done
  printf 'STEP   -1000 \r\n'
} > "$kd2"
"$kdcheck" mea-from-kd2 "$kd2" "$dir/g.mea" 2 2020 1 1 1 2020 2 1 || fail "mea-from-kd2"
expected='# 2020 1 1\r\n0 23.456780\r\n0.5 -0.150000\r\n# 2020 2 1\r\n0 10.000000\r\n0.5 5.000000\r\n\r\n'
[ "$(od -An -c "$dir/g.mea")" = "$(printf "$expected" | od -An -c)" ] || fail "mea-from-kd2 lines"
if "$kdcheck" mea-from-kd2 "$kd2" "$dir/h.mea" 2 2020 2 1 1 2020 1 1 2>/dev/null; then fail "dates descending"; fi
if "$kdcheck" mea-from-kd2 "$kd2" "$dir/h.mea" 3 2020 1 1 2>/dev/null; then fail "a step without a block"; fi
# 82 nodes: 81 lie above the bottom, one more than a set holds.
{
  printf 'T\r\n 81 \r\n   1  82   0   0   0   0\r\n 1             0 \r\n'
  for i in $(seq 1 82); do printf ' %d             %d             0 \r\n' "$i" "$((i - 1))"; done
  printf 'STEP   1 \r\nN\r\n 1 0 0 0 -1\r\n'
  for i in $(seq 1 82); do printf ' %d -.001 0\r\n' "$i"; done
  for i in $(seq 1 81); do printf '%4d   0 0 0 0\r\n' "$i"; done
  printf '   5   0\r\n\r\nSTEP   -1000 \r\n'
} > "$dir/big.kd2"
msg=$("$kdcheck" mea-from-kd2 "$dir/big.kd2" "$dir/big.mea" 1 2020 1 1 2>&1) && fail "81 points accepted"
grep -q 'at most 80 points' <<<"$msg" || fail "81 points message"
[ ! -e "$dir/big.mea" ] || fail "a refused set wrote a file"
echo "1 passed, 0 failed"
