#!/usr/bin/env bash
# Captures the RPKI to router protocol between stayrtr (serving a small local
# JSON set of ROAs) and BIRD 2's rpki client on TCP port 323, in two network
# namespaces made for this run (removed afterwards). Documentation addresses
# only. Writes OUT.pcap (second argument).
#
#   capture-rpki.sh WIRELENS OUT.pcap      (as root; needs stayrtr and bird2)
set -u
wl=$1 out=$2
[ "$(id -u)" = 0 ] || { echo "skip: needs root"; exit 77; }
command -v stayrtr >/dev/null && command -v bird >/dev/null || { echo "skip: needs stayrtr and bird2"; exit 77; }

tag=$$
nsa=rtrA$tag nsb=rtrB$tag ifa=rta$tag ifb=rtb$tag
work=$(mktemp -d /tmp/wirelens-rpki.XXXXXX) || exit 1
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
    ip -n "$nsa" link set "$ifa" up && ip -n "$nsb" link set "$ifb" up ||
    { echo "FAIL setting up the namespaces"; exit 1; }

cat >"$work/vrps.json" <<EOF
{"roas": [
 {"prefix": "192.0.2.0/24", "maxLength": 24, "asn": "AS64496"},
 {"prefix": "198.51.100.0/22", "maxLength": 24, "asn": "AS64497"},
 {"prefix": "2001:db8::/32", "maxLength": 48, "asn": "AS64498"}
]}
EOF
cat >"$work/bird.conf" <<EOF
router id 192.0.2.2;
roa4 table r4;
roa6 table r6;
protocol rpki cache {
  roa4 { table r4; };
  roa6 { table r6; };
  remote 198.51.100.1 port 323;
  retry keep 5;
}
EOF

ip netns exec "$nsa" "$wl" -i "$ifa" -n -U -w "$work/cap.pcap" 'tcp port 323' 2>"$work/wl.err" &
pids+=($!)
sleep 1
ip netns exec "$nsa" stayrtr -bind 198.51.100.1:323 -cache "$work/vrps.json" -checktime=false \
    -metrics.addr 127.0.0.1:9847 -protocol 1 >"$work/stayrtr.log" 2>&1 &
pids+=($!)
sleep 2
ip netns exec "$nsb" bird -f -c "$work/bird.conf" -s "$work/bird.ctl" >"$work/bird.out" 2>&1 &
pids+=($!)
sleep 8
kill -INT "${pids[0]}" 2>/dev/null
sleep 1
cp "$work/cap.pcap" "$out" || { cat "$work"/*.log "$work/wl.err"; exit 1; }
echo "wrote $out"
