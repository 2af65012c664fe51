#!/usr/bin/env bash
# Captures Babel between two babeld routers (Debian's babeld) in two network
# namespaces joined by a veth pair, with wirelens -w. Each router announces
# an IPv4 and an IPv6 prefix, so Hellos, IHUs, Router-Ids, Next Hops and
# Updates with prefix compression appear.
# usage (as root): tests/live/capture-babel.sh WIRELENS OUT.pcap [SECONDS]
set -u
wirelens=$1 out=$2 secs=${3:-15}
work=$(mktemp -d /tmp/babel-live.XXXXXX)
cleanup() {
    for n in 1 2; do
        [ -f "$work/babeld$n.pid" ] && kill "$(cat "$work/babeld$n.pid")" 2>/dev/null
    done
    [ -n "${cap:-}" ] && kill "$cap" 2>/dev/null
    sleep 1
    ip netns del babel-r1 2>/dev/null
    ip netns del babel-r2 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add babel-r1
ip netns add babel-r2
ip link add v1 netns babel-r1 type veth peer name v2 netns babel-r2
for n in 1 2; do
    ip -n babel-r$n link set lo up
    ip -n babel-r$n addr add 198.51.100.$n/24 dev v$n
    ip -n babel-r$n link set v$n up
    ip -n babel-r$n addr add 203.0.113.$n/32 dev lo
    ip -n babel-r$n addr add 2001:db8:$n::1/128 dev lo
done
sleep 2   # IPv6 link-local addresses leave their tentative state
ip netns exec babel-r1 "$wirelens" -i v1 -w "$out" -U 'udp port 6696' 2>/dev/null &
cap=$!
sleep 1
for n in 1 2; do
    ip netns exec babel-r$n babeld -D -I "$work/babeld$n.pid" -S "$work/state$n" -L "$work/log$n" \
        -h 1 -H 1 -C 'redistribute local ip 203.0.113.0/24 ge 32' -C 'redistribute local ip 2001:db8::/32 ge 64' \
        -C 'redistribute local deny' v$n
done
sleep "$secs"
