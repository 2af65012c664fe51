#!/usr/bin/env bash
# Live capture on a veth pair between two network namespaces made for this
# run (and removed afterwards, whatever happens). Only raw frames of the local
# experimental ethertype 0x88b5 and documentation addresses are used; every
# sender and capture is bounded in count and time.
#
#   run-live.sh WIRELENS PCAPRECS      (as root; exit 77 means skipped)
set -u
wl=$1 recs=$2
here=$(cd "$(dirname "$0")" && pwd)
send=$here/sendframes.py

[ "$(id -u)" = 0 ] || { echo "skip: live capture needs root"; exit 77; }
command -v ip >/dev/null && [ -x /usr/bin/python3 ] || { echo "skip: needs iproute2 and python3"; exit 77; }

tag=$$
nsa=wlA$tag nsb=wlB$tag ifa=wla$tag ifb=wlb$tag
maca=02:00:00:00:00:01 macb=02:00:00:00:00:02
work=$(mktemp -d /tmp/wirelens-live.XXXXXX) || exit 1
chmod 755 "$work"
export TZ=UTC0 LC_ALL=C

pids=()
teardown() {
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
    ip -n "$nsa" link set "$ifa" address "$maca" addrgenmode none up &&
    ip -n "$nsb" link set "$ifb" address "$macb" addrgenmode none up ||
    { echo "FAIL setting up the namespaces"; exit 1; }

cd "$work" || exit 1
fail=0
pass() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }

# Frames from the peer arrive on ifa ("in"); frames sent on ifa itself leave
# it ("out").
send_in() { timeout 10 ip netns exec "$nsb" /usr/bin/python3 "$send" "$ifb" "$macb" "$maca" "$@"; }
send_out() { timeout 10 ip netns exec "$nsa" /usr/bin/python3 "$send" "$ifa" "$maca" "$macb" "$@"; }
in_line() { echo "$macb > $maca, Unknown Ethertype (0x88b5), length $1: "; }
out_line() { echo "$maca > $macb, Unknown Ethertype (0x88b5), length $1: "; }

# capture NAME ARGS...: wirelens in namespace A, bounded in time, stdout in
# NAME.out and stderr in NAME.err (both in NAME.out with COMBINED=1). Returns
# once the "listening on" line is there, with the process id in $cpid.
capture() {
    local name=$1
    shift
    local errf=$name.err
    if [ "${COMBINED:-0}" = 1 ]; then
        timeout -s KILL 20 ip netns exec "$nsa" "$wl" "$@" >"$name.out" 2>&1 </dev/null &
        errf=$name.out
    else
        timeout -s KILL 20 ip netns exec "$nsa" "$wl" "$@" >"$name.out" 2>"$name.err" </dev/null &
    fi
    tpid=$!
    pids+=("$tpid")
    cpid=
    for _ in $(seq 1 100); do
        [ -z "$cpid" ] && cpid=$(cat "/proc/$tpid/task/$tpid/children" 2>/dev/null | tr -d ' ')
        grep -q "listening on" "$errf" 2>/dev/null && [ -n "$cpid" ] && return 0
        kill -0 "$tpid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
# finish: waits for the capture; its status in $rc.
finish() {
    wait "$tpid"
    rc=$?
}
# lines_in FILE N: waits (at most 5 s) until FILE has N lines.
lines_in() {
    for _ in $(seq 1 100); do
        [ "$(wc -l <"$1")" -ge "$2" ] && return 0
        sleep 0.05
    done
    return 1
}

nov4="wirelens: WARNING: $ifa: no IPv4 address assigned"
quiet="wirelens: verbose output suppressed, use -v or -vv for full protocol decode"
listening="listening on $ifa, link-type EN10MB (Ethernet), capture size 65535 bytes"
counters() {  # the end-of-capture counters for N packets
    local s=s
    [ "$1" = 1 ] && s=
    printf '%s\n' "$1 packet$s captured" "$1 packet$s received by filter" "0 packets dropped by kernel"
}

# ---- capture of sent frames with -c ------------------------------------------

if capture basic -i "$ifa" -n -t -q -c 3 ether proto 0x88b5; then
    send_in 3 60 10
    finish
    want_out=$(in_line 60; in_line 70; in_line 80)
    want_err=$(echo "$nov4"; echo "$quiet"; echo "$listening"; counters 3)
    if [ "$rc" = 0 ] && [ "$(cat basic.out)" = "$want_out" ] && [ "$(cat basic.err)" = "$want_err" ]; then
        pass "-c 3: three frames, the look-up warning, listening line and counters"
    else
        bad "basic: exit $rc"; diff <(echo "$want_out"; echo "$want_err") <(cat basic.out basic.err)
    fi
else
    bad "basic: no listening line: $(cat basic.err)"
fi

# ---- device choice and listings ----------------------------------------------

ip netns exec "$nsa" timeout 10 "$wl" -D >list.out 2>list.err </dev/null
rc=$?
index=$(sed -n "s/^\([0-9]*\)\.$ifa\$/\1/p" list.out)
if [ "$rc" = 0 ] && [ -n "$index" ]; then
    pass "-D lists $index.$ifa"
else
    bad "-D: exit $rc, no line for $ifa: $(cat list.out)"
fi

if capture dflt -n -t -q -c 1 ether proto 0x88b5; then
    send_in 1 60
    finish
    [ "$rc" = 0 ] && grep -qx "$listening" dflt.err && [ "$(cat dflt.out)" = "$(in_line 60)" ] &&
        pass "no -i: the default device is $ifa" || bad "default device: exit $rc: $(cat dflt.err)"
else
    bad "default device: no listening line: $(cat dflt.err)"
fi

if [ -n "$index" ] && capture byindex -i "$index" -n -t -q -c 1 ether proto 0x88b5; then
    send_in 1 61
    finish
    [ "$rc" = 0 ] && grep -qx "$listening" byindex.err && [ "$(cat byindex.out)" = "$(in_line 61)" ] &&
        pass "-i $index picks $ifa" || bad "-i by index: exit $rc: $(cat byindex.err)"
else
    bad "-i by index: no capture"
fi

ip netns exec "$nsa" timeout 10 "$wl" -i "$ifa" -L >dlts.out 2>dlts.err </dev/null
rc=$?
want=$(printf '%s\n' "Data link types for $ifa (use option -y to set):" \
    "  DOCSIS (DOCSIS) (printing not supported)" "  EN10MB (Ethernet)")
[ "$rc" = 0 ] && [ "$(cat dlts.err)" = "$want" ] && [ ! -s dlts.out ] &&
    pass "-L lists the link types, last first" || { bad "-L: exit $rc"; cat dlts.err; }

ip netns exec "$nsa" timeout 10 "$wl" -i "$ifa" -J >ts.out 2>ts.err </dev/null
rc=$?
first=$(head -n 1 ts.err)
if [ "$rc" = 0 ] && { { [ "$first" = "Time stamp type cannot be set for $ifa" ] && [ "$(wc -l <ts.err)" = 1 ]; } ||
    { [ "$first" = "Time stamp types for $ifa (use option -j to set):" ] && [ "$(wc -l <ts.err)" -ge 2 ] &&
        ! tail -n +2 ts.err | grep -qvE '^  ([a-z_]+ \(.+\)|[0-9]+)$'; }; }; then
    pass "-J lists the time-stamp types"
else
    bad "-J: exit $rc"; cat ts.err
fi

# ---- -y -----------------------------------------------------------------------

if capture yeth -i "$ifa" -y EN10MB -n -t -q -c 1 ether proto 0x88b5; then
    send_in 1 60
    finish
    want_err=$(echo "wirelens: data link type EN10MB"; echo "$nov4"; echo "$quiet"; echo "$listening"; counters 1)
    [ "$rc" = 0 ] && [ "$(cat yeth.err)" = "$want_err" ] && [ "$(cat yeth.out)" = "$(in_line 60)" ] &&
        pass "-y EN10MB" || { bad "-y EN10MB: exit $rc"; cat yeth.err; }
else
    bad "-y EN10MB: no listening line: $(cat yeth.err)"
fi

ip netns exec "$nsa" timeout 10 "$wl" -i "$ifa" -y DOCSIS -n >ydoc.out 2>ydoc.err </dev/null
rc=$?
want_err=$(echo "wirelens: data link type DOCSIS"; echo "$nov4"
    echo "wirelens: packet printing is not supported for link type DOCSIS: use -w")
[ "$rc" = 1 ] && [ "$(cat ydoc.err)" = "$want_err" ] &&
    pass "-y DOCSIS cannot be printed" || { bad "-y DOCSIS printing: exit $rc"; cat ydoc.err; }

if capture ydocw -i "$ifa" -y DOCSIS -w "$work/docsis.pcap" -c 1; then
    send_in 1 60
    finish
    [ "$rc" = 0 ] && [ "$("$recs" -H docsis.pcap)" = "linktype 143 snaplen 65535" ] &&
        [ "$("$recs" docsis.pcap | cut -d' ' -f2-)" = "60 60 $(/usr/bin/python3 "$send" - "$macb" "$maca" 1 60)" ] &&
        pass "-y DOCSIS is written with -w" || { bad "-y DOCSIS -w: exit $rc"; cat ydocw.err; }
else
    bad "-y DOCSIS -w: no listening line: $(cat ydocw.err)"
fi

# ---- direction, promiscuous mode, snapshot length, buffer, time stamps -------

if capture pin -i "$ifa" -P in -n -t -q -c 2 ether proto 0x88b5; then
    send_out 1 90
    send_in 2 60
    finish
    [ "$rc" = 0 ] && [ "$(cat pin.out)" = "$(in_line 60; in_line 60)" ] &&
        pass "-P in: only arriving frames" || bad "-P in: exit $rc: $(cat pin.out)"
else
    bad "-P in: no listening line: $(cat pin.err)"
fi

if capture pout -i "$ifa" -P OUT -n -t -q -c 2 ether proto 0x88b5; then
    send_in 1 60
    send_out 2 90
    finish
    [ "$rc" = 0 ] && [ "$(cat pout.out)" = "$(out_line 90; out_line 90)" ] &&
        pass "-P OUT: only leaving frames" || bad "-P out: exit $rc: $(cat pout.out)"
else
    bad "-P out: no listening line: $(cat pout.err)"
fi

promisc() { ip -n "$nsa" -d link show "$ifa" | grep -o 'promiscuity [0-9]*'; }
if capture nop -i "$ifa" -p -n -t -q -c 1 ether proto 0x88b5; then
    during_p=$(promisc)
    send_in 1 60
    finish
    rc_p=$rc
    if capture prom -i "$ifa" -n -t -q -c 1 ether proto 0x88b5; then
        during=$(promisc)
        send_in 1 60
        finish
    fi
    [ "$rc_p" = 0 ] && [ "$rc" = 0 ] && [ "$during_p" = "promiscuity 0" ] && [ "$during" = "promiscuity 1" ] &&
        [ "$(cat nop.out)" = "$(in_line 60)" ] &&
        pass "-p leaves promiscuous mode off" || bad "-p: [$during_p] without -p [$during]"
else
    bad "-p: no listening line: $(cat nop.err)"
fi

if capture snap -i "$ifa" -s 100 -w "$work/snap.pcap" -c 1; then
    send_in 1 200
    finish
    frame=$(/usr/bin/python3 "$send" - "$macb" "$maca" 1 200)
    [ "$rc" = 0 ] && grep -qx "wirelens: listening on $ifa, link-type EN10MB (Ethernet), capture size 100 bytes" snap.err &&
        [ "$("$recs" -H snap.pcap)" = "linktype 1 snaplen 100" ] &&
        [ "$("$recs" snap.pcap | cut -d' ' -f2-)" = "100 200 ${frame:0:200}" ] &&
        pass "-s 100 on the device: frames cut at 100 bytes" || { bad "-s 100: exit $rc"; cat snap.err; }
else
    bad "-s 100: no listening line: $(cat snap.err)"
fi

if capture bj -i "$ifa" -B 2048 -j adapter_unsynced -n -t -q -c 1 ether proto 0x88b5; then
    send_in 1 60
    finish
    # The device has host time stamps only: an unsupported type is a warning.
    want_err=$(echo "wirelens: WARNING: $ifa: That type of time stamp is not supported by that device"
        echo "$nov4"; echo "$quiet"; echo "$listening"; counters 1)
    [ "$rc" = 0 ] && [ "$(cat bj.err)" = "$want_err" ] && [ "$(cat bj.out)" = "$(in_line 60)" ] &&
        pass "-B 2048 and -j: buffer set, an unsupported type warned about" || { bad "-B -j: exit $rc"; cat bj.err; }
else
    bad "-B -j: no listening line: $(cat bj.err)"
fi

# ---- activation errors ---------------------------------------------------------

ip netns exec "$nsa" timeout 10 "$wl" -i "nosuch$tag" >nodev.out 2>nodev.err </dev/null
rc=$?
[ "$rc" = 1 ] && [ "$(head -n 1 nodev.err)" = "wirelens: nosuch$tag: No such device exists" ] &&
    [ "$(wc -l <nodev.err)" = 2 ] && tail -n 1 nodev.err | grep -qx '(.*)' &&
    pass "an unknown device: its error and libpcap's text" || { bad "unknown device: exit $rc"; cat nodev.err; }

ip netns exec "$nsa" timeout 10 "$wl" -i "$ifa" -I >mon.out 2>mon.err </dev/null
rc=$?
[ "$rc" = 1 ] && [ "$(cat mon.err)" = "wirelens: $ifa: That device doesn't support monitor mode" ] &&
    pass "-I on a veth: no monitor mode" || { bad "-I: exit $rc"; cat mon.err; }

# ---- signals -------------------------------------------------------------------

# SIGINT mid-capture: a newline after the packet lines, the counters, status 0.
if capture int -i "$ifa" -l -n -t -q ether proto 0x88b5; then
    send_in 2 60
    lines_in int.out 2
    kill -INT "$cpid"
    finish
    want_err=$(echo "$nov4"; echo "$quiet"; echo "$listening"; counters 2)
    [ "$rc" = 0 ] && [ "$(cat int.out; echo .)" = "$(in_line 60; in_line 60; echo; echo .)" ] &&
        [ "$(cat int.err)" = "$want_err" ] &&
        pass "SIGINT: newline, counters, exit 0" || { bad "SIGINT: exit $rc"; cat int.out int.err; }
else
    bad "SIGINT: no listening line: $(cat int.err)"
fi

# Printing into a pipe whose reader leaves after the first line: the run
# ends with the error of the write that failed, status 1.
(
    timeout -s KILL 20 ip netns exec "$nsa" "$wl" -i "$ifa" -l -n -t -q ether proto 0x88b5 \
        2>pipe.err </dev/null | head -n 1 >pipe.out
    echo "${PIPESTATUS[0]}" >pipe.rc
) &
ppid_=$!
pids+=("$ppid_")
for _ in $(seq 1 100); do grep -q "listening on" pipe.err 2>/dev/null && break; sleep 0.05; done
send_in 1 60
lines_in pipe.out 1
sleep 0.2
send_in 3 60 0 0.1
wait "$ppid_"
[ "$(cat pipe.rc)" = 1 ] && [ "$(tail -n 1 pipe.err)" = "wirelens: error writing standard output: Broken pipe" ] &&
    pass "a pipe closed by its reader: the write's own error, exit 1" ||
    { bad "closed pipe: exit $(cat pipe.rc)"; cat pipe.err; }

# SIGINT right after a burst: what the kernel has already received is
# collected before the capture is closed, so the file holds every packet the
# counters call received by the filter, in order.
if capture drain -i "$ifa" -w "$work/drain.pcap" ether proto 0x88b5; then
    send_in 50 60 1
    kill -INT "$cpid"
    finish
    recv=$(sed -n 's/^\([0-9]*\) packets\{0,1\} received by filter$/\1/p' drain.err)
    "$recs" drain.pcap 2>&1 | cut -d' ' -f4 >drain.frames
    [ "$rc" = 0 ] && [ "$recv" = 50 ] && [ "$(tail -n 3 drain.err)" = "$(counters 50)" ] &&
        [ "$(cat drain.frames)" = "$(/usr/bin/python3 "$send" - "$macb" "$maca" 50 60 1)" ] &&
        pass "SIGINT after a burst: all $recv packets received by the filter are written" ||
        { bad "SIGINT after a burst: exit $rc, $(wc -l <drain.frames) packets written"; cat drain.err; }
else
    bad "SIGINT after a burst: no listening line: $(cat drain.err)"
fi

# SIGUSR1 while waiting for packets: the short counter line, then the capture
# goes on to its -c count.
if COMBINED=1 capture usr1 -i "$ifa" -l -n -t -q -c 4 ether proto 0x88b5; then
    send_in 2 60
    lines_in usr1.out 5
    kill -USR1 "$cpid"
    lines_in usr1.out 6
    send_in 2 60
    finish
    want=$(echo "$nov4"; echo "$quiet"; echo "$listening"; in_line 60; in_line 60
        echo "wirelens: 2 packets captured, 2 packets received by filter, 0 packets dropped by kernel"
        in_line 60; in_line 60; counters 4)
    [ "$rc" = 0 ] && [ "$(cat usr1.out)" = "$want" ] &&
        pass "SIGUSR1: counters between packets, the capture goes on" || { bad "SIGUSR1: exit $rc"; cat usr1.out; }
else
    bad "SIGUSR1: no listening line: $(cat usr1.out)"
fi

# Many SIGUSR1 while frames arrive: every line is a whole packet line or a
# whole counter line, and the packets come in order.
if COMBINED=1 capture storm -i "$ifa" -n -t -q -c 40 ether proto 0x88b5; then
    (for _ in $(seq 1 150); do kill -USR1 "$cpid" 2>/dev/null || break; sleep 0.01; done) &
    spid=$!
    pids+=("$spid")
    send_in 40 60 1 0.005
    finish
    wait "$spid"
    tail -n +4 storm.out | head -n -3 >storm.body
    grep -vxE 'wirelens: [0-9]+ packets? captured, [0-9]+ packets? received by filter, [0-9]+ packets? dropped by kernel' \
        storm.body >storm.packets
    nstats=$(($(wc -l <storm.body) - $(wc -l <storm.packets)))
    [ "$rc" = 0 ] && [ "$(cat storm.packets)" = "$(for i in $(seq 60 99); do in_line "$i"; done)" ] &&
        [ "$nstats" -ge 1 ] && [ "$(tail -n 3 storm.out)" = "$(counters 40)" ] &&
        pass "SIGUSR1 during a burst: $nstats counter lines, none inside a packet line" ||
        { bad "SIGUSR1 burst: exit $rc, $nstats counter lines"; cat storm.out; }
else
    bad "SIGUSR1 burst: no listening line: $(cat storm.out)"
fi

# -w with -v: "Got %u\r" once a second; SIGUSR1 works while writing too.
if capture got -i "$ifa" -w "$work/got.pcap" -v -c 3 ether proto 0x88b5; then
    send_in 2 60
    sleep 1.5
    kill -USR1 "$cpid"
    sleep 0.8
    send_in 1 60
    finish
    # "Got %u\r" returns to the start of its line: what follows overwrites it.
    tr '\r' '\n' <got.err >got.lines
    [ "$rc" = 0 ] && grep -q $'Got 2\r' got.err &&
        grep -qx "wirelens: 2 packets captured, 2 packets received by filter, 0 packets dropped by kernel" got.lines &&
        grep -qx "wirelens: listening on $ifa, link-type EN10MB (Ethernet), capture size 65535 bytes" got.lines &&
        [ "$("$recs" got.pcap | wc -l)" = 3 ] && [ "$(tail -n 3 got.lines)" = "$(counters 3)" ] &&
        pass "-w -v: Got 2 once a second, SIGUSR1 counters" || { bad "-w -v: exit $rc"; cat -A got.err; }
else
    bad "-w -v: no listening line: $(cat got.err)"
fi

# ---- privileges and secrets ----------------------------------------------------

mkdir -m 777 zdir
if capture zu -i "$ifa" -Z nobody -M "s3cretM$tag" -E "s3cretE$tag" -w "$work/zdir/out" -c 1 ether proto 0x88b5; then
    uids=$(awk '/^Uid:/ { print $2, $3, $4, $5 }' "/proc/$cpid/status")
    gids=$(awk '/^Gid:/ { print $2, $3, $4, $5 }' "/proc/$cpid/status")
    cmdline=$(tr '\0' ' ' <"/proc/$cpid/cmdline")
    send_in 1 60
    finish
    gid=$(id -g nobody)
    [ "$rc" = 0 ] && [ "$uids" = "65534 65534 65534 65534" ] && [ "$gids" = "$gid $gid $gid $gid" ] &&
        [ "$(stat -c %U zdir/out)" = nobody ] && [ "$("$recs" zdir/out | wc -l)" = 1 ] &&
        pass "-Z nobody: the ids changed, the file belongs to nobody" ||
        { bad "-Z nobody: exit $rc, uids [$uids] gids [$gids]"; cat zu.err; }
    case $cmdline in
        *s3cret*) bad "the -M or -E secret shows in the process list: $cmdline" ;;
        *" -M "*" -E "*) pass "-M and -E secrets are blanked in the process list" ;;
        *) bad "unexpected command line: $cmdline" ;;
    esac
else
    bad "-Z nobody: no listening line: $(cat zu.err)"
fi

ip netns exec "$nsa" timeout 10 "$wl" -i "$ifa" -Z "nosuch$tag" -c 1 >zn.out 2>zn.err </dev/null
rc=$?
[ "$rc" = 1 ] && [ "$(tail -n 1 zn.err)" = "wirelens: Couldn't find user 'nosuch$tag'" ] &&
    pass "-Z with an unknown user" || { bad "-Z unknown user: exit $rc"; cat zn.err; }

# Installed set-user-ID root and run by nobody: every id is given up before
# any file is opened. Skipped where set-user-ID is not honoured.
mkdir suid
cp "$wl" suid/wirelens && cp /usr/bin/id suid/id && chmod 6755 suid/wirelens && chmod 4755 suid/id
if [ "$(setpriv --reuid=65534 --regid=65534 --clear-groups suid/id -u 2>/dev/null)" = 0 ]; then
    mkfifo suid/list
    setpriv --reuid=65534 --regid=65534 --clear-groups suid/wirelens -V - -w /dev/null \
        <suid/list >suid.out 2>suid.err &
    spid=$!
    pids+=("$spid")
    exec 4>suid/list
    # -V - waits for the list on standard input, long after the ids are final.
    uids=
    for _ in $(seq 1 100); do
        if [ "$(readlink "/proc/$spid/exe")" = "$work/suid/wirelens" ]; then
            uids=$(awk '/^Uid:/ { print $2, $3, $4, $5 }' "/proc/$spid/status")
            [ "$uids" = "65534 65534 65534 65534" ] && break
        fi
        sleep 0.02
    done
    gids=$(awk '/^Gid:/ { print $2, $3, $4, $5 }' "/proc/$spid/status")
    exec 4>&-
    wait "$spid"
    rc=$?
    [ "$uids" = "65534 65534 65534 65534" ] && [ "$gids" = "65534 65534 65534 65534" ] &&
        [ "$rc" = 1 ] && [ "$(cat suid.err)" = "wirelens: Nothing in -" ] &&
        pass "set-user-ID root run by nobody: real, effective and saved ids dropped" ||
        { bad "set-user-ID: uids [$uids] gids [$gids] exit $rc"; cat suid.err; }
else
    echo "skip set-user-ID (not honoured here)"
fi

# ---- the network look-up ---------------------------------------------------------

ip -n "$nsa" addr add 192.0.2.1/24 dev "$ifa"
if capture v4 -i "$ifa" -n -t -q -c 1 ether proto 0x88b5; then
    send_in 1 60
    finish
    want_err=$(echo "$quiet"; echo "$listening"; counters 1)
    [ "$rc" = 0 ] && [ "$(cat v4.err)" = "$want_err" ] &&
        pass "with an IPv4 address: no look-up warning" || { bad "IPv4 address: exit $rc"; cat v4.err; }
else
    bad "IPv4 address: no listening line: $(cat v4.err)"
fi

# ---- the loopback device and "any" ------------------------------------------------
# Real traffic on lo inside namespace A, UDP from 127.0.0.1.40000 to
# 127.0.0.1.9999, decoded from the loopback device (Ethernet framing) and from
# "any" (Linux cooked capture, which may see each datagram twice).

udp_lo() {
    timeout 10 ip netns exec "$nsa" /usr/bin/python3 -c '
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 40000))
for _ in range(int(sys.argv[1])):
    s.sendto(b"hello", ("127.0.0.1", 9999))
' "$1"
}
lo_line="IP 127.0.0.1.40000 > 127.0.0.1.9999: UDP, length 5"
for dev in lo any; do
    if capture "dev-$dev" -i "$dev" -n -t -c 2 udp dst port 9999; then
        udp_lo 2
        finish
        [ "$rc" = 0 ] && [ "$(cat "dev-$dev.out")" = "$(printf '%s\n%s' "$lo_line" "$lo_line")" ] &&
            pass "-i $dev decodes UDP on the loopback device" ||
            { bad "-i $dev: exit $rc"; cat "dev-$dev.out" "dev-$dev.err"; }
    else
        bad "-i $dev: no listening line: $(cat "dev-$dev.err")"
    fi
done

exit $fail
