#!/usr/bin/env bash
# Runs the test command (scripts/test.sh) several times in a row, each time on a fresh clone of
# this repository's last commit, beside two busy loops per core: the suite is to be as green on a
# loaded machine as on a quiet one, and one green run at load says little about a test that
# waits badly.
#
#   bash scripts/test-at-load.sh [runs]      (10 runs when none is given, at most 999999)
#
# Prints a line per run (its result, its time and the load average at its start and end) and
# stops at the first red run, naming its log; the logs stay in the work folder it names. Only
# committed work is cloned, the commit named at the start in every run. Each run has a session of
# its own, without a terminal, so that stopping the script (Ctrl+C, TERM, HUP) ends the run with
# everything it started (its X servers, CTest, the tests' own process groups); the packages the
# test command installs must so be there already, or be installable without a password. The busy
# loops end with the script, however it ends. Exit status: 0 all green, 1 a red run, 2 bad use or
# no clone, 128 + the signal's number when stopped.
set -u
usage() { echo "usage: bash scripts/test-at-load.sh [runs]   (runs: 1 to 999999, 10 by default)" >&2; exit 2; }
[ $# -le 1 ] || usage
runs=${1:-10}
case "$runs" in '' | *[!0-9]* | 0* | ???????*) usage ;; esac
top=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel) || exit 2
commit=$(git -C "$top" rev-parse --verify -q HEAD) || { echo "test-at-load: no commit to test in $top" >&2; exit 2; }
[ -z "$(git -C "$top" status --porcelain)" ] || echo "test-at-load: uncommitted changes in $top are not tested" >&2
work=$(mktemp -d "${TMPDIR:-/tmp}/test-at-load.XXXXXX") || exit 2

loops=()
run=
# Ends the busy loops, and a run still going with its whole session: TERM first, KILL to what is
# left after ten seconds.
end_all() {
  [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null
  [ -n "$run" ] || return 0
  pkill -TERM -s "$run"
  wait "$run" 2>/dev/null
  for _ in $(seq 50); do
    pgrep -s "$run" >/dev/null || return 0
    sleep 0.2
  done
  pkill -KILL -s "$run"
}
trap end_all EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
for _ in $(seq $((2 * $(nproc)))); do
  (while :; do :; done) &
  loops+=($!)
done

load() { cut -d' ' -f1 /proc/loadavg; }
echo "commit ${commit:0:7}, $runs runs beside ${#loops[@]} busy loops; logs in $work"
for ((i = 1; i <= runs; i++)); do
  rm -rf "$work/suite"
  { git clone -q "$top" "$work/suite" && git -C "$work/suite" checkout -q --detach "$commit"; } || exit 2
  start=$(date +%s) from=$(load)
  # The subshell is no process group's leader, so setsid makes its session without a fork: the
  # run's pid names its session. A signal to the script breaks the wait at once.
  (cd "$work/suite" && exec setsid bash scripts/test.sh) < /dev/null > "$work/run-$i.log" 2>&1 &
  run=$!
  wait "$run"
  status=$?
  run=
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
