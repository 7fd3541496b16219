#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own, so tests that run in parallel never share a
# clipboard, a focus or a keyboard (nor, through own-home.sh, a home folder). Used to launch
# every in-process GUI test.
set -u
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
xvfb=$!
# Xvfb writes its display number once it accepts clients: wait for that, or for Xvfb to end,
# however long a busy machine takes (bounded by the test's own timeout).
until [ -s "$fdfile" ] || ! kill -0 "$xvfb" 2>/dev/null; do
  sleep 0.05
done
display=$(head -n1 "$fdfile")
rm -f "$fdfile"
if [ -z "$display" ]; then
  kill "$xvfb" 2>/dev/null
  echo "own-display: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$display" "$(dirname "$0")/own-home.sh" "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
