#!/usr/bin/env bash
# Captures PIMv2 between two FRR pimd routers in two network namespaces
# joined by a veth pair, with wirelens -w, and the MSDP session between them
# (it comes up after the 30-second connect-retry timer).
# usage (as root): tests/live/capture-pim.sh WIRELENS OUT.pcap [SECONDS]
set -u
wirelens=$1 out=$2 secs=${3:-45}
work=$(mktemp -d /tmp/pim-live.XXXXXX)
chmod 755 "$work"
cleanup() {
    for n in 1 2; do
        for d in pimd zebra; do
            [ -f "$work/r$n/$d.pid" ] && kill "$(cat "$work/r$n/$d.pid")" 2>/dev/null
        done
    done
    [ -n "${cap:-}" ] && kill "$cap" 2>/dev/null
    sleep 1
    ip netns del pim-r1 2>/dev/null
    ip netns del pim-r2 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add pim-r1
ip netns add pim-r2
ip link add v1 netns pim-r1 type veth peer name v2 netns pim-r2
for n in 1 2; do
    ip -n pim-r$n link set lo up
    ip -n pim-r$n addr add 198.51.100.$n/24 dev v$n
    ip -n pim-r$n link set v$n up
    d=$work/r$n
    mkdir -p "$d"
    echo "hostname r$n" >"$d/zebra.conf"
    cat >"$d/pimd.conf" <<CONF
hostname r$n
interface v$n
 ip pim
 ip pim hello 2
ip msdp peer 198.51.100.$((3 - n)) source 198.51.100.$n
CONF
    chown -R frr:frr "$d"
done
ip netns exec pim-r1 "$wirelens" -i v1 -w "$out" -U 'ip proto 103 or tcp port 639' 2>"$work/capture.err" &
cap=$!
sleep 1
for n in 1 2; do
    d=$work/r$n
    common=(-u frr -g frr -z "$d/zserv.api" --vty_socket "$d" -d)
    ip netns exec pim-r$n /usr/lib/frr/zebra "${common[@]}" -f "$d/zebra.conf" -i "$d/zebra.pid"
    sleep 1
    ip netns exec pim-r$n /usr/lib/frr/pimd "${common[@]}" -f "$d/pimd.conf" -i "$d/pimd.pid"
done
sleep "$secs"
cat "$work/capture.err" >&2
