#!/usr/bin/env bash
# The packages are the same files whoever builds them where: the Windows zip
# (its .exe's link time included) and the CPack .deb, built in two clones of
# the commit checked out, and in two unpacked copies of its `make dist`
# tarball (no git there: the time stamps come from VERSION's date), in
# folders of different names. Prints the sha256 of each.
#
# Usage: tests/install/reproducible.sh   (needs mingw-w64 and dpkg-dev; says so and
# succeeds without them)
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in x86_64-w64-mingw32-g++ dpkg-buildflags dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "reproducible: skipped, no $tool here"; exit 0; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${JOBS:-$(nproc)}

git clone -q --no-hardlinks . "$work/clone-one"
git clone -q --no-hardlinks . "$work/second-clone"
make -s dist >/dev/null
version=$(sed -n 1p VERSION)
for copy in tarball-one second-tarball; do
    mkdir "$work/$copy"
    tar -xzf "dist/kingfisher-$version.tar.gz" -C "$work/$copy" --strip-components=1
done

build() {  # folder
    (cd "$1" && make -s zip package JOBS="$jobs") >"$1.log" 2>&1 ||
        { tail -n 30 "$1.log"; echo "reproducible: the packages do not build in $1"; exit 1; }
}
builds=()
for copy in clone-one second-clone tarball-one second-tarball; do
    build "$work/$copy" &
    builds+=($!)
done
for build in "${builds[@]}"; do
    wait "$build"
done

status=0
compare() {  # pattern, from the copies
    local first second
    for pair in "clone-one second-clone" "tarball-one second-tarball"; do
        read -r first second <<<"$pair"
        local a b
        a=$(cd "$work/$first" && sha256sum $1 | cut -d' ' -f1)
        b=$(cd "$work/$second" && sha256sum $1 | cut -d' ' -f1)
        echo "$1 from $first: $a"
        echo "$1 from $second: $b"
        [[ $a == "$b" ]] || { echo "reproducible: $1 differs ($first, $second)"; status=1; }
    done
}
compare "build-zip/kingfisher-$version-windows.zip"
compare "build-zip/kingfisher.exe"
compare "build-deb/kingfisher_${version}_*.deb"
((status == 0)) && echo "reproducible: ok"
exit "$status"
