#!/usr/bin/env bash
# Captures a real BGP session between FRR's bgpd and BIRD 2 in two network
# namespaces made for this run (removed afterwards): IPv4 and IPv6 unicast,
# communities, large communities, and a ROUTE-REFRESH asked for by BIRD.
# Documentation addresses only. Writes OUT.pcap (first argument).
#
#   capture-bgp.sh WIRELENS OUT.pcap      (as root; needs frr and bird2)
set -u
wl=$1 out=$2
[ "$(id -u)" = 0 ] || { echo "skip: needs root"; exit 77; }
[ -x /usr/lib/frr/bgpd ] && command -v bird >/dev/null || { echo "skip: needs frr and bird2"; exit 77; }

tag=$$
nsa=bgpA$tag nsb=bgpB$tag ifa=bga$tag ifb=bgb$tag
work=$(mktemp -d /tmp/wirelens-bgp.XXXXXX) || exit 1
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
    ip -n "$nsa" addr add 2001:db8:a::1/64 dev "$ifa" nodad &&
    ip -n "$nsb" addr add 2001:db8:a::2/64 dev "$ifb" nodad &&
    ip -n "$nsa" link set "$ifa" up && ip -n "$nsb" link set "$ifb" up ||
    { echo "FAIL setting up the namespaces"; exit 1; }

cat >"$work/bgpd.conf" <<EOF
hostname rtA
router bgp 64496
 bgp router-id 192.0.2.1
 no bgp network import-check
 no bgp ebgp-requires-policy
 neighbor 198.51.100.2 remote-as 64497
 neighbor 2001:db8:a::2 remote-as 64497
 address-family ipv4 unicast
  network 203.0.113.0/25
  neighbor 198.51.100.2 route-map TAG out
  no neighbor 2001:db8:a::2 activate
 exit-address-family
 address-family ipv6 unicast
  network 2001:db8:100::/48
  neighbor 2001:db8:a::2 activate
  neighbor 2001:db8:a::2 route-map TAG out
 exit-address-family
route-map TAG permit 10
 set community 64496:100 64496:200 no-export
 set large-community 64496:1:2
EOF
cat >"$work/bird.conf" <<EOF
router id 192.0.2.2;
log "$work/bird.log" all;
protocol device {}
protocol static s4 { ipv4; route 198.51.100.128/25 unreachable; }
protocol static s6 { ipv6; route 2001:db8:200::/48 unreachable; }
protocol bgp a4 {
  local 198.51.100.2 as 64497; neighbor 198.51.100.1 as 64496;
  ipv4 { import all; export filter { bgp_community.add((64497,7)); accept; }; };
}
protocol bgp a6 {
  local 2001:db8:a::2 as 64497; neighbor 2001:db8:a::1 as 64496;
  ipv6 { import all; export filter { bgp_community.add((64497,8)); accept; }; };
}
EOF
chmod 644 "$work"/*.conf
chown frr:frr "$work"

ip netns exec "$nsa" "$wl" -i "$ifa" -n -U -w "$work/cap.pcap" 'tcp port 179' 2>"$work/wl.err" &
pids+=($!)
sleep 1
ip netns exec "$nsa" /usr/lib/frr/bgpd -Z -n -f "$work/bgpd.conf" -i "$work/bgpd.pid" \
    --vty_socket "$work" -u frr -g frr -l 198.51.100.1 -l 2001:db8:a::1 >"$work/bgpd.log" 2>&1 &
pids+=($!)
ip netns exec "$nsb" bird -f -c "$work/bird.conf" -s "$work/bird.ctl" >"$work/bird.out" 2>&1 &
pids+=($!)

# Established and routes exchanged, then a route refresh of both channels.
for _ in $(seq 1 30); do
    ip netns exec "$nsb" birdc -s "$work/bird.ctl" show protocols 2>/dev/null | grep -q 'a6 .*Established' && break
    sleep 1
done
sleep 3
ip netns exec "$nsb" birdc -s "$work/bird.ctl" reload in a4 >/dev/null 2>&1
ip netns exec "$nsb" birdc -s "$work/bird.ctl" reload in a6 >/dev/null 2>&1
sleep 3
kill -INT "${pids[0]}" 2>/dev/null
sleep 1
cp "$work/cap.pcap" "$out" || { cat "$work"/*.log "$work/wl.err"; exit 1; }
echo "wrote $out"
