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
(cd build && ctest -j "$jobs" --output-on-failure --timeout 600 | tee ctest.log)

cmake -S . -B build-asan -G Ninja -DWIRELENS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C build-asan
export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest -j "$jobs" --output-on-failure --timeout 1800 | tee ctest.log)

# A few minutes of coverage-guided fuzzing over every link type, seeded from
# the golden fixtures; fuzz/run-fuzz.sh SECONDS runs it for longer.
fuzz/run-fuzz.sh "${FUZZ_SECONDS:-180}" "$jobs"

# Every step above stops the script on a failure, so reaching here means all
# passed: the two CTest runs and the fuzzing run.
count() { sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$1" | tail -1; }
echo "$(( $(count build/ctest.log) + $(count build-asan/ctest.log) + 1 )) passed, 0 failed"
