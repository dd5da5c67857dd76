#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, one after the other,
# on its seeds and on the corpus it has grown in earlier runs (kept in the
# build folder; the seeds in the repository stay as they are). A failure
# prints its log and where its input was kept, and fails the run.
#
# Usage: tests/fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
set -uo pipefail
cd "$(dirname "$0")/../.."
build=$1
seconds=$2
status=0
for seeds in tests/fuzz/seeds/*/; do
    name=$(basename "$seeds")
    corpus=$build/fuzz-corpus/$name
    failures=$build/fuzz-failures
    log=$build/fuzz-$name.log
    mkdir -p "$corpus" "$failures"
    if "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$failures/$name-" "$corpus" "$seeds" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "$name: $seconds s, $runs inputs, no failure"
    else
        status=1
        tail -n 40 "$log"
        echo "$name: FAILED (log $log, input kept in $failures/)"
    fi
done
exit "$status"
