#!/usr/bin/env bash
# Captures real traffic of the application printers between two network
# namespaces joined by a veth pair (no route leaves the pair), for the
# snmp-live, telnet-live, dhcp6-live and cnfp-live fixtures.
#   capture-apps.sh WIRELENS OUTDIR SCENARIO...
# Scenarios: snmp (snmpd, snmpget, snmptrap), telnet (inetutils telnetd and
# telnet), dhcp6 (dnsmasq, dhclient -6), flows (softflowd reading a capture
# file). Needs root and those Debian programs. The capture runs in namespace
# A on its veth end; fixtures are then made with tests/tools/pcap2hex.py.
set -u
wirelens=$1 out=$2
shift 2
# Flows for the exporter to read: TCP between two IPv4 hosts.
flowsource=${FLOWSOURCE:-/work/shared/captures/bgp-ipv4.pcap}
A=wlapps-a B=wlapps-b
work=$(mktemp -d)
cleanup() {
    for p in $(cat "$work"/*.pid 2>/dev/null); do kill "$p" 2>/dev/null; done
    ip netns del $A 2>/dev/null
    ip netns del $B 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
ip netns add $A && ip netns add $B || exit 1
ip link add wla type veth peer name wlb
ip link set wla netns $A
ip link set wlb netns $B
ip -n $A addr add 10.9.0.1/24 dev wla
ip -n $B addr add 10.9.0.2/24 dev wlb
ip -n $A -6 addr add fe80::1/64 dev wla nodad
ip -n $B -6 addr add fe80::2/64 dev wlb nodad
ip -n $B -6 addr add 2001:db8:9::2/64 dev wlb nodad
for ns in $A $B; do ip -n $ns link set lo up; done
ip -n $A link set wla up
ip -n $B link set wlb up
sleep 1

capture() {  # name count filter
    ip netns exec $A "$wirelens" -i wla -w "$out/$1.pcap" -c "$2" "$3" 2>/dev/null &
    echo $! >"$work/cap.pid"
    sleep 1
}
finish() {  # seconds to wait for the capture to end
    local i
    for i in $(seq "$1"); do kill -0 "$(cat "$work/cap.pid")" 2>/dev/null || break; sleep 1; done
    kill "$(cat "$work/cap.pid")" 2>/dev/null
    sleep 0.5
}

for scenario in "$@"; do
case $scenario in
snmp)
    mkdir -p "$work/snmp"
    cat >"$work/snmp/snmpd.conf" <<CONF
agentAddress udp:10.9.0.2:161
rocommunity public default
sysName wirelens-test
createUser alice MD5 "test-only-passphrase"
rouser alice auth
CONF
    SNMP_PERSISTENT_DIR=$work/snmp ip netns exec $B snmpd -f -r -Lo -C -c "$work/snmp/snmpd.conf" \
        >"$work/snmp/log" 2>&1 &
    echo $! >"$work/snmpd.pid"
    sleep 2
    capture snmp-live 12 "udp port 161 or udp port 162"
    ip netns exec $A snmpget -v1 -c public -r 0 10.9.0.2 .1.3.6.1.2.1.1.5.0 .1.3.6.1.2.1.1.3.0 >/dev/null
    ip netns exec $A snmpget -v1 -c public -r 0 10.9.0.2 .1.3.6.1.2.1.1.99.0 >/dev/null 2>&1
    SNMP_PERSISTENT_DIR=$work/snmp/client ip netns exec $A snmpget -v3 -u alice -l authNoPriv -a MD5 \
        -A test-only-passphrase -r 0 10.9.0.2 .1.3.6.1.2.1.1.5.0 >/dev/null 2>&1
    SNMP_PERSISTENT_DIR=$work/snmp/client ip netns exec $A snmptrap -v1 -c public 10.9.0.2:162 \
        .1.3.6.1.4.1.8072 10.9.0.1 6 5 '' .1.3.6.1.2.1.1.5.0 s trap-v1 >/dev/null 2>&1
    finish 8
    ;;
telnet)
    # telnetd expects its connection on standard input, as from inetd; cat
    # stands in for the login program.
    ip netns exec $B python3 -c 'import os, socket
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("10.9.0.2", 23)); s.listen(1); c, _ = s.accept()
for fd in (0, 1, 2): os.dup2(c.fileno(), fd)
os.execv("/usr/sbin/telnetd", ["telnetd", "-h", "-E", "/bin/cat"])' >"$work/telnetd.log" 2>&1 &
    echo $! >"$work/telnetd.pid"
    sleep 1
    capture telnet-live 30 "tcp port 23"
    (sleep 2; printf 'hello\r\n'; sleep 2) | ip netns exec $A timeout 6 telnet 10.9.0.2 23 >/dev/null 2>&1
    finish 5
    ;;
dhcp6)
    ip netns exec $B dnsmasq --keep-in-foreground --no-daemon --port=0 --interface=wlb \
        --dhcp-range=2001:db8:9::100,2001:db8:9::1ff,64 --dhcp-option=option6:dns-server,[2001:db8:9::2] \
        --dhcp-option=option6:domain-search,example.com --pid-file="$work/dnsmasq.pidf" \
        --dhcp-leasefile="$work/leases" >"$work/dnsmasq.log" 2>&1 &
    echo $! >"$work/dnsmasq.pid"
    sleep 1
    capture dhcp6-live 6 "udp port 546 or udp port 547"
    ip netns exec $A timeout 10 dhclient -6 -1 -v -sf /bin/true -lf "$work/dhclient.leases" \
        -pf "$work/dhclient.pidf" wla >"$work/dhclient.log" 2>&1
    finish 4
    ;;
flows)
    # The flows of a capture file, exported as NetFlow version 5, then 1.
    capture cnfp-live 2 "udp port 2055"
    for v in 5 1; do
        ip netns exec $A softflowd -d -r "$flowsource" -n 10.9.0.2:2055 -v $v \
            >"$work/softflowd.log" 2>&1
    done
    finish 5
    ;;
esac
done
