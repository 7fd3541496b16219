#!/usr/bin/env bash
# Builds the XML library's fuzz target with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in a separate build folder and runs it for a bounded time. Any finding (crash, sanitizer
# report, leak, timeout, out-of-memory) fails the run.
#   FUZZ_SECONDS   total running time (default 60)
#   FUZZ_BUILD_DIR build folder (default <source>/build-fuzz)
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
cmake --build "$build_dir" --target fuzz_xml

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/findings"
cp "$here"/corpus/* "$work/corpus/"

status=0
(cd "$work/findings" && "$build_dir/bin/fuzz_xml" -max_total_time="$seconds" -max_len=16384 \
  -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 "$work/corpus") || status=$?
if [ "$status" -ne 0 ]; then
  mkdir -p "$build_dir/fuzz-findings"
  cp "$work"/findings/* "$build_dir/fuzz-findings/" 2>/dev/null || true
  echo "fuzz_xml found a problem; inputs kept in $build_dir/fuzz-findings" >&2
  exit 1
fi
echo "fuzz_xml: no findings in ${seconds}s"
