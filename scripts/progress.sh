# Shell functions shared by scripts/run-example and scripts/test; sourced,
# not run.

# build_with_progress LOG ARGS...: `cmake --build ARGS...` with its whole
# output appended to LOG, showing the build tool's count of finished steps
# on one line: rewritten in place on a terminal, otherwise a percentage
# added at every tenth. Returns the build's status.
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
  local line done total percent shown=0 any=""
  local tty=""
  [ -t 1 ] && tty=yes
  while IFS= read -r line; do
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    done=${BASH_REMATCH[1]}
    total=${BASH_REMATCH[2]}
    # "[0/2] Re-checking globbed directories..." comes before any work.
    [ "$done" -gt 0 ] && [ "$total" -gt 0 ] || continue
    percent=$((100 * done / total))
    if [ -n "$tty" ]; then
      printf '\r  building: %d of %d steps (%d%%)' "$done" "$total" "$percent"
    else
      [ -z "$any" ] && printf '  building:'
      while [ $((shown + 10)) -le "$percent" ]; do
        shown=$((shown + 10))
        printf ' %d%%' "$shown"
      done
    fi
    any=yes
  done
  if [ -n "$any" ]; then
    printf '\n'
  else
    printf '  building: nothing to do, the build is up to date\n'
  fi
}
