#!/usr/bin/env bash
# Configures and builds the suite into build/ (programs staged in build/stage/).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build
