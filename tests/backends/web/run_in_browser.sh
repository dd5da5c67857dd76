#!/usr/bin/env bash
# Builds the web page and plays it in headless chromium (tests in web/tests/).
# Without the web toolchain (emscripten, chromium, node and npm) the tests
# are skipped, saying so; under CI, which installs it, that is a failure.
#
# Usage: tests/backends/web/run_in_browser.sh
set -uo pipefail
cd "$(dirname "$0")/../../.."

missing=()
for tool in em++ emcmake chromium node npm; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]})); then
    if [[ ${CI:-} == true ]]; then
        echo "Web tests cannot run: ${missing[*]} missing (.ci/run installs them)"
        exit 1
    fi
    echo "Web tests skipped: ${missing[*]} missing (apt-get install emscripten chromium nodejs npm)"
    exit 0
fi

build_log=$(mktemp)
trap 'rm -f "$build_log"' EXIT
if ! make --no-print-directory web >"$build_log" 2>&1; then
    tail -n 40 "$build_log"
    echo "Web tests: the web build failed"
    exit 1
fi
cd web && KF_WEB_SITE="$PWD/../build-web/site" KF_CHROMIUM="$(command -v chromium)" node --test --test-concurrency=1 tests/
