#!/usr/bin/env bash
# Runs every test suite of a build: the native one (unit, scenario and
# end-to-end tests), then, when asked, the Windows one under wine; ends with
# one summary line over both.
#
# Usage: tests/run_all.sh BUILD_DIR yes|no
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1
wine_tests=${2:-yes}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# ctest's closing line: "100% tests passed, 0 tests failed out of 212".
tally() {
    sed -n 's/.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -n 1
}

passed=0 failed=0 parts=()
add_part() {  # name status
    local counts
    counts=$(tally)
    if [[ -z $counts ]]; then
        [[ $2 == 0 ]] || { failed=$((failed + 1)); parts+=("$1: did not run"); }
        return
    fi
    read -r bad total <<<"$counts"
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    parts+=("$1: $((total - bad))/$total")
}

status=0
(cd "$build" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$log"
native=${PIPESTATUS[0]}
add_part native "$native"
((native == 0)) || status=1

if [[ $wine_tests == yes ]]; then
    : >"$log"
    JOBS=$jobs tests/backends/win32/run_under_wine.sh build-win 2>&1 | tee "$log"
    windows=${PIPESTATUS[0]}
    if grep -q '^Windows tests skipped' "$log"; then
        parts+=("windows: skipped")
    else
        add_part windows "$windows"
    fi
    ((windows == 0)) || status=1
fi

# The page in a real browser (tests/backends/web/run_in_browser.sh); WEB_TESTS=no
# leaves it out. Node's test runner closes with "# pass N" and "# fail N".
if [[ ${WEB_TESTS:-yes} == yes ]]; then
    : >"$log"
    tests/backends/web/run_in_browser.sh 2>&1 | tee "$log"
    web=${PIPESTATUS[0]}
    web_passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log" | tail -n 1)
    web_failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log" | tail -n 1)
    if grep -q '^Web tests skipped' "$log"; then
        parts+=("web: skipped")
    elif [[ -n $web_passed && -n $web_failed ]]; then
        passed=$((passed + web_passed))
        failed=$((failed + web_failed))
        parts+=("web: $web_passed/$((web_passed + web_failed))")
    else
        failed=$((failed + 1))
        parts+=("web: did not run")
    fi
    ((web == 0)) || status=1
fi

echo
(IFS=,; echo "Summary (${parts[*]})")
echo "tests: $passed passed, $failed failed"
exit "$status"
