#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer on) in their own build folder and runs
# every fuzzer for a bounded time.
#   scripts/fuzz.sh [seconds-per-fuzzer]      (default 60)
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_JOBS (build jobs, default 2).
# Each fuzzer keeps its growing corpus in $FUZZ_BUILD_DIR/corpus/<name>; a crash leaves its input
# there as crash-* and makes the script fail.
set -eu

seconds="${1:-60}"
case "$seconds" in
    ''|*[!0-9]*) echo "usage: $0 [seconds-per-fuzzer]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${FUZZ_JOBS:-2}"

command -v clang++ >/dev/null 2>&1 || { echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPARVELA_FUZZ=ON -DPARVELA_BUILD_GUI=OFF -DPARVELA_BUILD_TESTS=OFF -DPARVELA_BUILD_BENCH=OFF
cmake --build "$build" -j"$jobs"

status=0
for source in "$root"/fuzz/*Fuzzer.cpp; do
    name="$(basename "$source" .cpp)"
    binary="$build/fuzz/$name"
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/corpus/$name-"
    if [ -f "$root/fuzz/$name.dict" ]; then
        set -- "$@" -dict="$root/fuzz/$name.dict"
    fi
    echo "== $name for ${seconds}s"
    if ! "$binary" "$@" "$corpus"; then
        echo "== $name FAILED: see $build/corpus/$name-crash-*" >&2
        status=1
    fi
done
exit $status
