#!/bin/sh
# Captures router advertisements sent by radvd (Debian's radvd) between two
# network namespaces, with prefix, MTU, RDNSS, DNSSL and route information
# options, into OUT.pcap (default /tmp/icmp6-radvd.pcap). Needs root.
#   tests/live/capture-icmp6-radvd.sh LIVECAP [OUT.pcap]
set -eu
livecap=$1 out=${2:-/tmp/icmp6-radvd.pcap}
a=wlra$$ b=wlrb$$
dir=$(mktemp -d)
cleanup() { [ -f "$dir/pid" ] && kill "$(cat "$dir/pid")" 2>/dev/null; ip netns del $a 2>/dev/null; ip netns del $b 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
ip netns add $a
ip netns add $b
ip link add veth0 netns $a type veth peer name veth1 netns $b
ip -n $a link set veth0 address 02:00:00:00:0a:01 up
ip -n $b link set veth1 address 02:00:00:00:0a:02 up
ip -n $a link set lo up
ip -n $b link set lo up
cat > "$dir/radvd.conf" <<CONF
interface veth0 {
    AdvSendAdvert on;
    MinRtrAdvInterval 3;
    MaxRtrAdvInterval 4;
    AdvLinkMTU 1400;
    AdvDefaultPreference high;
    prefix 2001:db8:5::/64 { AdvOnLink on; AdvAutonomous on; };
    route 2001:db8:6::/48 { AdvRoutePreference low; AdvRouteLifetime 1800; };
    RDNSS 2001:db8:5::53 2001:db8:5::54 { AdvRDNSSLifetime 600; };
    DNSSL example.net lab.example.org { AdvDNSSLLifetime 600; };
};
CONF
ip netns exec $a sysctl -qw net.ipv6.conf.all.forwarding=1
sleep 3   # duplicate address detection and the link-up chatter
ip netns exec $a radvd -n -C "$dir/radvd.conf" -p "$dir/pid" -u root -m stderr &
# The first advertisement and a periodic one.
ip netns exec $b "$livecap" veth1 2 12 "$out"
