#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite's main program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
program=Ferrowind
[ -x "build/stage/$program/$program" ] || program=Hello
if [ -n "${DISPLAY:-}" ]; then
  exec "build/stage/$program/$program"
else
  exec xvfb-run -a "build/stage/$program/$program"
fi
