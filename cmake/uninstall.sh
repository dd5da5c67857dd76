#!/bin/sh
# Removes exactly what `make install` put there: the files CMake listed in
# the build's install_manifest.txt, under the DESTDIR that install staged
# them in, and the game's own folders once empty (the shared ones, such as
# bin/ and share/man/, stay). It refuses, removing nothing, when DESTDIR or
# PREFIX differ from that install's, or when a listed file lies outside its
# prefix.
#
# Usage: cmake/uninstall.sh BUILD_DIR DESTDIR PREFIX   (absolute; DESTDIR may be empty)
set -eu
build=$1
destdir=${2%/}
prefix=${3%/}
manifest=$build/install_manifest.txt
place=$build/install_place.txt

if [ ! -f "$manifest" ] || [ ! -f "$place" ]; then
    echo "kingfisher: nothing installed from $build (make install first)" >&2
    exit 1
fi
installed_destdir=$(sed -n 1p "$place")
installed_prefix=$(sed -n 2p "$place")
if [ "$destdir" != "${installed_destdir%/}" ] || [ "$prefix" != "${installed_prefix%/}" ]; then
    echo "kingfisher: $build was installed with DESTDIR=$installed_destdir" \
        "PREFIX=$installed_prefix, not DESTDIR=$destdir PREFIX=$prefix;" \
        "run make uninstall with those (nothing removed)" >&2
    exit 1
fi
while IFS= read -r path || [ -n "$path" ]; do
    [ -n "$path" ] || continue
    case $path in
    */../* | */..) inside=no ;;
    "$prefix"/?*) inside=yes ;;
    *) inside=no ;;
    esac
    if [ "$inside" = no ]; then
        echo "kingfisher: $path lies outside $prefix (nothing removed)" >&2
        exit 1
    fi
done <"$manifest"

while IFS= read -r path || [ -n "$path" ]; do
    [ -n "$path" ] || continue
    rm -f -- "$destdir$path"
done <"$manifest"
# The game's own folders go too, from the deepest up to the prefix.
while IFS= read -r path || [ -n "$path" ]; do
    [ -n "$path" ] || continue
    folder=$(dirname -- "$path")
    while [ "$folder" != "$prefix" ]; do
        case $folder in */kingfisher*) ;; *) break ;; esac
        rmdir -- "$destdir$folder" 2>/dev/null || break
        folder=$(dirname -- "$folder")
    done
done <"$manifest"
rm -f -- "$manifest" "$place"
echo "kingfisher: removed what was installed under $destdir$prefix"
