#!/bin/sh
# Builds and runs the consumer with nothing but pkg-config's flags.
# Usage: pkg_config_test.sh PKG_CONFIG CXX PC_DIR VERSION SOURCE OUTPUT
set -eu
pkg_config=$1 cxx=$2 pc_dir=$3 version=$4 source=$5 output=$6
export PKG_CONFIG_PATH="$pc_dir"
found=$("$pkg_config" --modversion DoubleEndedLinkedList)
if [ "$found" != "$version" ]; then
    echo "pkg-config says version $found, the project $version"
    exit 1
fi
cflags=$("$pkg_config" --cflags DoubleEndedLinkedList)
echo "pkg-config --cflags: $cflags"
# shellcheck disable=SC2086 # the flags are words
"$cxx" -std=c++17 -Wall -Wextra -Werror $cflags "$source" -o "$output"
"$output"
