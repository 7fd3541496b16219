#!/usr/bin/env bash
# Runs a test process with a home folder of its own, so tests that run in parallel never share
# a desktop (the debug log lives there), a preferences folder or anything else under HOME.
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/test-home.XXXXXX")
HOME="$home" "$@"
status=$?
rm -rf "$home"
exit $status
