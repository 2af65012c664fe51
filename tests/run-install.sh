#!/usr/bin/env bash
# Installs the build into an empty prefix and checks what landed there:
# bin/wirelens, runnable, and nothing else.
#   run-install.sh CMAKE BUILD-DIR PREFIX
set -u
cmake=$1 build=$2 prefix=$3
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
files=$(cd "$prefix" && find . -type f -o -type l | sort)
[ "$files" = "./bin/wirelens" ] || { echo "FAIL installed files:"; echo "$files"; exit 1; }
"$prefix/bin/wirelens" -h 2>&1 | grep -q '^Usage: wirelens ' || { echo "FAIL bin/wirelens does not run"; exit 1; }
echo "ok   bin/wirelens alone"
