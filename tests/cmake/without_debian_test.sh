#!/usr/bin/env bash
# A source tree without debian/ (an upstream tarball a distribution packs
# with its own) configures: the version comes from VERSION, the AppStream
# data carries it and names no licence; the Debian layout, which packs
# debian/'s changelog, says that it needs debian/.
#
# Usage: without_debian_test.sh SOURCE_DIR CXX_COMPILER
set -uo pipefail
source=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/tree"
for part in CMakeLists.txt VERSION README.md src cmake doc strings bench; do
    cp -r "$source/$part" "$work/tree/"
done
version=$(sed -n 1p "$source/VERSION")
if ! cmake -S "$work/tree" -B "$work/build" -DKF_TESTS=OFF -DCMAKE_CXX_COMPILER="$compiler" \
    >"$work/log" 2>&1; then
    cat "$work/log"; echo "FAIL: a tree without debian/ does not configure"; exit 1
fi
metainfo=$(cat "$work/build/"*.metainfo.xml)
if [[ $metainfo != *"<release version=\"$version\""* || $metainfo == *project_license* ]]; then
    echo "$metainfo"; echo "FAIL: the AppStream data is not version $version without a licence"
    exit 1
fi
if cmake -S "$work/tree" -B "$work/debian-layout" -DKF_TESTS=OFF -DKF_DEBIAN_LAYOUT=ON \
    -DCMAKE_CXX_COMPILER="$compiler" >"$work/log" 2>&1 ||
    ! grep -q "no debian/" "$work/log"; then
    cat "$work/log"; echo "FAIL: the Debian layout without debian/ does not say what it needs"
    exit 1
fi
echo "without debian/: ok, version $version"
