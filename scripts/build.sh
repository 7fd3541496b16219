#!/usr/bin/env bash
# Configures and builds the suite into build/ (programs staged in build/stage/). With ninja
# targets as arguments it builds only those (and what they need); without, everything.
# Other arguments go to ninja too, so "-j3" limits the build to three parallel jobs; JOBS=3
# in the environment does the same.
# SUITE_WERROR=ON (as the test command sets it) turns any compiler warning into an error.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_WERROR="${SUITE_WERROR:-OFF}" >/dev/null
jobs=()
if [ -n "${JOBS:-}" ]; then jobs=(-j "$JOBS"); fi
ninja -C build "${jobs[@]}" "$@"
