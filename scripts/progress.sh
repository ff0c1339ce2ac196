# Shell functions shared by scripts/run-example and scripts/test; sourced,
# not run.

# build_with_progress LOG ARGS...: `cmake --build ARGS...` with its whole
# output appended to LOG, showing the build tool's count of finished steps
# on one line: rewritten in place on a terminal, otherwise a percentage
# added at every tenth. A step can take minutes on a loaded machine: when
# no step has finished for KADON_PROGRESS_SECONDS (30 unless set), the line
# says so with the count and the time waited, and again after as long.
# The number of parallel build jobs is cmake's: CMAKE_BUILD_PARALLEL_LEVEL
# when set, else the build tool's own (every core for Ninja). Returns the
# build's status.
build_with_progress() {
  local log=$1
  shift
  local status_file status
  status_file=$(mktemp)
  # The build's status passes through a file: the pipeline's own status is
  # that of the display.
  { cmake --build "$@" 2>&1; echo $? > "$status_file"; } | tee -a "$log" | _show_build_progress
  status=$(cat "$status_file")
  rm -f "$status_file"
  return "${status:-1}"
}

_show_build_progress() {
  local line pending="" read_status done=0 total=0 percent shown=0 any="" waited=0 last=""
  local beat=${KADON_PROGRESS_SECONDS:-30}
  [[ $beat =~ ^[1-9][0-9]*$ ]] || beat=30
  local tty=""
  [ -t 1 ] && tty=yes
  while :; do
    read_status=0
    IFS= read -r -t "$beat" line || read_status=$?
    if [ "$read_status" -gt 128 ]; then
      # Nothing for a while: a partial line waits for the rest of it.
      pending=$pending$line
      waited=$((waited + beat))
      if [ -n "$tty" ]; then
        printf '\r  building: %d of %d steps (%d%%), %d s since the last one' \
          "$done" "$total" "$((total > 0 ? 100 * done / total : 0))" "$waited"
      else
        [ -z "$any" ] && printf '  building:'
        printf ' (%d of %d steps, %d s since the last one)' "$done" "$total" "$waited"
      fi
      any=yes
      continue
    fi
    line=$pending$line
    pending=""
    # End of the output: a last line without its line end still counts.
    [ "$read_status" -ne 0 ] && last=yes
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] && [ "${BASH_REMATCH[2]}" -gt 0 ]; then
      # ("[0/2] Re-checking globbed directories..." comes before any work.)
      done=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      waited=0
      percent=$((100 * done / total))
      if [ -n "$tty" ]; then
        # The blanks wipe the end of a longer line said while waiting.
        printf '\r  building: %d of %d steps (%d%%)%-32s' "$done" "$total" "$percent" ""
      else
        [ -z "$any" ] && printf '  building:'
        while [ $((shown + 10)) -le "$percent" ]; do
          shown=$((shown + 10))
          printf ' %d%%' "$shown"
        done
      fi
      any=yes
    fi
    [ -n "$last" ] && break
  done
  if [ -n "$any" ]; then
    printf '\n'
  else
    printf '  building: nothing to do, the build is up to date\n'
  fi
}
