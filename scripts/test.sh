#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, in-process GUI and
# end-to-end tests under Xvfb in a D-Bus session, then the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the bounded fuzz run of the XML parser's
# target and the password envelope's target side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ "$(id -u)" -eq 0 ] && [ ! -d /var/ticket ]; then
  mkdir -p /var/ticket && chmod 1777 /var/ticket
fi
SUITE_WERROR=ON bash scripts/build.sh
jobs=$(nproc)
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300

# The unit tests again, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (no display needed; any report fails the run), in the same build as the XML fuzz targets,
# which then run for a bounded time.
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DSUITE_SANITIZE=ON -DSUITE_UNIT_ONLY=ON -DSUITE_FUZZ=ON -DSUITE_WERROR=ON >/dev/null
ninja -C build-asan $(ninja -C build-asan -t targets all | grep -oE '^(test|fuzz)_[a-z_]+:' | tr -d ':' | sort -u)
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 300
# The XML library's tests once more with leak checking on: a tree's nodes are ended through the
# records they came from, and a fault there shows only as a leak. (The toolkit's own allocations
# keep leak checking off for the areas that open windows.)
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  SUITE_TEST_SECONDS=120 timeout 600 build-asan/bin/test_xml --gtest_brief=1

FUZZ_BUILD_DIR=build-asan FUZZ_SECONDS=${FUZZ_SECONDS:-30} bash tests/fuzz/run_fuzz.sh
