#!/bin/sh
# Captures SMB1 (NT1) and NetBIOS traffic between Samba's smbd and nmbd in one
# network namespace and smbclient and nmblookup in another, into OUT.pcap
# (default /tmp/smb-samba.pcap). Needs root and Debian's samba and smbclient.
# The daemons run in a session of their own: Samba signals its whole process
# group when it stops.
#   tests/live/capture-smb-samba.sh LIVECAP [OUT.pcap]
set -eu
livecap=$1 out=${2:-/tmp/smb-samba.pcap}
a=wlsa$$ b=wlsb$$
dir=$(mktemp -d)
cleanup() {
    set +e
    for p in "$dir"/*.pid; do [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null; done
    # smbd starts samba-dcerpcd on demand: end what is left in the namespaces
    for n in $a $b; do ip netns pids $n 2>/dev/null | xargs -r kill 2>/dev/null; done
    sleep 1
    ip netns del $a 2>/dev/null; ip netns del $b 2>/dev/null; rm -rf "$dir"
}
trap cleanup EXIT
ip netns add $a
ip netns add $b
ip link add veth0 netns $a type veth peer name veth1 netns $b
ip -n $a addr add 10.9.0.1/24 broadcast 10.9.0.255 dev veth0
ip -n $b addr add 10.9.0.2/24 broadcast 10.9.0.255 dev veth1
ip -n $a link set veth0 up
ip -n $b link set veth1 up
ip -n $a link set lo up
ip -n $b link set lo up
mkdir -p "$dir/share" "$dir/s" "$dir/c"
echo "hello from samba" > "$dir/share/readme.txt"
echo "a file from the client" > "$dir/upload.txt"
for side in s c; do
    d=$dir/$side
    mkdir -p "$d/lock" "$d/state" "$d/cache" "$d/private" "$d/ncalrpc"
    cat > "$d/smb.conf" <<CONF
[global]
    workgroup = WG
    netbios name = $( [ $side = s ] && echo SRV || echo CLI )
    server role = standalone server
    server min protocol = NT1
    server max protocol = NT1
    client min protocol = NT1
    client max protocol = NT1
    interfaces = $( [ $side = s ] && echo veth0 || echo veth1 )
    bind interfaces only = yes
    lock directory = $d/lock
    state directory = $d/state
    cache directory = $d/cache
    pid directory = $d
    private dir = $d/private
    ncalrpc dir = $d/ncalrpc
    log file = $d/log.%m
    map to guest = Bad User
    load printers = no
    printing = bsd
    printcap name = /dev/null
    disable spoolss = yes
[share]
    path = $dir/share
    guest ok = yes
    read only = no
    force user = root
CONF
done
sleep 2
ip netns exec $b "$livecap" veth1 400 40 "$out" &
cap=$!
sleep 1
ip netns exec $a setsid smbd -F --no-process-group -s "$dir/s/smb.conf" -d 0 & echo $! > "$dir/smbd.pid"
ip netns exec $a setsid nmbd -F --no-process-group -s "$dir/s/smb.conf" -d 0 & echo $! > "$dir/nmbd.pid"
sleep 6
C="ip netns exec $b"
$C nmblookup -s "$dir/c/smb.conf" -B 10.9.0.255 SRV || true
$C nmblookup -s "$dir/c/smb.conf" -A 10.9.0.1 || true
$C smbclient -s "$dir/c/smb.conf" -N -m NT1 //10.9.0.1/share \
    -c "ls; get readme.txt $dir/got.txt; put $dir/upload.txt upload.txt; mkdir sub; rmdir sub; del upload.txt" || true
$C smbclient -s "$dir/c/smb.conf" -N -m NT1 -p 139 -L 10.9.0.1 || true
sleep 3
wait $cap || true
