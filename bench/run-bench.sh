#!/usr/bin/env bash
# Throughput benchmark: decoding a capture of about a million mixed packets,
# as a ratio to a bare libpcap read loop over the same file, and peak memory.
#   usage: bench/run-bench.sh [PACKETS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
packets=${1:-1000000}
runs=${2:-5}
build=build-bench
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DWIRELENS_UNIT_TESTS=OFF >/dev/null
ninja -C $build wirelens gen-capture pcap-read >/dev/null
work=$build/bench
mkdir -p $work
big=$work/mixed.pcap small=$work/mixed-tenth.pcap
[ -f $big ] || $build/gen-capture $big "$packets" 12345
[ -f $small ] || $build/gen-capture $small $((packets / 10)) 12345
echo "capture: $packets packets, $(du -h $big | cut -f1)"

# Best wall-clock seconds of RUNS runs after one warm-up run: on a shared
# machine the fastest run is the one least disturbed by others.
measure() {
    "$@" >/dev/null 2>&1
    local times=()
    for _ in $(seq "$runs"); do
        local s e
        s=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        e=$(date +%s.%N)
        times+=("$(echo "$e - $s" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -g | head -1
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

base=$(measure $build/pcap-read $big)
dflt=$(measure $build/wirelens -n -r $big)
verb=$(measure $build/wirelens -n -v -r $big)
# The writer's own cost is measured into /dev/null; writing a real file adds
# the kernel's page-cache copy of every byte, shown for information.
wr=$(measure $build/wirelens -r $big -w /dev/null)
wrf=$(measure sh -c "rm -f $work/out.pcap; exec $build/wirelens -r $big -w $work/out.pcap")
ratio() { echo "scale=2; $1 / $base" | bc -l; }
check() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo "ok"; else echo "MISSED (target $2)"; fi; }
r1=$(ratio "$dflt") r2=$(ratio "$verb") r3=$(ratio "$wr")
printf 'read loop            %8.3f s\n' "$base"
printf 'wirelens -n          %8.3f s  ratio %6s  %s\n' "$dflt" "$r1" "$(check "$r1" 6)"
printf 'wirelens -n -v       %8.3f s  ratio %6s  %s\n' "$verb" "$r2" "$(check "$r2" 10)"
printf 'wirelens -w /dev/null %7.3f s  ratio %6s  %s\n' "$wr" "$r3" "$(check "$r3" 1.5)"
printf 'wirelens -w FILE     %8.3f s  ratio %6s  (page cache included)\n' "$wrf" "$(ratio "$wrf")"
m_big=$(peak_kb $build/wirelens -n -v -r $big)
m_small=$(peak_kb $build/wirelens -n -v -r $small)
mr=$(echo "scale=2; $m_big / $m_small" | bc -l)
printf 'peak memory          %8s KiB whole, %s KiB a tenth: ratio %s  %s\n' "$m_big" "$m_small" "$mr" "$(check "$mr" 1.5)"
