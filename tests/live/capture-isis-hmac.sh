#!/usr/bin/env bash
# Captures IS-IS with HMAC-MD5 authentication (hellos, LSPs and SNPs, key
# "isis-secret") between two FRR isisd routers in two network namespaces
# joined by a veth pair, with wirelens -w.
# usage (as root): tests/live/capture-isis-hmac.sh WIRELENS OUT.pcap [SECONDS]
set -u
wirelens=$1 out=$2 secs=${3:-20}
work=$(mktemp -d /tmp/isis-live.XXXXXX)
chmod 755 "$work"
cleanup() {
    for n in 1 2; do
        for d in isisd zebra; do
            [ -f "$work/r$n/$d.pid" ] && kill "$(cat "$work/r$n/$d.pid")" 2>/dev/null
        done
    done
    [ -n "${cap:-}" ] && kill "$cap" 2>/dev/null
    sleep 1
    ip netns del isis-r1 2>/dev/null
    ip netns del isis-r2 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add isis-r1
ip netns add isis-r2
ip link add v1 netns isis-r1 type veth peer name v2 netns isis-r2
for n in 1 2; do
    ip -n isis-r$n link set lo up
    ip -n isis-r$n addr add 198.51.100.$n/24 dev v$n
    ip -n isis-r$n link set v$n up
    d=$work/r$n
    mkdir -p "$d"
    echo "hostname r$n" >"$d/zebra.conf"
    cat >"$d/isisd.conf" <<CONF
hostname r$n
interface v$n
 ip router isis 1
 isis hello-interval 2
 isis password md5 isis-secret
router isis 1
 net 49.0001.1920.0000.200$n.00
 is-type level-2-only
 area-password md5 isis-secret
 domain-password md5 isis-secret
CONF
    chown -R frr:frr "$d"
done
ip netns exec isis-r1 "$wirelens" -i v1 -w "$out" -U iso 2>/dev/null &
cap=$!
sleep 1
for n in 1 2; do
    d=$work/r$n
    common=(-u frr -g frr -z "$d/zserv.api" --vty_socket "$d" -d)
    ip netns exec isis-r$n /usr/lib/frr/zebra "${common[@]}" -f "$d/zebra.conf" -i "$d/zebra.pid"
    sleep 1
    ip netns exec isis-r$n /usr/lib/frr/isisd "${common[@]}" -f "$d/isisd.conf" -i "$d/isisd.pid"
done
sleep "$secs"
