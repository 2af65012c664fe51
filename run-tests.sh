#!/usr/bin/env bash
# The whole test suite: the golden cases and unit tests on a normal build,
# then everything again on an AddressSanitizer + UndefinedBehaviorSanitizer
# build, which also replays every golden packet cut at every length.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh --deps-only
jobs=$(nproc)

cmake -S . -B build -G Ninja >/dev/null
ninja -C build
(cd build && ctest -j "$jobs" --output-on-failure --timeout 600)

cmake -S . -B build-asan -G Ninja -DWIRELENS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C build-asan
export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest -j "$jobs" --output-on-failure --timeout 1800)

# A few minutes of coverage-guided fuzzing over every link type, seeded from
# the golden fixtures; fuzz/run-fuzz.sh SECONDS runs it for longer.
fuzz/run-fuzz.sh "${FUZZ_SECONDS:-180}" "$jobs"
