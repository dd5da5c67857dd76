#!/usr/bin/env bash
# Cross-builds the Windows target with mingw-w64 and runs its tests under wine:
# the scripted-terminal suite, the Windows backend's own tests and a smoke run
# of the real kingfisher.exe. Says so and succeeds when either tool is missing,
# except under CI, which installs both and must run these tests.
#
# Usage: tests/backends/win32/run_under_wine.sh [BUILD_DIR]   (default build-win)
set -euo pipefail
cd "$(dirname "$0")/../../.."

build=${1:-build-win}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

missing() {
    if [[ ${CI:-} == true ]]; then
        echo "Windows tests cannot run under CI: $1"
        exit 1
    fi
    echo "Windows tests skipped: $1"
    exit 0
}
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null &&
    ! command -v x86_64-w64-mingw32-g++ >/dev/null; then
    missing "mingw-w64 is not installed (Debian: g++-mingw-w64-x86-64)"
fi
command -v wine >/dev/null || missing "wine is not installed (Debian: wine, wine64)"

started=$(date +%s)
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
fi
cmake --build "$build" -j "$jobs"

# Quiet, headless, and in a prefix of the build's own (ctest's runs use the
# same, through the toolchain's emulator setting).
build_dir=$(cd "$build" && pwd)
export WINEDEBUG=-all WINEPREFIX=$build_dir/wineprefix WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# A new prefix is made once here, not by tests that start side by side.
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    made=$(date +%s)
    wine wineboot --init >"$build_dir/wineboot.log" 2>&1
    echo "Wine prefix made in $(($(date +%s) - made)) s"
fi

status=0
(cd "$build" && ctest --output-on-failure -j "$jobs") || status=$?
# The console watcher's figure, beside the ones `make bench` prints.
grep -h "^Windows console (under wine)" "$build/Testing/Temporary/LastTest.log" 2>/dev/null || true
wineserver -k 2>/dev/null || true
echo "Windows tests under wine: $(($(date +%s) - started)) s (build included)"
exit "$status"
