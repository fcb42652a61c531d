#!/bin/sh
# Fails when a C++ source of the project strays from .clang-format, so the code keeps one layout.
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"
files=$(find src tools tests bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null)
if ! clang-format --dry-run --Werror $files; then
    echo "Run clang-format -i on the files above."
    exit 1
fi
echo "format ok"
