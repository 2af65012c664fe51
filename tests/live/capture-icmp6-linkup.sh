#!/bin/sh
# Captures the kernel's IPv6 chatter when a link comes up between two network
# namespaces (MLDv2 reports behind a hop-by-hop router alert, router
# solicitations, duplicate address detection) into OUT.pcap (default
# /tmp/icmp6-linkup.pcap). Needs root.
#   tests/live/capture-icmp6-linkup.sh LIVECAP [OUT.pcap]
set -eu
livecap=$1 out=${2:-/tmp/icmp6-linkup.pcap}
a=wlla$$ b=wllb$$
cleanup() { ip netns del $a 2>/dev/null; ip netns del $b 2>/dev/null; }
trap cleanup EXIT
ip netns add $a
ip netns add $b
ip link add veth0 netns $a type veth peer name veth1 netns $b
ip -n $a link set veth0 address 02:00:00:00:0c:01
ip -n $b link set veth1 address 02:00:00:00:0c:02 up
ip netns exec $b "$livecap" veth1 4 8 "$out" &
cap=$!
sleep 1
ip -n $a link set veth0 up
wait $cap
