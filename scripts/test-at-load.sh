#!/usr/bin/env bash
# Runs the test command (scripts/test.sh) several times in a row, each time on a fresh clone of
# this repository's last commit, beside two busy loops per core: the suite is to be as green on a
# loaded machine as on a quiet one, and one green run at load says little about a test that
# waits badly.
#
#   bash scripts/test-at-load.sh [runs]      (10 runs when none is given)
#
# Prints a line per run (its result, its time and the load average at its start and end) and
# stops at the first red run, naming its log; the logs stay in the work folder it names. Only
# committed work is cloned. The busy loops end with the script, however it ends.
set -u
runs=${1:-10}
case "$runs" in '' | *[!0-9]* | 0) echo "usage: bash scripts/test-at-load.sh [runs]" >&2; exit 2 ;; esac
top=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel) || exit 2
work=$(mktemp -d "${TMPDIR:-/tmp}/test-at-load.XXXXXX") || exit 2

loops=()
end_loops() { [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null; }
trap end_loops EXIT
trap 'exit 130' INT TERM
for _ in $(seq $((2 * $(nproc)))); do
  (while :; do :; done) &
  loops+=($!)
done

load() { cut -d' ' -f1 /proc/loadavg; }
echo "commit $(git -C "$top" rev-parse --short HEAD), $runs runs beside ${#loops[@]} busy loops; logs in $work"
for i in $(seq "$runs"); do
  rm -rf "$work/suite"
  git clone -q "$top" "$work/suite" || exit 2
  start=$(date +%s) from=$(load)
  (cd "$work/suite" && bash scripts/test.sh) > "$work/run-$i.log" 2>&1
  status=$?
  took=$(($(date +%s) - start))
  verdict=green
  [ $status -eq 0 ] || verdict="red (exit $status)"
  printf 'run %d: %s in %dm%02ds, load %s to %s\n' "$i" "$verdict" $((took / 60)) $((took % 60)) "$from" "$(load)"
  if [ $status -ne 0 ]; then
    echo "its output: $work/run-$i.log" >&2
    exit 1
  fi
done
rm -rf "$work/suite"
echo "all $runs runs green"
