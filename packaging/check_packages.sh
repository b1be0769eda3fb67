#!/bin/sh
# Checks the packages that `cmake --workflow --preset package` made: the .deb's control fields
# and files, the tarball's files, and, from the .deb extracted into a scratch directory (nothing
# is installed on the machine), the program and the consumer project built with find_package and
# with pkg-config.
# Usage: packaging/check_packages.sh, from the source tree, with the packages in build/packages.
set -eu
version=$(sed -n 's/^#define DLL_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
    DoubleEndedLinkedList.hpp | paste -sd.)
deb=build/packages/doubleendedlinkedlist_${version}_$(dpkg --print-architecture).deb
tarball=$(ls build/packages/doubleendedlinkedlist-"$version"-*.tar.gz)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "package check: $*"
    exit 1
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = doubleendedlinkedlist ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is wrong"
[ "$(field Section)" = devel ] || fail "Section is $(field Section)"
field Maintainer | grep -q '@example\.org>$' || fail "Maintainer is $(field Maintainer)"
field Depends | grep -q 'libstdc++6' || fail "Depends does not name libstdc++6"
[ "$(field Description | wc -l)" -gt 2 ] || fail "Description has no long text"

expected='usr/bin/DoubleEndedLinkedList
usr/include/DoubleEndedLinkedList.hpp
usr/include/DoubleEndedLinkedListBulk.hpp
usr/include/DoubleEndedLinkedListObserve.hpp
usr/include/DoubleEndedLinkedListOperations.hpp
usr/include/DoubleEndedLinkedListSort.hpp
usr/include/DoubleEndedLinkedListSurface.hpp
usr/share/DoubleEndedLinkedList/gdb/dll_printers.py
usr/share/DoubleEndedLinkedList/lldb/dll_formatters.py
usr/share/cmake/DoubleEndedLinkedList/DoubleEndedLinkedListConfig.cmake
usr/share/cmake/DoubleEndedLinkedList/DoubleEndedLinkedListConfigVersion.cmake
usr/share/pkgconfig/DoubleEndedLinkedList.pc'
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
[ "$files" = "$expected" ] || fail "the .deb holds:
$files"
tar_files=$(tar -tzf "$tarball" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
tar_expected=$(printf '%s\n' "$expected" | sed 's|^usr/||' | sort)
[ "$tar_files" = "$tar_expected" ] || fail "the tarball holds:
$tar_files"

dpkg-deb -x "$deb" "$scratch/root"
"$scratch/root/usr/bin/DoubleEndedLinkedList" | head -n 1 | grep -qx '0->10->20->30->40->50->60->' ||
    fail "the packaged program prints something else"

cmake -S tests/consumer -B "$scratch/found" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/root/usr" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$scratch/found" >/dev/null
"$scratch/found/consumer"

PKG_CONFIG_PATH="$scratch/root/usr/share/pkgconfig" pkg-config --cflags DoubleEndedLinkedList |
    grep -q -- "-I$scratch/root/usr/share/pkgconfig/../../include" ||
    fail "pkg-config does not point into the extracted package"
# shellcheck disable=SC2046 # the flags are words
c++ -std=c++17 -Wall -Wextra -Werror \
    $(PKG_CONFIG_PATH="$scratch/root/usr/share/pkgconfig" pkg-config --cflags DoubleEndedLinkedList) \
    tests/consumer/consumer.cpp -o "$scratch/pkg_config_consumer"
"$scratch/pkg_config_consumer"
echo "packages: $deb and $tarball hold what they should, and build the consumer both ways"
