#!/usr/bin/env bash
# Builds the XML library's fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in a separate build folder and runs them side by side for a bounded time, each on its own
# corpus. Any finding (crash, sanitizer report, leak, timeout, out-of-memory) fails the run.
#   fuzz_xml       the parser and the other text readers: short inputs, a timeout long enough
#                  that only a hang reaches it; it only reads, so that it tries many inputs a
#                  second (what is read is written back by fuzz_roundtrip)
#   fuzz_envelope  the password envelope: an input that reaches key derivation runs as many
#                  rounds as its header asks (up to two million, twice), which under the
#                  sanitizers takes minutes, so its timeout is that much longer
#   fuzz_roundtrip every writer in every line-end mode against the reader, on trees that the
#                  input builds through the node operations, on generated documents and on the
#                  input itself read as a document; it shares fuzz_xml's time, taking the second
#                  half of it, so the step takes no longer than before
# Settings (environment):
#   FUZZ_SECONDS           running time of the step: fuzz_envelope runs all of it, fuzz_xml
#                          and then fuzz_roundtrip half each (default 60)
#   FUZZ_XML_TIMEOUT       seconds one parser input may take (default 60)
#   FUZZ_ENVELOPE_TIMEOUT  seconds one envelope input may take (default 900)
#   FUZZ_BUILD_DIR         build folder (default <source>/build-fuzz)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=$(realpath -m "${FUZZ_BUILD_DIR:-$source_dir/build-fuzz}")
seconds=${FUZZ_SECONDS:-60}

# A build folder that is already configured for fuzzing (the test command's sanitizer build)
# is used as it is.
if ! grep -q "SUITE_FUZZ:BOOL=ON" "$build_dir/CMakeCache.txt" 2>/dev/null; then
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSUITE_FUZZ=ON -DSUITE_UNIT_ONLY=ON -DSUITE_SANITIZE=ON >/dev/null
fi
cmake --build "$build_dir" --target fuzz_xml fuzz_envelope fuzz_roundtrip

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one target for a number of seconds on a copy of its corpus; its output goes to
# $work/<target>.log.
fuzz() {
  local target=$1 corpus=$2 timeout=$3 time=$4
  mkdir -p "$work/$target/corpus" "$work/$target/findings"
  cp "$here/corpus/$corpus"/* "$work/$target/corpus/"
  (cd "$work/$target/findings" && "$build_dir/bin/$target" -max_total_time="$time" \
    -max_len=16384 -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 \
    "$work/$target/corpus") >"$work/$target.log" 2>&1
}

# Tells how one target ended, from its status and its final statistics.
report() {
  local target=$1 status=$2 time=$3 runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$target.log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "$target: no findings in ${time}s (${runs:-?} inputs, ${rate:-?} a second)"
    return 0
  fi
  tail -n 60 "$work/$target.log" >&2
  mkdir -p "$build_dir/fuzz-findings/$target"
  cp "$work/$target"/findings/* "$build_dir/fuzz-findings/$target/" 2>/dev/null || true
  echo "$target found a problem; inputs kept in $build_dir/fuzz-findings/$target" >&2
  return 1
}

# The parser's half and the writers' half run one after the other beside the envelope.
half=$(( (seconds + 1) / 2 ))
rest=$(( seconds - half > 0 ? seconds - half : 1 ))
(
  status=0
  fuzz fuzz_xml xml "${FUZZ_XML_TIMEOUT:-60}" "$half" || status=$?
  echo "$status" >"$work/fuzz_xml.status"
  status=0
  fuzz fuzz_roundtrip roundtrip "${FUZZ_XML_TIMEOUT:-60}" "$rest" || status=$?
  echo "$status" >"$work/fuzz_roundtrip.status"
) &
xml_pid=$!
fuzz fuzz_envelope envelope "${FUZZ_ENVELOPE_TIMEOUT:-900}" "$seconds" &
envelope_pid=$!
envelope_status=0
wait "$xml_pid" || true
wait "$envelope_pid" || envelope_status=$?

failed=0
report fuzz_xml "$(cat "$work/fuzz_xml.status" 2>/dev/null || echo 1)" "$half" || failed=1
report fuzz_roundtrip "$(cat "$work/fuzz_roundtrip.status" 2>/dev/null || echo 1)" "$rest" || failed=1
report fuzz_envelope "$envelope_status" "$seconds" || failed=1
exit "$failed"
