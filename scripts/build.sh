#!/usr/bin/env bash
# Configures and builds the suite into build/ (programs staged in build/stage/). With ninja
# targets as arguments it builds only those (and what they need); without, everything.
# SUITE_WERROR=ON (as the test command sets it) turns any compiler warning into an error.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_WERROR="${SUITE_WERROR:-OFF}" >/dev/null
ninja -C build "$@"
