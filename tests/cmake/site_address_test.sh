#!/usr/bin/env bash
# The website's address setting: one with shell signs and quotes builds and
# reaches the code exactly as given; one with a blank is refused by CMake
# with a message that names the setting; an empty one is taken.
#
# Usage: site_address_test.sh SOURCE_DIR CXX_COMPILER
set -uo pipefail
source=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

signs='http://example.org/a?b=1&c=$(id)`id`;d="e"\f|g<h>'"'i'"
if ! cmake -S "$source" -B "$work/signs" -DKF_TESTS=OFF -DCMAKE_CXX_COMPILER="$compiler" \
    -DKF_SITE_BASE="$signs" >"$work/log" 2>&1; then
    cat "$work/log"; echo "FAIL: an address with shell signs was refused"; exit 1
fi
if ! make -C "$work/signs" src/shell/feed.cpp.o >"$work/log" 2>&1; then
    cat "$work/log"; echo "FAIL: an address with shell signs breaks the build"; exit 1
fi
printf '#include <cstdio>\n#include "kf_site_base.h"\nint main() { std::fputs(KF_SITE_BASE, stdout); }\n' \
    >"$work/show.cpp"
"$compiler" -I "$work/signs/generated" "$work/show.cpp" -o "$work/show" || exit 1
shown=$("$work/show")
if [[ $shown != "$signs" ]]; then
    echo "FAIL: the code holds [$shown], not [$signs]"; exit 1
fi

if cmake -S "$source" -B "$work/blank" -DKF_TESTS=OFF -DCMAKE_CXX_COMPILER="$compiler" \
    -DKF_SITE_BASE="http://example.org/a b" >"$work/log" 2>&1; then
    echo "FAIL: an address with a blank was taken"; exit 1
fi
if ! grep -q "KF_SITE_BASE is not a web address" "$work/log"; then
    cat "$work/log"; echo "FAIL: the refusal does not say why"; exit 1
fi
# No address at all is a game without a website.
if ! cmake -S "$source" -B "$work/none" -DKF_TESTS=OFF -DCMAKE_CXX_COMPILER="$compiler" \
    -DKF_SITE_BASE= >"$work/log" 2>&1; then
    cat "$work/log"; echo "FAIL: an empty address was refused"; exit 1
fi
if ! grep -qx '#define KF_SITE_BASE ""' "$work/none/generated/kf_site_base.h"; then
    cat "$work/none/generated/kf_site_base.h"; echo "FAIL: the empty address did not reach the code"
    exit 1
fi
echo "site address: ok"
