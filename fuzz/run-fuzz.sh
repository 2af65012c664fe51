#!/usr/bin/env bash
# Runs the fuzzer for a bounded time over every link type, seeded from the
# golden fixtures.  usage: fuzz/run-fuzz.sh SECONDS [JOBS]
# A crash, sanitizer report, leak or time-out fails the run and leaves the
# input in fuzz/artifacts/ as a reproducer.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
jobs=${2:-$(nproc)}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DWIRELENS_FUZZ=ON -DWIRELENS_UNIT_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C $build fuzz_printers hex2pcap
corpus=$build/corpus
rm -rf "$corpus"; mkdir -p "$corpus" fuzz/artifacts
pcaps=()
for hex in tests/fixtures/*.hex; do
    out=$build/fixtures/$(basename "${hex%.hex}").pcap
    mkdir -p "$(dirname "$out")"
    $build/tests/hex2pcap "$hex" "$out"
    pcaps+=("$out")
done
python3 fuzz/make-corpus.py . "$corpus" "${pcaps[@]}"
# Inputs it finds go to a scratch directory; the seeds stay as they are.
work=$build/corpus-new
mkdir -p "$work"
export ASAN_OPTIONS=abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
exec $build/fuzz_printers -fork="$jobs" -ignore_crashes=0 -max_total_time="$seconds" \
    -timeout=1 -rss_limit_mb=2048 -max_len=4096 -artifact_prefix=fuzz/artifacts/ \
    -print_final_stats=1 "$work" "$corpus"
