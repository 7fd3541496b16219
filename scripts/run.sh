#!/usr/bin/env bash
# Installs what is missing, builds the request console with the runtime staged beside it
# (only what these two need: the target ferrowind brings the runtime's stage with it), and
# starts the console.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh ferrowind
program=build/stage/Ferrowind/Ferrowind
if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
else
  exec xvfb-run -a "$program"
fi
