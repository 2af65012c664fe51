#!/usr/bin/env bash
# Capture-file writing: rotation by size (-C) and time (-G), the ring of names
# (-W), the command on closed files (-z), flushing (-U), -V with -w, names that
# do not fit and destinations that fail. Every file written is read back and
# must hold exactly the packets that went in, in order and byte for byte.
#
#   run-writer.sh WIRELENS HEX2PCAP PCAPRECS WORKDIR
set -u
wl=$1 hex2pcap=$2 recs=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/../fixtures
split=$here/splitpcap.py

rm -rf "$work"
mkdir -p "$work" || exit 1
cd "$work" || exit 1
export TZ=UTC0 LC_ALL=C

fail=0
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done' EXIT
pass() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }

"$hex2pcap" "$fixtures/wr-big.hex" big.pcap || exit 1
"$hex2pcap" "$fixtures/wr-small.hex" small.pcap || exit 1
"$recs" big.pcap >big.recs || exit 1
"$recs" small.pcap >small.recs || exit 1
[ "$(wc -l <big.recs)" = 60 ] || { echo "fixture wr-big: expected 60 packets"; exit 1; }
/usr/bin/python3 "$split" small.pcap small >/dev/null || exit 1
/usr/bin/python3 "$split" big.pcap big >/dev/null || exit 1
record=16+60000  # bytes of one record of big.pcap

# same_packets CASE REFERENCE RANGES FILE...: the files, read in the order
# given, hold the packets RANGES ("1-17 18-34", lines of REFERENCE), no more.
same_packets() {
    local name=$1 ref=$2 ranges=$3 r
    shift 3
    for r in $ranges; do sed -n "${r%-*},${r#*-}p" "$ref"; done >"$name.expected"
    if ! "$recs" "$@" >"$name.actual" 2>"$name.recs-err"; then
        bad "$name: output unreadable: $(cat "$name.recs-err")"
        return 1
    fi
    if ! cmp -s "$name.expected" "$name.actual"; then
        bad "$name: packets differ from those written ($(wc -l <"$name.actual") read)"
        return 1
    fi
}

# files_are CASE DIR NAME...: DIR holds exactly these files.
files_are() {
    local name=$1 dir=$2
    shift 2
    local want have
    want=$(printf '%s\n' "$@" | sort)
    have=$(cd "$dir" && ls -1A | sort)
    [ "$want" = "$have" ] || { bad "$name: files [$(echo $have)], expected [$(echo $want)]"; return 1; }
}

# The size rule: the test comes before each write, so every file but the
# last ends past 1,000,000 bytes by less than the packet that crossed it.
sizes_ok() {
    local name=$1 f s
    shift
    for f in "$@"; do
        s=$(stat -c %s "$f")
        if [ "$s" -le 1000000 ] || [ $((s - (record))) -gt 1000000 ]; then
            bad "$name: $f has $s bytes"
            return 1
        fi
    done
}

# run CASE ARGS...: wirelens bounded in time; status in $rc, stderr in CASE.err.
run() {
    local name=$1
    shift
    timeout 60 "$wl" "$@" >"$name.out" 2>"$name.err" </dev/null
    rc=$?
}

# Waits for the start of a second: time rotation compares whole seconds.
align_second() {
    while [ $((10#$(date +%N))) -gt 150000000 ]; do sleep 0.02; done
}

# ---- size rotation -----------------------------------------------------------

mkdir c
run c -r big.pcap -w c/out -C 1
if [ "$rc" = 0 ] && files_are C1 c out out1 out2 out3 &&
    same_packets C1 big.recs "1-17 18-34 35-51 52-60" c/out c/out1 c/out2 c/out3 &&
    sizes_ok C1 c/out c/out1 c/out2; then
    pass "-C 1: out, out1, out2, out3, each just past the limit"
else
    [ "$rc" = 0 ] || bad "C1: exit $rc: $(cat c.err)"
fi

mkdir cw3
run cw3 -r big.pcap -w cw3/out -C 1 -W 3
if [ "$rc" = 0 ] && files_are CW3 cw3 out0 out1 out2 &&
    same_packets CW3 big.recs "18-34 35-51 52-60" cw3/out1 cw3/out2 cw3/out0; then
    pass "-C 1 -W 3: the ring wraps onto out0"
else
    [ "$rc" = 0 ] || bad "CW3: exit $rc"
fi

mkdir cw10 cw11
run cw10 -r big.pcap -w cw10/out -C 1 -W 10
rc10=$rc
run cw11 -r big.pcap -w cw11/out -C 1 -W 11
if [ "$rc10" = 0 ] && [ "$rc" = 0 ] && files_are CW10 cw10 out0 out1 out2 out3 &&
    files_are CW11 cw11 out00 out01 out02 out03 &&
    same_packets CW10 big.recs "1-17 18-34 35-51 52-60" cw10/out0 cw10/out1 cw10/out2 cw10/out3 &&
    same_packets CW11 big.recs "1-17 18-34 35-51 52-60" cw11/out00 cw11/out01 cw11/out02 cw11/out03; then
    pass "-W 10 numbers with one digit, -W 11 with two"
else
    [ "$rc10" = 0 ] && [ "$rc" = 0 ] || bad "CW10/11: exit $rc10 $rc"
fi

mkdir cw1
run cw1 -r big.pcap -w cw1/out -C 1 -W 1
if [ "$rc" = 0 ] && files_are CW1 cw1 out && same_packets CW1 big.recs "52-60" cw1/out; then
    pass "-C 1 -W 1: every rotation reopens the bare name"
else
    [ "$rc" = 0 ] || bad "CW1: exit $rc"
fi

mkdir c0
run c0 -r big.pcap -w c0/out -C 0 -W 3
if [ "$rc" = 0 ] && files_are C0 c0 out && same_packets C0 big.recs "1-60" c0/out; then
    pass "-C 0: no size rotation"
else
    [ "$rc" = 0 ] || bad "C0: exit $rc"
fi

mkdir g0
run g0 -r small.pcap -w 'g0/out_%H' -G 0
if [ "$rc" = 0 ] && files_are G0 g0 'out_%H' && same_packets G0 small.recs "1-4" 'g0/out_%H'; then
    pass "-G 0: no time rotation, no expansion of the name"
else
    [ "$rc" = 0 ] || bad "G0: exit $rc"
fi

# -V: rotation goes on in the second file, on the capture now open: the
# files opened during the second input file (from out4 on, packet 69) take
# its snapshot length, 60000.
mkdir cv
sed 's/^@linktype 1$/@linktype 1\n@snaplen 60000/' "$fixtures/wr-big.hex" >big-snap.hex
"$hex2pcap" big-snap.hex big-snap.pcap || exit 1
printf '%s\n' "$work/big.pcap" "$work/big-snap.pcap" >cv.list
cat big.recs big.recs >big2.recs
run cv -V cv.list -w cv/out -C 1
snaps=$(cd cv && "$recs" -H out out1 out2 out3 out4 out5 out6 out7 | awk '{ print $4 }' | tr '\n' ' ')
if [ "$rc" = 0 ] && files_are CV cv out out1 out2 out3 out4 out5 out6 out7 &&
    same_packets CV big2.recs "1-120" cv/out cv/out1 cv/out2 cv/out3 cv/out4 cv/out5 cv/out6 cv/out7 &&
    [ "$snaps" = "65535 65535 65535 65535 60000 60000 60000 60000 " ] &&
    [ "$(grep -c '^reading from file' cv.err)" = 2 ]; then
    pass "-V with -C: rotation across input files"
else
    bad "CV: exit $rc, snapshot lengths [$snaps]: $(cat cv.err)"
fi

# ---- time rotation, fed slowly through a named pipe --------------------------

# feed_start: a pipe that the test writes into; opened read-write so that
# opening never blocks, and every write is bounded in time. The reader is
# started with descriptor 3 closed, or it would hold the pipe open itself.
feed_start() {
    rm -f "$1"
    mkfifo "$1" || exit 1
    exec 3<>"$1"
}
feed() { timeout 20 cat "$@" >&3; }
feed_end() { exec 3>&-; }

mkdir gw
feed_start gw.fifo
align_second
timeout 30 "$wl" -r gw.fifo -w 'gw/out-%s' -G 1 -W 3 >gw.out 2>gw.err </dev/null 3>&- &
wpid=$!
pids+=("$wpid")
feed small.hdr small.1
sleep 1.2
feed small.2
sleep 1.2
feed small.3
sleep 1.2
feed small.4
feed_end
wait "$wpid"
rc=$?
mapfile -t gfiles < <(cd gw && ls -1 | sort -t- -k2 -n)
if [ "$rc" = 0 ] && [ "$(tail -n 1 gw.err)" = "Maximum file limit reached: 3" ] && [ "${#gfiles[@]}" = 3 ] &&
    same_packets GW small.recs "1-1 2-2 3-3" "${gfiles[@]/#/gw/}"; then
    pass "-G 1 -W 3: three files, then the limit, exit 0"
else
    bad "GW: exit $rc, files [${gfiles[*]}], stderr: $(tr '\n' '|' <gw.err)"
fi

# -G with -C: at an interval change the number in the name starts again at 0,
# while the size count goes on (here from 1 to 2).
mkdir gc
feed_start gc.fifo
align_second
timeout 30 "$wl" -r gc.fifo -w 'gc/out-%s-' -G 2 -C 1 -W 3 >gc.out 2>gc.err </dev/null 3>&- &
wpid=$!
pids+=("$wpid")
feed big.hdr $(seq -f big.%g 1 20)
sleep 2.3
feed $(seq -f big.%g 21 40)
feed_end
wait "$wpid"
rc=$?
mapfile -t gfiles < <(cd gc && ls -1 | sort -t- -k2,2n -k3,3n)
t1=$(sed -n 's/^out-\([0-9]*\)-0$/\1/p' <<<"${gfiles[0]:-}")
t2=$(sed -n 's/^out-\([0-9]*\)-0$/\1/p' <<<"${gfiles[2]:-}")
if [ "$rc" = 0 ] && [ -n "$t1" ] && [ -n "$t2" ] && [ "$t2" -gt "$t1" ] &&
    [ "${gfiles[*]}" = "out-$t1-0 out-$t1-1 out-$t2-0 out-$t2-2" ] &&
    same_packets GC big.recs "1-17 18-20 21-37 38-40" "${gfiles[@]/#/gc/}"; then
    pass "-G 2 -C 1 -W 3: the number restarts at 0 in a new interval"
else
    bad "GC: exit $rc, files [${gfiles[*]}]"
fi

# -U: each packet is in the file as soon as it is written.
mkdir u
feed_start u.fifo
timeout 30 "$wl" -r u.fifo -w u/out -U >u.out 2>u.err </dev/null 3>&- &
wpid=$!
pids+=("$wpid")
feed small.hdr small.1
seen=0
for _ in $(seq 1 50); do
    if [ "$("$recs" u/out 2>/dev/null | wc -l)" = 1 ]; then
        seen=1
        break
    fi
    sleep 0.1
done
feed small.2 small.3 small.4
feed_end
wait "$wpid"
rc=$?
if [ "$seen" = 1 ] && [ "$rc" = 0 ] && same_packets U small.recs "1-4" u/out; then
    pass "-U: the first packet is in the file before the second arrives"
else
    bad "U: seen $seen, exit $rc"
fi

# ---- -z ----------------------------------------------------------------------

# The command gets the file name as its one argument, untouched by any shell.
mkdir z1 z1/o
cat >z1/rec.sh <<'EOF'
#!/bin/sh
[ $# = 1 ] || echo "argc $#" >>"${0%/*}/z.log"
printf '%s\n' "$1" >>"${0%/*}/z.log"
EOF
chmod +x z1/rec.sh
run z1 -r big.pcap -w 'z1/o/a b;c' -C 1 -z "$work/z1/rec.sh"
for _ in $(seq 1 50); do
    [ -f z1/z.log ] && [ "$(wc -l <z1/z.log)" -ge 3 ] && break
    sleep 0.1
done
want=$(printf '%s\n' 'z1/o/a b;c' 'z1/o/a b;c1' 'z1/o/a b;c2')
if [ "$rc" = 0 ] && [ "$(sort z1/z.log 2>/dev/null)" = "$want" ] &&
    files_are Z1 z1/o 'a b;c' 'a b;c1' 'a b;c2' 'a b;c3'; then
    pass "-z: the command gets each closed file's name as its argument"
else
    bad "Z1: exit $rc, log [$(tr '\n' '|' <z1/z.log 2>/dev/null)]"
fi

# A ring that wraps onto a file whose command is still running waits for it:
# each command copies its file half a second later and must find it intact.
mkdir z2 z2/o
cat >z2/copy.sh <<'EOF'
#!/bin/sh
sleep 0.5
cp -- "$1" "$1.copy$$"
printf '%s\n' "$1.copy$$" >>"${0%/*}/z.log"
EOF
chmod +x z2/copy.sh
run z2 -r big.pcap -w z2/o/out -C 1 -W 2 -z "$work/z2/copy.sh"
for _ in $(seq 1 50); do
    [ -f z2/z.log ] && [ "$(wc -l <z2/z.log)" -ge 3 ] && break
    sleep 0.1
done
found=""
if [ -f z2/z.log ]; then
    while read -r copy; do
        "$recs" "$copy" >z2.copy 2>/dev/null || continue
        for seg in 1-17 18-34 35-51; do
            sed -n "${seg%-*},${seg#*-}p" big.recs | cmp -s - z2.copy && found="$found $seg"
        done
    done <z2/z.log
fi
found=$(tr ' ' '\n' <<<"$found" | sed '/^$/d' | sort -t- -k1n | tr '\n' ' ')
if [ "$rc" = 0 ] && [ "$found" = "1-17 18-34 35-51 " ] &&
    same_packets Z2 big.recs "35-51 52-60" z2/o/out0 z2/o/out1; then
    pass "-z with a wrapping ring: no file is truncated under its command"
else
    bad "Z2: exit $rc, intact copies of [$found]"
fi

# A command that does not exist: the child says so, the capture goes on.
mkdir z3
run z3 -r big.pcap -w z3/out -C 1 -z "nosuch-command-$$"
for _ in $(seq 1 50); do
    [ "$(grep -c '^compress_savefile:execlp' z3.err)" -ge 3 ] && break
    sleep 0.1
done
want=$(for f in z3/out z3/out1 z3/out2; do
    echo "compress_savefile:execlp(nosuch-command-$$, $f): No such file or directory"; done)
if [ "$rc" = 0 ] && [ "$(grep '^compress_savefile' z3.err | sort)" = "$want" ] &&
    same_packets Z3 big.recs "1-60" z3/out z3/out1 z3/out2 z3/out3; then
    pass "-z with a missing command: the message, and the capture goes on"
else
    bad "Z3: exit $rc, stderr: $(tr '\n' '|' <z3.err)"
fi

# A file whose relative name begins with "-" reaches the command as "./-k",
# never as an option.
mkdir z4
cp z1/rec.sh z4/rec.sh
(cd z4 && timeout 60 "$wl" -r ../big.pcap -w -k -C 1 -z "$work/z4/rec.sh" >../z4.out 2>../z4.err </dev/null)
rc=$?
for _ in $(seq 1 50); do
    [ -f z4/z.log ] && [ "$(wc -l <z4/z.log)" -ge 3 ] && break
    sleep 0.1
done
want=$(printf '%s\n' ./-k ./-k1 ./-k2)
if [ "$rc" = 0 ] && [ "$(sort z4/z.log 2>/dev/null)" = "$want" ] &&
    same_packets Z4 big.recs "1-17 18-34 35-51 52-60" z4/-k z4/-k1 z4/-k2 z4/-k3; then
    pass "-z: a name beginning with - is passed as ./NAME"
else
    bad "Z4: exit $rc, log [$(tr '\n' '|' <z4/z.log 2>/dev/null)]"
fi

# A stop signal while the ring waits for a command still working on the file
# it wraps onto ends the wait and the run at once: status 0, the command's
# file untouched, the command left running.
mkdir z5 z5/o
cat >z5/slow.sh <<'EOF2'
#!/bin/sh
echo $$ >>"${0%/*}/pids"
exec sleep 30
EOF2
chmod +x z5/slow.sh
# Not under timeout, which would pass the signal to the commands as well.
"$wl" -r big.pcap -w z5/o/out -C 1 -W 2 -z "$work/z5/slow.sh" >z5.out 2>z5.err </dev/null &
wpid=$!
pids+=("$wpid")
for _ in $(seq 1 100); do
    [ -f z5/pids ] && [ "$(wc -l <z5/pids)" -ge 2 ] && break
    sleep 0.05
done
sleep 0.3
waiting=0
kill -0 "$wpid" 2>/dev/null && waiting=1
kill -INT "$wpid" 2>/dev/null
stopped=0
for _ in $(seq 1 100); do
    kill -0 "$wpid" 2>/dev/null || { stopped=1; break; }
    sleep 0.05
done
wait "$wpid"
rc=$?
alive=0
for p in $(cat z5/pids 2>/dev/null); do kill -0 "$p" 2>/dev/null && alive=$((alive + 1)); kill "$p" 2>/dev/null; done
if [ "$waiting" = 1 ] && [ "$stopped" = 1 ] && [ "$rc" = 0 ] && [ "$alive" = 2 ] &&
    files_are Z5 z5/o out0 out1 &&
    same_packets Z5 big.recs "1-17 18-34" z5/o/out0 z5/o/out1; then
    pass "-z with a wrapping ring: a stop signal ends the wait and the run"
else
    bad "Z5: waiting $waiting, stopped $stopped, exit $rc, commands alive $alive: $(tr '\n' '|' <z5.err)"
fi

# ---- names that do not fit ---------------------------------------------------

toolong="wirelens: too many output files or filename is too long (> 1024)"
mkdir n
long1025=n/$(printf 'a%.0s' $(seq 1 1023))
long1024=n/$(printf 'a%.0s' $(seq 1 1022))
pattern=n/$(printf '%%Y%.0s' $(seq 1 300))
ok=1
run n1 -r small.pcap -w "$long1025"
[ "$rc" = 1 ] && [ "$(tail -n 1 n1.err)" = "$toolong" ] || { ok=0; bad "N1: a 1025-character name: exit $rc"; }
run n2 -r big.pcap -w "$long1024" -C 1 -W 3
[ "$rc" = 1 ] && [ "$(tail -n 1 n2.err)" = "$toolong" ] || { ok=0; bad "N2: 1024 characters and a number: exit $rc"; }
run n3 -r small.pcap -w "$pattern" -G 1
[ "$rc" = 1 ] && [ "$(tail -n 1 n3.err)" = "$toolong" ] || { ok=0; bad "N3: a strftime expansion past 1024: exit $rc"; }
[ -z "$(ls -A n)" ] || { ok=0; bad "N: a file was created: $(ls n | cut -c1-40)"; }
[ "$ok" = 1 ] && pass "names past 1024 characters are fatal, never cut"

# ---- destinations that fail ---------------------------------------------------

run full -r big.pcap -w /dev/full
if [ "$rc" = 1 ] && [ "$(tail -n 1 full.err)" = "wirelens: error writing /dev/full: No space left on device" ]; then
    pass "a write to a full device fails loudly"
else
    bad "FULL: exit $rc, stderr: $(tr '\n' '|' <full.err)"
fi

timeout 60 "$wl" -r big.pcap -w - 2>pipe.err </dev/null | head -c 1000 >/dev/null
rc=${PIPESTATUS[0]}
if [ "$rc" = 1 ] && [ "$(tail -n 1 pipe.err)" = "wirelens: error writing standard output: Broken pipe" ]; then
    pass "a write to a closed pipe fails loudly"
else
    bad "PIPE: exit $rc, stderr: $(tr '\n' '|' <pipe.err)"
fi

# A disk that fills: the run ends with status 1 and the message, and every
# file left ends with a whole record, so it reads to its end. The file being
# written when the disk filled holds the packets that fit, in order, and
# lacks less than one record. Each case writes into a small tmpfs mounted in
# a private mount namespace (needs root): the mount goes with the namespace,
# however the case ends. The files are copied out before it does.
#
# full_disk CASE SIZE ARGS...: runs wirelens with ARGS, in which @ stands for
# the directory of the tmpfs; status in CASE.rc, stderr in CASE.err, the
# files in CASE.files/ and their byte and block counts in CASE.ls.
full_disk() {
    local name=$1 size=$2 a
    shift 2
    local -a args=()
    for a in "$@"; do args+=("${a//@/$work/$name.mnt}"); done
    mkdir "$name.mnt" "$name.files"
    unshare -m /bin/sh -c '
        name=$1 size=$2 wl=$3
        shift 3
        mount -t tmpfs -o "size=$size" wirelens-test "$name.mnt" || exit 99
        timeout 60 "$wl" "$@" 2>"$name.err" </dev/null
        echo $? >"$name.rc"
        cd "$name.mnt" && stat -c "%n %s %b %B" * >"../$name.ls" && cp -- * "../$name.files/"
    ' sh "$name" "$size" "$wl" "${args[@]}"
}

# prefix_ok CASE FILE FIRST ROOM: FILE holds packets FIRST, FIRST+1, ... of
# big.pcap, at least one, and lacks less than one record to fill ROOM bytes.
prefix_ok() {
    local name=$1 f=$2 first=$3 room=$4 n s
    if ! "$recs" "$f" >"$name.actual" 2>"$name.recs-err"; then
        bad "$name: $f unreadable: $(cat "$name.recs-err")"
        return 1
    fi
    n=$(wc -l <"$name.actual")
    sed -n "$first,$((first + n - 1))p" big.recs >"$name.expected"
    s=$(stat -c %s "$f")
    if [ "$n" = 0 ] || ! cmp -s "$name.expected" "$name.actual" || [ $((s + (record))) -le "$room" ]; then
        bad "$name: $f holds $n packets in $s bytes, not the first ones that fit in $room"
        return 1
    fi
}

# Bytes the tmpfs gives to a file: its blocks (pages) in use.
blocks_of() { awk -v f="$2" '$1 == f { print $3 * $4 }' "$1.ls"; }

if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    nospace="No space left on device"
    for c in "full:512k" "full-U:512k:-U"; do
        IFS=: read -r name size opt <<<"$c"
        # shellcheck disable=SC2086
        full_disk "$name" "$size" -r big.pcap -w @/out $opt
        if [ "$(cat "$name.rc")" = 1 ] &&
            [ "$(tail -n 1 "$name.err")" = "wirelens: error writing $work/$name.mnt/out: $nospace" ] &&
            files_are "$name" "$name.files" out && prefix_ok "$name" "$name.files/out" 1 524288; then
            pass "a disk full with -w${opt:+ $opt}: exit 1, out holds the $(wc -l <"$name.actual") packets that fit"
        else
            bad "$name: exit $(cat "$name.rc"), files [$(cat "$name.ls")], stderr: $(tr '\n' '|' <"$name.err")"
        fi
    done

    # -C: a disk that fills during the second file; the first is complete.
    full_disk full-C 1536k -r big.pcap -w @/out -C 1
    if [ "$(cat full-C.rc)" = 1 ] &&
        [ "$(tail -n 1 full-C.err)" = "wirelens: error writing $work/full-C.mnt/out1: $nospace" ] &&
        files_are full-C full-C.files out out1 &&
        same_packets full-C big.recs "1-17" full-C.files/out &&
        prefix_ok full-C full-C.files/out1 18 $((1536 * 1024 - $(blocks_of full-C out))); then
        pass "a disk full in the second file: exit 1, the first complete, out1 holds the $(wc -l <full-C.actual) packets that fit"
    else
        bad "full-C: exit $(cat full-C.rc), files [$(cat full-C.ls)], stderr: $(tr '\n' '|' <full-C.err)"
    fi
else
    echo "skip a full disk: the tmpfs cases need root and unshare -m"
fi

exit $fail
