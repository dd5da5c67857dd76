#!/usr/bin/env bash
# The distribution's package from debian/, built as a packager builds it
# (dpkg-buildpackage) from the commit checked out, in a folder of its own,
# and checked by lintian in pedantic mode. The test suite has already run in
# CI, so this build leaves it out (nocheck); a packager's build runs it.
#
# Usage: tests/install/debian_build.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in dpkg-buildpackage dh lintian; do
    command -v "$tool" >/dev/null || { echo "debian: $tool is not installed"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n '1s/^kingfisher (\([^)]*\)).*/\1/p' debian/changelog)
mkdir "$work/kingfisher-$version"
git archive HEAD | tar -x -C "$work/kingfisher-$version"
(cd "$work/kingfisher-$version" &&
    DEB_BUILD_OPTIONS="nocheck parallel=${JOBS:-$(nproc)}" \
        dpkg-buildpackage -us -uc -b -Pnocheck >"$work/log" 2>&1) ||
    { tail -n 40 "$work/log"; echo "debian: the package does not build"; exit 1; }
report=$(lintian --pedantic "$work"/kingfisher_"$version"_*.changes 2>&1 |
    grep -v '^running with root privileges' || true)
if grep -q '^[EWP]:' <<<"$report"; then
    echo "$report"; echo "debian: lintian finds fault"; exit 1
fi
echo "debian: ok (kingfisher_${version}, lintian clean)"
