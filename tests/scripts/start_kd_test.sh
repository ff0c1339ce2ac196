#!/bin/bash
# scripts/start-kd on the programs already built: the program folder it
# makes holds the five programs and the first-run files, kd starts there
# through its link on a copy of the bundled example, and the main program's
# menus run the analysis, the viewer, the print program and the design
# report from that folder, as a user clicks them.
# Usage: start_kd_test.sh SOURCE_DIR BUILD_DIR
set -eu
root=$1
build=$2
kdcheck=$build/bin/kdcheck
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset KADON_HOME KADON_ANSWERS KADON_SNAPSHOT_DIR KADON_PRINT_TO_FILE
export KADON_UNATTENDED=1 QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
utf8() { iconv -f CP949 -t UTF-8 "$1" | tr -d '\r'; }

# The folder, made from the build and started in: kd comes up and its
# unattended user leaves at once. The name holds a blank and Hangul.
home="$dir/내 프로그램 폴더"
KADON_MSGLOG="$dir/kd.log" "$root/scripts/start-kd" "$build" "$home" > "$dir/start.out" 2>&1 ||
  fail "start-kd: $(cat "$dir/start.out")"
for program in kd kdr kdv kdp libminlo.so; do
  [ "$(readlink "$home/$program")" = "$build/bin/$program" ] || fail "link $program"
done
model="$home/data/strutted-wall.dat"
cmp -s "$model" "$root/examples/strutted-wall.dat" || fail "the example's copy"
for extension in dsn bmp; do
  cmp -s "${model%.*}.$extension" "$root/examples/strutted-wall.$extension" || fail "the example's .$extension"
done
cmp -s "$home/data/ss1.DAT" "$root/examples/ss1.DAT" || fail "data/ss1.DAT"
[ "$(grep -c $'\r$' "$home/kadon.mtl")" = 353 ] || fail "the default member library"
# kd, started through its link without KADON_HOME, found its kadon.cfg in
# the link's folder: it rewrote the run mode of the first run (0) as 1 and
# kept the model on line 9, and it had no box to show (a missing member
# library or configuration would give one).
utf8 "$home/kadon.cfg" > "$dir/cfg"
[ "$(sed -n 6p "$dir/cfg")" = 1 ] || fail "kd's start did not rewrite kadon.cfg: $(cat "$dir/cfg")"
[ "$(sed -n 9p "$dir/cfg")" = "$model" ] || fail "line 9: $(sed -n 9p "$dir/cfg")"
[ "$(sed -n 10p "$dir/cfg")" = "$home/data/ss1.DAT" ] || fail "line 10: $(sed -n 10p "$dir/cfg")"
[ ! -s "$dir/kd.log" ] || fail "kd's boxes: $(cat "$dir/kd.log")"
grep -qF "start-kd: starting kd on $model" "$dir/start.out" || fail "the start is not said: $(cat "$dir/start.out")"

# A second start keeps what the first left: the edited member library and
# the copy of the example with its changes.
printf 'edited\r\n' >> "$home/kadon.mtl"
cp "$home/kadon.mtl" "$dir/kadon.mtl"
printf '\r\n' >> "$model"
cp "$model" "$dir/model.dat"
KADON_MSGLOG="$dir/kd.log" "$root/scripts/start-kd" "$build" "$home" > "$dir/start.out" 2>&1 ||
  fail "second start-kd: $(cat "$dir/start.out")"
cmp -s "$home/kadon.mtl" "$dir/kadon.mtl" || fail "the member library was replaced"
cmp -s "$model" "$dir/model.dat" || fail "the example's copy was replaced"
grep -qF "remove it to start again" "$dir/start.out" || fail "the kept copy is not said"
cp "$root/examples/strutted-wall.dat" "$model"

# "정해석 실행" in kd on that folder: kdr runs detached in the model's
# folder and starts kdv, which steps through the results and ends. The
# pipe's reader waits for every program that holds its end: kd's, then
# the detached kdr's and kdv's.
mkdir -p "$dir/snaps"
printf 'call mdiKadon mnuCalKadon_Click\n' > "$dir/analyse.script"
KADON_MSGLOG="$dir/run.log" KADON_SNAPSHOT_DIR="$dir/snaps" \
  "$kdcheck" gui --home "$home" "$dir/analyse.script" 2> "$dir/gui.err" | cat > "$dir/gui.out"
[ "${PIPESTATUS[0]}" = 0 ] || fail "the analysis script: $(cat "$dir/gui.err")"
base=${model%.*}
for extension in out kd1 kd2 kd3 tot; do
  [ -s "$base.$extension" ] || fail "no $base.$extension"
done
# The example's results, as kdr gives them on the example in a folder of
# its own, started directly: the same files, byte for byte, and the
# example's one warning (the short embedment).
mkdir -p "$dir/ref-home" "$dir/ref"
ln -s "$build/bin/kdr" "$build/bin/libminlo.so" "$dir/ref-home/"
printf '#!/bin/sh\n' > "$dir/ref-home/kdv"
chmod +x "$dir/ref-home/kdv"
"$kdcheck" cfg-default "$dir/ref-home" > /dev/null
cp "$root/examples/strutted-wall.dat" "$dir/ref/strutted-wall.dat"
"$kdcheck" cfg-save "$dir/ref-home" --runmode 1 --recent "$dir/ref/strutted-wall.dat" > /dev/null
(cd "$dir/ref" && KADON_MSGLOG="$dir/ref.log" "$dir/ref-home/kdr" 2> /dev/null) || fail "the reference run"
for extension in kd1 kd2 kd3; do
  cmp -s "$base.$extension" "$dir/ref/strutted-wall.$extension" || fail "the .$extension differs from kdr's own run"
done
# The total summary's page headers carry the date and time of the run.
undated() { LC_ALL=C sed -E 's/(Date|Time) : .*$//' "$1"; }
cmp -s <(undated "$base.tot") <(undated "$dir/ref/strutted-wall.tot") || fail "the .tot differs from kdr's own run"
grep -qxF "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE" "$dir/run.log" || fail "run summary: $(cat "$dir/run.log")"
utf8 "$base.out" > "$dir/listing"
grep -qF " Factor Of Safety  (Mp/Ma) =     0.81" "$dir/listing" || fail "the insertion check of the listing"
cmp -s "$model" "$root/examples/strutted-wall.dat" || fail "kdr changed the example's copy"
# kdr's step screens and the viewer's, one per analysed block: steps 1, 2,
# 3 and the initial strut-load pass of step 2.
[ "$(find "$dir/snaps" -name 'kdr-*.png' | wc -l)" = 4 ] || fail "kdr's step screens: $(ls "$dir/snaps")"
[ "$(find "$dir/snaps" -name 'kdv-*.png' | wc -l)" = 4 ] || fail "kdv's step screens: $(ls "$dir/snaps")"

# "그래픽파일 보기" and "그래픽파일 인쇄" start the viewer and the print
# program of the folder; "Design 실행" finds no kdd there and says so, and
# "Ms Word 형식" writes the design report.
rm -f "$dir"/snaps/*
mkdir -p "$dir/printed"
printf '%s\n' 'call mdiKadon mnuGraphicShow_Click' 'call mdiKadon mnuGraphicPrint_Click' \
  'call mdiKadon mnuCalDesign_Click' 'call mdiKadon mnuDesignOutputWord_Click' > "$dir/show.script"
KADON_MSGLOG="$dir/show.log" KADON_SNAPSHOT_DIR="$dir/snaps" KADON_PRINT_TO_FILE="$dir/printed/step-%d.pdf" \
  "$kdcheck" gui --home "$home" "$dir/show.script" 2> "$dir/gui.err" | cat > "$dir/gui.out"
[ "${PIPESTATUS[0]}" = 0 ] || fail "the viewing script: $(cat "$dir/gui.err")"
[ "$(find "$dir/snaps" -name 'kdv-*.png' | wc -l)" = 4 ] || fail "the viewer from kd's menu: $(ls "$dir/snaps")"
[ "$(find "$dir/printed" -name 'step-*.pdf' | wc -l)" = 3 ] || fail "the printed steps: $(ls "$dir/printed")"
grep -qF "Shell Program 실행에러\\r\\n$home/kdd Err = " "$dir/show.log" || fail "the missing kdd: $(cat "$dir/show.log")"
[ -s "$base-design.odt" ] || fail "no design report: $(cat "$dir/show.log")"
echo ok
