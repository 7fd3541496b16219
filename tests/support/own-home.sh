#!/usr/bin/env bash
# Runs a test process with a home folder of its own, so tests that run in parallel never share
# a desktop (the debug log lives there), a preferences folder or anything else under HOME.
# The test and everything it starts form one process group, which is ended as a whole once the
# test has run SUITE_TEST_SECONDS (285 by default, under the 300 s that CTest allows a test): a
# test that hangs fails within its limit, and leaves nothing running after it. (CTest's own limit
# ends only the process it started; what that started would run on.)
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/test-home.XXXXXX")
limit=${SUITE_TEST_SECONDS:-285}
HOME="$home" timeout --kill-after=5 "$limit" "$@"
status=$?
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
  echo "own-home: the test ran past its limit of $limit s and was ended, with everything it started" >&2
fi
rm -rf "$home"
exit $status
