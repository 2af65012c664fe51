#!/usr/bin/env bash
# Captures real LDP between two FRR ldpd daemons (each with its zebra) in two
# network namespaces made for this run (removed afterwards): UDP hellos and
# the TCP session (initialisation, keepalives, addresses, label mappings).
# Documentation addresses only. Writes OUT.pcap (second argument).
#
#   capture-ldp.sh WIRELENS OUT.pcap      (as root; needs frr)
set -u
wl=$1 out=$2
[ "$(id -u)" = 0 ] || { echo "skip: needs root"; exit 77; }
[ -x /usr/lib/frr/ldpd ] && [ -x /usr/lib/frr/zebra ] || { echo "skip: needs frr"; exit 77; }

tag=$$
nsa=ldpA$tag nsb=ldpB$tag ifa=lda$tag ifb=ldb$tag
work=$(mktemp -d /tmp/wirelens-ldp.XXXXXX) || exit 1
chmod 755 "$work"
pids=()
teardown() {
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; done
    sleep 0.5
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
    ip netns del "$nsa" 2>/dev/null
    ip netns del "$nsb" 2>/dev/null
    rm -rf "$work"
}
trap teardown EXIT
trap 'exit 1' INT TERM HUP

ip netns add "$nsa" && ip netns add "$nsb" &&
    ip link add "$ifa" type veth peer name "$ifb" &&
    ip link set "$ifa" netns "$nsa" && ip link set "$ifb" netns "$nsb" &&
    ip -n "$nsa" link set lo up && ip -n "$nsb" link set lo up &&
    ip -n "$nsa" addr add 198.51.100.1/24 dev "$ifa" &&
    ip -n "$nsb" addr add 198.51.100.2/24 dev "$ifb" &&
    ip -n "$nsa" addr add 192.0.2.1/32 dev lo &&
    ip -n "$nsb" addr add 192.0.2.2/32 dev lo &&
    ip -n "$nsa" link set "$ifa" up && ip -n "$nsb" link set "$ifb" up &&
    ip -n "$nsa" route add 192.0.2.2/32 via 198.51.100.2 &&
    ip -n "$nsb" route add 192.0.2.1/32 via 198.51.100.1 ||
    { echo "FAIL setting up the namespaces"; exit 1; }

start_router() {  # name netns interface router-id
    local n=$1 ns=$2 ifc=$3 id=$4 d=$work/$1
    mkdir -p "$d"
    cat >"$d/ldpd.conf" <<EOF
mpls ldp
 router-id $id
 address-family ipv4
  discovery transport-address $id
  interface $ifc
 exit-address-family
EOF
    : >"$d/zebra.conf"
    chown -R frr:frr "$d"
    ip netns exec "$ns" /usr/lib/frr/zebra -f "$d/zebra.conf" -i "$d/zebra.pid" -z "$d/zserv" \
        --vty_socket "$d" -u frr -g frr >"$d/zebra.log" 2>&1 &
    pids+=($!)
    sleep 1
    ip netns exec "$ns" /usr/lib/frr/ldpd -f "$d/ldpd.conf" -i "$d/ldpd.pid" -z "$d/zserv" \
        --vty_socket "$d" -u frr -g frr >"$d/ldpd.log" 2>&1 &
    pids+=($!)
}

ip netns exec "$nsa" "$wl" -i "$ifa" -n -U -w "$work/cap.pcap" 'port 646' 2>"$work/wl.err" &
pids+=($!)
sleep 1
start_router a "$nsa" "$ifa" 192.0.2.1
start_router b "$nsb" "$ifb" 192.0.2.2
sleep 20
kill -INT "${pids[0]}" 2>/dev/null
sleep 1
cp "$work/cap.pcap" "$out" || { cat "$work"/*/*.log "$work/wl.err"; exit 1; }
echo "wrote $out"
