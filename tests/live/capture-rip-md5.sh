#!/usr/bin/env bash
# Captures PIM and an MSDP session between two FRR ripd routers in two
# network namespaces joined by a veth pair, with wirelens -w.
# usage (as root): tests/live/capture-rip-md5.sh WIRELENS OUT.pcap [SECONDS]
set -u
wirelens=$1 out=$2 secs=${3:-20}
work=$(mktemp -d /tmp/rip-live.XXXXXX)
chmod 755 "$work"
cleanup() {
    for n in 1 2; do
        for d in ripd zebra; do
            [ -f "$work/r$n/$d.pid" ] && kill "$(cat "$work/r$n/$d.pid")" 2>/dev/null
        done
    done
    [ -n "${cap:-}" ] && kill "$cap" 2>/dev/null
    sleep 1
    ip netns del rip-r1 2>/dev/null
    ip netns del rip-r2 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add rip-r1
ip netns add rip-r2
ip link add v1 netns rip-r1 type veth peer name v2 netns rip-r2
for n in 1 2; do
    ip -n rip-r$n link set lo up
    ip -n rip-r$n addr add 198.51.100.$n/24 dev v$n
    ip -n rip-r$n addr add 203.0.113.$n/32 dev lo
    ip -n rip-r$n link set v$n up
    d=$work/r$n
    mkdir -p "$d"
    echo "hostname r$n" >"$d/zebra.conf"
    cat >"$d/ripd.conf" <<CONF
hostname r$n
key chain k
 key 1
  key-string rip-secret
interface v$n
 ip rip authentication mode md5
 ip rip authentication key-chain k
router rip
 version 2
 network v$n
 timers basic 5 30 20
 redistribute connected
CONF
    chown -R frr:frr "$d"
done
ip netns exec rip-r1 "$wirelens" -i v1 -w "$out" -U 'udp port 520' 2>"$work/capture.err" &
cap=$!
sleep 1
for n in 1 2; do
    d=$work/r$n
    common=(-u frr -g frr -z "$d/zserv.api" --vty_socket "$d" -d)
    ip netns exec rip-r$n /usr/lib/frr/zebra "${common[@]}" -f "$d/zebra.conf" -i "$d/zebra.pid"
    sleep 1
    ip netns exec rip-r$n /usr/lib/frr/ripd "${common[@]}" -f "$d/ripd.conf" -i "$d/ripd.pid"
done
sleep "$secs"
cat "$work/capture.err" >&2
