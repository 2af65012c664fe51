#!/usr/bin/env bash
# Throughput benchmark: decoding a capture of about a million mixed packets,
# as a ratio to a bare libpcap read loop over the same file; the writer as a
# ratio to that loop (into /dev/null) and to a plain copy of the file (into a
# file on the same file system); and peak memory, for the mixed capture and
# for one of 2,000,000 distinct TCP conversations, whole against a tenth.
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
conv=${CONVERSATIONS:-2000000}
syn=$work/synack.pcap syn_small=$work/synack-tenth.pcap
[ -f $syn ] || $build/gen-capture $syn "$conv" 1 synack
[ -f $syn_small ] || $build/gen-capture $syn_small $((conv / 10)) 1 synack
echo "capture: $packets packets, $(du -h $big | cut -f1); conversations: $conv SYN-ACKs, $(du -h $syn | cut -f1)"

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
# The writer's own cost is measured into /dev/null; into a real file it is
# set against a plain copy of the capture to a file beside it, which pays
# the same page-cache copy of every byte.
wr=$(measure $build/wirelens -r $big -w /dev/null)
wrf=$(measure sh -c "rm -f $work/out.pcap; exec $build/wirelens -r $big -w $work/out.pcap")
cpf=$(measure sh -c "rm -f $work/out.cat; exec cat $big > $work/out.cat")
rm -f $work/out.pcap $work/out.cat
ratio() { echo "scale=2; $1 / ${2:-$base}" | bc -l; }
check() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo "ok"; else echo "MISSED (target $2)"; fi; }
r1=$(ratio "$dflt") r2=$(ratio "$verb") r3=$(ratio "$wr") r4=$(ratio "$wrf" "$cpf")
printf 'read loop            %8.3f s\n' "$base"
printf 'wirelens -n          %8.3f s  ratio %6s  %s\n' "$dflt" "$r1" "$(check "$r1" 3)"
printf 'wirelens -n -v       %8.3f s  ratio %6s  %s\n' "$verb" "$r2" "$(check "$r2" 5)"
# The -x and -X dumps: the same decoding as -n with every packet dumped.
hexd=$(measure $build/wirelens -n -x -r $big)
hexa=$(measure $build/wirelens -n -X -r $big)
r5=$(ratio "$hexd" "$dflt") r6=$(ratio "$hexa" "$dflt")
printf 'wirelens -n -x       %8.3f s  ratio %6s  %s  (to -n)\n' "$hexd" "$r5" "$(check "$r5" 2)"
printf 'wirelens -n -X       %8.3f s  ratio %6s  %s  (to -n)\n' "$hexa" "$r6" "$(check "$r6" 2.5)"
printf 'wirelens -w /dev/null %7.3f s  ratio %6s  %s\n' "$wr" "$r3" "$(check "$r3" 1.2)"
printf 'cat FILE > OUT       %8.3f s\n' "$cpf"
printf 'wirelens -w OUT      %8.3f s  ratio %6s  %s  (to cat FILE > OUT)\n' "$wrf" "$r4" "$(check "$r4" 1.5)"
# Peak memory of wirelens -n OPTIONS on a capture against a tenth of it.
#   memcheck NAME WHOLE TENTH [OPTIONS...]
memcheck() {
    local name=$1 whole=$2 tenth=$3 m_big m_small mr
    shift 3
    m_big=$(peak_kb $build/wirelens -n "$@" -r "$whole")
    m_small=$(peak_kb $build/wirelens -n "$@" -r "$tenth")
    mr=$(echo "scale=2; $m_big / $m_small" | bc -l)
    printf 'peak memory %-9s%8s KiB whole, %s KiB a tenth: ratio %s  %s\n' "$name" "$m_big" "$m_small" "$mr" "$(check "$mr" 1.5)"
}
memcheck mixed $big $small -v
memcheck syn-ack $syn $syn_small -v

# Name caches: peak memory of 2,000,000 distinct IPv4 sources (HOSTS) against
# a tenth, and of a tenth as many ARP replies, each with a 200-byte hardware
# address of its own, against a tenth of those; and the time to decode 80,000
# IPv4, IPv6 or MAC (-e) addresses that share their low bits against 80,000
# spread ones.
hosts=${HOSTS:-2000000}
for m in hosts4:$hosts arp:$((hosts / 10)); do
    mode=${m%%:*} n=${m#*:}
    [ -f $work/$mode.pcap ] || $build/gen-capture $work/$mode.pcap "$n" 1 $mode
    [ -f $work/$mode-tenth.pcap ] || $build/gen-capture $work/$mode-tenth.pcap $((n / 10)) 1 $mode
done
for mode in collide4 spread4 collide6 spread6 collidemac spreadmac; do
    [ -f $work/$mode.pcap ] || $build/gen-capture $work/$mode.pcap 80000 1 $mode
done
memcheck hosts $work/hosts4.pcap $work/hosts4-tenth.pcap
memcheck arp $work/arp.pcap $work/arp-tenth.pcap
collide() {
    local tc ts rc
    tc=$(measure $build/wirelens -n $2 -r $work/collide$1.pcap)
    ts=$(measure $build/wirelens -n $2 -r $work/spread$1.pcap)
    rc=$(ratio "$tc" "$ts")
    printf 'same low bits %-5s %7.3f s, spread %7.3f s: ratio %s  %s\n' "$1" "$tc" "$ts" "$rc" "$(check "$rc" 3)"
}
collide 4 ""
collide 6 ""
collide mac -e
