#!/usr/bin/env bash
# Without GoogleTest the project still configures: it says in one line that
# the tests are skipped, and the game's target is there without the tests'.
#
# Usage: without_gtest_test.sh SOURCE_DIR CXX_COMPILER
set -uo pipefail
source=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cmake -S "$source" -B "$work/build" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DKF_GTEST_SOURCE="$work/none" >"$work/log" 2>&1; then
    cat "$work/log"; echo "FAIL: the project does not configure without GoogleTest"; exit 1
fi
if [[ $(grep -c '^-- Tests skipped: GoogleTest not found' "$work/log") != 1 ]]; then
    cat "$work/log"; echo "FAIL: no one-line word that the tests are skipped"; exit 1
fi
targets=$(cmake --build "$work/build" --target help)
if ! grep -q '\.\.\. kingfisher$' <<<"$targets" || grep -q 'kf_tests' <<<"$targets"; then
    echo "$targets"; echo "FAIL: the game's target is missing, or the tests' is there"; exit 1
fi
echo "without GoogleTest: ok"
