#!/usr/bin/env bash
# Captures OSPFv2 with MD5 authentication and OSPFv3 between two FRR routers
# in two network namespaces joined by a veth pair, with wirelens -w.
# usage (as root): tests/live/capture-ospf-md5.sh WIRELENS OUT.pcap [SECONDS]
# Addresses are from the documentation ranges; everything made is removed.
set -u
wirelens=$1 out=$2 secs=${3:-20}
work=$(mktemp -d /tmp/ospf-live.XXXXXX)
chmod 755 "$work"
cleanup() {
    for n in 1 2; do
        for d in ospf6d ospfd zebra; do
            [ -f "$work/r$n/$d.pid" ] && kill "$(cat "$work/r$n/$d.pid")" 2>/dev/null
        done
    done
    [ -n "${cap:-}" ] && kill "$cap" 2>/dev/null
    sleep 1
    ip netns del ospf-r1 2>/dev/null
    ip netns del ospf-r2 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add ospf-r1
ip netns add ospf-r2
ip link add v1 netns ospf-r1 type veth peer name v2 netns ospf-r2
for n in 1 2; do
    ip -n ospf-r$n link set lo up
    ip -n ospf-r$n addr add 198.51.100.$n/24 dev v$n
    ip -n ospf-r$n addr add 2001:db8:5::$n/64 dev v$n
    ip -n ospf-r$n link set v$n up
    d=$work/r$n
    mkdir -p "$d"
    cat >"$d/zebra.conf" <<CONF
hostname r$n
CONF
    cat >"$d/ospfd.conf" <<CONF
hostname r$n
interface v$n
 ip ospf authentication message-digest
 ip ospf message-digest-key 1 md5 ospf-secret
 ip ospf hello-interval 2
 ip ospf dead-interval 8
router ospf
 ospf router-id 192.0.2.$n
 network 198.51.100.0/24 area 0
 redistribute connected
CONF
    cat >"$d/ospf6d.conf" <<CONF
hostname r$n
interface v$n
 ipv6 ospf6 hello-interval 2
 ipv6 ospf6 dead-interval 8
 ipv6 ospf6 area 0.0.0.0
 ipv6 ospf6 authentication key-id 1 hash-algo md5 key ospf6-secret
router ospf6
 ospf6 router-id 192.0.2.$n
CONF
    chown -R frr:frr "$d"
done
ip netns exec ospf-r1 "$wirelens" -i v1 -w "$out" -U 'ip proto 89 or ip6 proto 89' 2>/dev/null &
cap=$!
sleep 1
for n in 1 2; do
    d=$work/r$n
    common=(-u frr -g frr -z "$d/zserv.api" --vty_socket "$d" -d)
    ip netns exec ospf-r$n /usr/lib/frr/zebra "${common[@]}" -f "$d/zebra.conf" -i "$d/zebra.pid"
    sleep 1
    ip netns exec ospf-r$n /usr/lib/frr/ospfd "${common[@]}" -f "$d/ospfd.conf" -i "$d/ospfd.pid"
    ip netns exec ospf-r$n /usr/lib/frr/ospf6d "${common[@]}" -f "$d/ospf6d.conf" -i "$d/ospf6d.pid"
done
sleep "$secs"
