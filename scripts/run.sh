#!/usr/bin/env bash
# Installs what is missing, builds one program with what it needs (the console and the
# builder tools bring the runtime's stage with them) and starts it from its stage:
#   bash scripts/run.sh [Ferrowind|Sarnfold|Galdeck|Hello|TernvaleRT] [arguments for the program]
# Ferrowind is the default. JOBS=<n> limits the build to n parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
program=Ferrowind
case "${1:-}" in
  Ferrowind | Sarnfold | Galdeck | Hello | TernvaleRT) program=$1; shift ;;
  "") ;;
  -*) ;;
  *) echo "usage: bash scripts/run.sh [Ferrowind|Sarnfold|Galdeck|Hello|TernvaleRT] [arguments]" >&2; exit 2 ;;
esac
target=$(echo "$program" | tr '[:upper:]' '[:lower:]')
bash scripts/install-deps.sh
bash scripts/build.sh "$target"
path=build/stage/$program/$program
if [ -n "${DISPLAY:-}" ] || [ "$program" = TernvaleRT ]; then
  exec "$path" "$@"
else
  exec xvfb-run -a "$path" "$@"
fi
