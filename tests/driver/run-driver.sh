#!/usr/bin/env bash
# The driver's failure paths: damaged files in a -V list, list lines, an
# output file that is the file being read, stop and statistics signals while
# reading a pipe or a file, filter files that are pipes, -G names without a
# time conversion, errors from opening captures, the -z command's argument
# and a stop while waiting for it, and the -E secrets read at start-up. One
# row of the table below is one case; every case runs in a directory of its
# own.
#
#   run-driver.sh WIRELENS HEX2PCAP PCAPRECS WORKDIR
set -u
wl=$1 hex2pcap=$2 recs=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/../fixtures
split=$here/../writer/splitpcap.py

rm -rf "$work"
mkdir -p "$work/fix" || exit 1
cd "$work" || exit 1
export TZ=UTC0 LC_ALL=C

fail=0
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done' EXIT
pass() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }

# Fixtures, and the records of each (one line a packet) to compare with.
for f in core-eth3 core-eth1 core-corrupt wr-small wr-big esp-zeropad; do
    "$hex2pcap" "$fixtures/$f.hex" "fix/$f.pcap" || exit 1
done
for f in core-eth3 core-eth1 wr-small wr-big; do
    "$recs" "fix/$f.pcap" >"fix/$f.recs" || exit 1
done
/usr/bin/python3 "$split" fix/wr-small.pcap fix/small >/dev/null || exit 1
/usr/bin/python3 "$split" fix/wr-big.pcap fix/big >/dev/null || exit 1
echo junk >fix/junk.pcap

# ---- helpers for the setup column and the case functions ----------------------

# get NAME...: copies fixtures into the case directory (eth3 is core-eth3.pcap).
get() {
    local f
    for f in "$@"; do cp "../fix/$f" . || return 1; done
}
# list FILE NAME...: a -V list, one name a line.
list() {
    local l=$1
    shift
    printf '%s\n' "$@" >"$l"
}
# A read-write descriptor 3 on a named pipe: opening never blocks, and the
# test writes into it a piece at a time. The program is started with 3 closed.
feed_start() {
    mkfifo "$1" || return 1
    exec 3<>"$1"
}
feed() { (cd ../fix && timeout 10 cat "$@") >&3; }
feed_end() { exec 3>&-; }
# drained: waits until the program has read everything fed so far and is
# waiting for more.
drained() {
    for _ in $(seq 1 100); do
        [ "$(/usr/bin/python3 -c 'import array, fcntl, termios
b = array.array("i", [0]); fcntl.ioctl(3, termios.FIONREAD, b); print(b[0])')" = 0 ] && break
        sleep 0.05
    done
    sleep 0.2
}
# until_in FILE TEXT: waits (at most 5 s) until FILE holds a line TEXT.
until_in() {
    for _ in $(seq 1 100); do
        grep -qxF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}
# bg ARGS...: the program in the background, bounded in time, on the case's
# out (or $OUT) and err; its own process id (not that of timeout, which
# would not pass on every signal) in $wpid.
# With NOERR set, standard error is closed; IN names standard input.
bg() {
    if [ -n "${NOERR:-}" ]; then
        timeout 20 "$wl" "$@" >"${OUT:-out}" 2>&- <"${IN:-/dev/null}" 3>&- &
    else
        timeout 20 "$wl" "$@" >"${OUT:-out}" 2>err <"${IN:-/dev/null}" 3>&- &
    fi
    tpid=$!
    pids+=("$tpid")
    wpid=
    for _ in $(seq 1 250); do
        wpid=$(tr -d ' ' <"/proc/$tpid/task/$tpid/children" 2>/dev/null)
        [ -n "$wpid" ] && [ "$(readlink "/proc/$wpid/exe")" = "$(readlink -f "$wl")" ] && return 0
        sleep 0.02
    done
}
finish() {
    wait "$tpid"
    rc=$?
}

# ---- cases that need a pipe, a signal or standard input -----------------------

# A stop signal while the program waits on a pipe: packets 1 and 3 pass the
# filter, 2 is read and rejected.
stop_on_fifo() {
    feed_start in.fifo
    bg -r in.fifo -w out.pcap less 30
    feed small.hdr small.1 small.2 small.3
    drained
    kill "-$1" "$wpid"
    finish
    feed_end
}
fifo_sigint() { stop_on_fifo INT; }
fifo_sigterm() { stop_on_fifo TERM; }

fifo_sigint_print() {
    feed_start in.fifo
    bg -r in.fifo -t -q -n less 30
    feed small.hdr small.1 small.2 small.3
    drained
    kill -INT "$wpid"
    finish
    feed_end
}

# The statistics request while the program waits on a pipe: the counters at
# once, and the run goes on to the end of the input.
fifo_sigusr1() {
    feed_start in.fifo
    bg -r in.fifo -w out.pcap less 30
    feed small.hdr small.1 small.2
    drained
    kill -USR1 "$wpid"
    until_in err "wirelens: 1 packet captured, 2 packets received by filter, 0 packets dropped by kernel"
    feed small.3 small.4
    feed_end
    finish
}

# The statistics request while the program writes a whole file into a pipe
# that is read slowly: it blocks in mid-file with the pipe full.
file_sigusr1() {
    mkfifo o.fifo
    (exec 5<o.fifo && sleep 0.8 && cat <&5 >out.pcap) &
    local rpid=$!
    OUT=o.fifo bg -r wr-big.pcap -w -
    until_in err "${R}wr-big.pcap$EN"
    sleep 0.3
    kill -USR1 "$wpid"
    finish
    wait "$rpid"
}

# -r - with standard input redirected from the file named by -w.
stdin_is_w() {
    timeout 20 "$wl" -r - -w x.pcap <x.pcap >out 2>err
    rc=$?
}

# A filter file that is a pipe: standard input, a process substitution and
# a named pipe. fstat gives their size as 0; the text must be read whole.
F_stdin() {
    printf 'ether src 00:11:22:33:44:55 # a comment\nand less 30\n' |
        timeout 20 "$wl" -r core-eth3.pcap -t -q -n -F /dev/stdin >out 2>err
    rc=${PIPESTATUS[1]}
}
F_procsub() {
    timeout 20 "$wl" -r core-eth3.pcap -t -q -n -F <(printf 'greater 30') >out 2>err </dev/null
    rc=$?
}
F_fifo() {
    mkfifo f.fifo
    (printf 'arp' >f.fifo) &
    timeout 20 "$wl" -r core-eth3.pcap -t -q -n -F f.fifo >out 2>err </dev/null
    rc=$?
    wait
}

# -z: a file whose relative name begins with "-" reaches the command as
# "./-k". The command reports its argument on standard error; the commands
# run on after the program has ended, so their lines are waited for and
# sorted.
z_dash_name() {
    printf '#!/bin/sh\necho "command got $1" >&2\n' >rec.sh && chmod +x rec.sh
    timeout 20 "$wl" -r wr-big.pcap -w -k -C 1 -z ./rec.sh >out 2>err.all </dev/null
    rc=$?
    for _ in $(seq 1 100); do
        [ "$(grep -c '^command got' err.all)" -ge 3 ] && break
        sleep 0.05
    done
    sort err.all >err
}

# -z with a ring of two files: the third file wraps onto the first, whose
# command still runs; a stop signal during that wait ends the run at once,
# leaves both files as they were and the commands running.
z_stop_in_wait() {
    printf '#!/bin/sh\necho $$ >>"${0%%/*}/pids"\nexec sleep 30\n' >slow.sh && chmod +x slow.sh
    bg -r wr-big.pcap -w o -C 1 -W 2 -z ./slow.sh
    for _ in $(seq 1 100); do
        [ "$(wc -l <pids 2>/dev/null)" = 2 ] && break
        sleep 0.05
    done
    sleep 0.3
    kill -INT "$wpid"
    finish
    local alive=0 p
    for p in $(cat pids); do
        kill -0 "$p" 2>/dev/null && alive=$((alive + 1))
        kill "$p" 2>/dev/null
    done
    echo "(test) commands still running: $alive" >>err
}

# Standard error closed, a capture read from standard input: the output file
# must not take descriptor 2, where the counters of a statistics request and
# of the stop are written.
stderr_closed() {
    feed_start in.fifo
    NOERR=1 IN=in.fifo bg -r - -w out.pcap less 30
    feed small.hdr small.1 small.2 small.3
    drained
    kill -USR1 "$wpid"
    sleep 0.3
    kill -INT "$wpid"
    finish
    feed_end
    : >err
}
# Standard output closed while packets are printed.
stdout_closed() {
    timeout 20 "$wl" -r core-eth3.pcap -t -q -n >&- 2>err </dev/null
    rc=$?
    : >out
}
# -d and -D with a standard output that cannot be written.
d_full() {
    timeout 20 "$wl" -r core-eth3.pcap -d ether proto 0x88b5 >/dev/full 2>err </dev/null
    rc=$?
    : >out
}
d_closed() {
    timeout 20 "$wl" -r core-eth3.pcap -d ether proto 0x88b5 >&- 2>err </dev/null
    rc=$?
    : >out
}
D_full() {
    timeout 20 "$wl" -D >/dev/full 2>err </dev/null
    rc=$?
    : >out
}
# A stop while a -V entry is a FIFO that no writer has opened yet. STOP_AFTER is the stderr line to wait for.
stop_in_open() {
    mkfifo w.fifo
    bg "$@"
    if [ -n "${STOP_AFTER:-}" ]; then until_in err "$STOP_AFTER"; fi
    sleep 0.3
    kill -INT "$wpid"
    finish
}
V_later_fifo() { STOP_AFTER="${R}core-eth3.pcap$EN" stop_in_open -V l -t -q -n; }
V_later_fifo_w() { STOP_AFTER="${R}core-eth3.pcap$EN" stop_in_open -V l -w out.pcap; }
V_first_fifo() { stop_in_open -V l -t -q -n; }

# -z commands that fail are reported with the file each was given, once they
# have ended: between packets, or at the end of the run. The packets come
# through a pipe, and each part is fed only when the command on the file
# closed before it has ended (the writer reaps it at the next packet), so
# every report is due. $1 is the command's last line. The lines are sorted,
# as in z_dash_name.
z_status() {
    printf '#!/bin/sh\necho $$ >>pids\n%s\n' "$1" >cmd.sh && chmod +x cmd.sh
    feed_start in.fifo
    bg -r in.fifo -w o -C 1 -z ./cmd.sh
    feed big.hdr $(seq -f big.%g 1 18)
    ended 1
    feed $(seq -f big.%g 19 35)
    ended 2
    feed $(seq -f big.%g 36 52)
    ended 3
    feed $(seq -f big.%g 53 60)
    feed_end
    finish
    sort err >err.sorted && mv err.sorted err
}
# ended N: waits (at most 5 s) until N commands have started and every one
# has ended: gone, or a zombie not yet reaped.
ended() {
    local p alive
    for _ in $(seq 1 100); do
        if [ "$(wc -l 2>/dev/null <pids)" = "$1" ]; then
            alive=0
            for p in $(cat pids); do
                [ "$(cut -d' ' -f3 "/proc/$p/stat" 2>/dev/null || echo Z)" = Z ] || alive=1
            done
            [ "$alive" = 0 ] && return 0
        fi
        sleep 0.05
    done
    return 1
}
z_exit3() { z_status "exit 3"; }
z_exit0() { z_status "exit 0"; }
z_killed() { z_status 'kill -TERM $$'; }
# -E "file /dev/zero": refused at once. Bounded by KILL, so that a reader
# that never ends fails the row instead of holding up the table.
E_dev_zero() {
    timeout -s KILL 10 "$wl" -r esp-zeropad.pcap -n -t -E "file /dev/zero" >out 2>err </dev/null
    rc=$?
}

# A stop signal while the -E file is a pipe: waiting for a writer ("open"),
# or for more lines ("read"). The run ends at once, with status 0.
E_fifo_stop() {
    if [ "$1" = open ]; then
        mkfifo s.fifo
    else
        feed_start s.fifo
        printf '# more to come\n' >&3
    fi
    bg -r esp-zeropad.pcap -n -t -E "file s.fifo"
    until_in err "${R}esp-zeropad.pcap, link-type RAW (Raw IP)"
    [ "$1" = open ] && sleep 0.3 || drained
    kill -INT "$wpid"
    finish
    [ "$1" = open ] || feed_end
}
E_fifo_stop_open() { E_fifo_stop open; }
E_fifo_stop_read() { E_fifo_stop read; }

# ---- the table ---------------------------------------------------------------
# One case a line, fields separated by " | ":
#   name | setup | command | status | stderr | files
# setup: shell words run in the case directory first ("-" for none).
# command: the program's arguments, or @FUNCTION for a case function that
#   runs the program itself (output in out and err, status in rc).
# stderr: its lines, separated by \n; a line starting with ~ is an extended
#   regular expression the whole line must match (the library's own texts).
# files: what is left behind, blank-separated:
#   NAME=N            NAME holds N packets
#   NAME=FIX:LINES    NAME holds packets LINES (1,3 or 1-3) of fixture FIX
#   NAME=same:FIX     NAME is byte for byte the fixture FIX (left intact)
#   NAME=absent       NAME does not exist
#   -=N               standard output has N lines
# The glob in NAME is expanded in the case directory.
R="reading from file "
EN=", link-type EN10MB (Ethernet)"
loop_err="~wirelens: pcap_loop: .+"
same_msg="wirelens: output file"
zw="wirelens: WARNING: -z command"
while IFS= read -r line; do
    case $line in '#'* | '') continue ;; esac
    rows+=("$line")
done <<EOF
V-damaged-middle | get core-eth3.pcap core-corrupt.pcap core-eth1.pcap; list l core-eth3.pcap core-corrupt.pcap core-eth1.pcap | -V l -t -q -n | 1 | ${R}core-eth3.pcap$EN\n${R}core-corrupt.pcap$EN\n$loop_err\n${R}core-eth1.pcap$EN | -=5
V-damaged-middle-w | get core-eth3.pcap core-corrupt.pcap core-eth1.pcap; list l core-eth3.pcap core-corrupt.pcap core-eth1.pcap | -V l -w out.pcap | 1 | ${R}core-eth3.pcap$EN\n${R}core-corrupt.pcap$EN\n$loop_err\n${R}core-eth1.pcap$EN | out.pcap=5 -=0
V-damaged-first | get core-eth3.pcap core-corrupt.pcap; list l core-corrupt.pcap core-eth3.pcap | -V l -t -q -n | 1 | ${R}core-corrupt.pcap$EN\n$loop_err\n${R}core-eth3.pcap$EN | -=4
V-damaged-last-w | get core-eth3.pcap core-corrupt.pcap; list l core-eth3.pcap core-corrupt.pcap | -V l -w out.pcap | 1 | ${R}core-eth3.pcap$EN\n${R}core-corrupt.pcap$EN\n$loop_err | out.pcap=4
V-all-good-w | get core-eth3.pcap core-eth1.pcap; list l core-eth3.pcap core-eth1.pcap | -V l -w out.pcap | 0 | ${R}core-eth3.pcap$EN\n${R}core-eth1.pcap$EN | out.pcap=4
V-crlf | get core-eth3.pcap core-eth1.pcap; printf 'core-eth3.pcap\r\ncore-eth1.pcap\r\n' >l | -V l -t -q -n | 0 | ${R}core-eth3.pcap$EN\n${R}core-eth1.pcap$EN | -=4
V-crlf-no-final-newline | get core-eth1.pcap; printf 'core-eth1.pcap\r' >l | -V l -w out.pcap | 0 | ${R}core-eth1.pcap$EN | out.pcap=core-eth1:1
V-long-name | get core-eth3.pcap; list l "\$long" | -V l -t -q -n | 0 | ${R}\$long$EN | -=3
V-junk-first | get core-eth3.pcap junk.pcap; list l junk.pcap core-eth3.pcap | -V l -t -q -n | 1 | ~wirelens: junk\.pcap: .+ | -=0
V-junk-later | get core-eth3.pcap junk.pcap; list l core-eth3.pcap junk.pcap | -V l -w out.pcap | 1 | ${R}core-eth3.pcap$EN\n~wirelens: junk\.pcap: .+ | out.pcap=3
V-missing-later | get core-eth3.pcap; list l core-eth3.pcap nosuch.pcap | -V l -t -q -n | 1 | ${R}core-eth3.pcap$EN\nwirelens: nosuch.pcap: No such file or directory | -=3
r-w-same | cp ../fix/wr-big.pcap x.pcap | -r x.pcap -w x.pcap | 1 | ${R}x.pcap$EN\n$same_msg x.pcap is the file being read (x.pcap) | x.pcap=same:wr-big.pcap
r-w-hardlink | cp ../fix/wr-big.pcap x.pcap; ln x.pcap y.pcap | -r x.pcap -w y.pcap | 1 | ${R}x.pcap$EN\n$same_msg y.pcap is the file being read (x.pcap) | x.pcap=same:wr-big.pcap
r-w-other-path | cp ../fix/wr-big.pcap x.pcap; mkdir d; ln -s ../x.pcap d/s.pcap | -r x.pcap -w d/../d/s.pcap | 1 | ${R}x.pcap$EN\n$same_msg d/../d/s.pcap is the file being read (x.pcap) | x.pcap=same:wr-big.pcap
r-w-rotated-name | cp ../fix/wr-big.pcap x0 | -r x0 -w x -C 1 -W 3 | 1 | ${R}x0$EN\n$same_msg x0 is the file being read (x0) | x0=same:wr-big.pcap
r-w-different | get wr-small.pcap | -r wr-small.pcap -w out.pcap | 0 | ${R}wr-small.pcap$EN | out.pcap=wr-small:1-4 wr-small.pcap=same:wr-small.pcap
r-stdin-w-same | cp ../fix/wr-big.pcap x.pcap | @stdin_is_w | 1 | ${R}-$EN\n$same_msg x.pcap is the file being read (standard input) | x.pcap=same:wr-big.pcap
V-first-is-w | cp ../fix/wr-big.pcap x.pcap; list l x.pcap | -V l -w x.pcap | 1 | ${R}x.pcap$EN\n$same_msg x.pcap is the file being read (x.pcap) | x.pcap=same:wr-big.pcap
V-later-is-w | get core-eth3.pcap core-eth1.pcap; cp core-eth1.pcap out.pcap; list l core-eth3.pcap core-eth1.pcap ./out.pcap | -V l -w out.pcap | 1 | ${R}core-eth3.pcap$EN\n$same_msg out.pcap is the file being read (./out.pcap) | out.pcap=same:core-eth1.pcap
fifo-sigint-w | - | @fifo_sigint | 0 | ${R}in.fifo$EN\n2 packets captured\n3 packets received by filter\n0 packets dropped by kernel | out.pcap=wr-small:1,3
fifo-sigterm-w | - | @fifo_sigterm | 0 | ${R}in.fifo$EN\n2 packets captured\n3 packets received by filter\n0 packets dropped by kernel | out.pcap=wr-small:1,3
fifo-sigint-print | - | @fifo_sigint_print | 0 | ${R}in.fifo$EN\n2 packets captured\n3 packets received by filter\n0 packets dropped by kernel | -=3
fifo-sigusr1-w | - | @fifo_sigusr1 | 0 | ${R}in.fifo$EN\nwirelens: 1 packet captured, 2 packets received by filter, 0 packets dropped by kernel | out.pcap=wr-small:1,3,4
file-sigusr1-w | get wr-big.pcap | @file_sigusr1 | 0 | ${R}wr-big.pcap$EN\n~wirelens: [0-9]+ packets captured, [0-9]+ packets received by filter, 0 packets dropped by kernel | out.pcap=wr-big:1-60
F-stdin | get core-eth3.pcap | @F_stdin | 0 | ${R}core-eth3.pcap$EN | -=1
F-process-substitution | get core-eth3.pcap | @F_procsub | 0 | ${R}core-eth3.pcap$EN | -=2
F-fifo | get core-eth3.pcap | @F_fifo | 0 | ${R}core-eth3.pcap$EN | -=0
G-no-conversion | get wr-small.pcap | -r wr-small.pcap -w g.pcap -G 3600 | 0 | wirelens: WARNING: g.pcap has no time conversion: each -G interval overwrites it\n${R}wr-small.pcap$EN | g.pcap=wr-small:1-4
G-percent-literal | get wr-small.pcap | -r wr-small.pcap -w g%%.pcap -G 3600 -C 1 | 0 | wirelens: WARNING: g%%.pcap has no time conversion: each -G interval overwrites it\n${R}wr-small.pcap$EN | g%.pcap=wr-small:1-4
G-conversion | get wr-small.pcap | -r wr-small.pcap -w g-%s.pcap -G 3600 | 0 | ${R}wr-small.pcap$EN | g-*.pcap=wr-small:1-4
G-zero | get wr-small.pcap | -r wr-small.pcap -w g.pcap -G 0 | 0 | ${R}wr-small.pcap$EN | g.pcap=4
open-junk | get junk.pcap | -r junk.pcap | 1 | ~wirelens: junk\.pcap: .+ | -=0
open-missing | - | -r nosuch.pcap | 1 | wirelens: nosuch.pcap: No such file or directory | -=0
open-stdin-empty | - | -r - | 1 | ~wirelens: standard input: .+ | -=0
z-dash-name | get wr-big.pcap | @z_dash_name | 0 | command got ./-k\ncommand got ./-k1\ncommand got ./-k2\n${R}wr-big.pcap$EN | ./-k=wr-big:1-17 ./-k1=wr-big:18-34 ./-k2=wr-big:35-51 ./-k3=wr-big:52-60
z-stop-in-wait | get wr-big.pcap | @z_stop_in_wait | 0 | ${R}wr-big.pcap$EN\n34 packets captured\n35 packets received by filter\n0 packets dropped by kernel\n(test) commands still running: 2 | o0=wr-big:1-17 o1=wr-big:18-34
E-missing-no-esp | get core-eth3.pcap | -r core-eth3.pcap -n -E "file nosuch.txt" | 3 | ${R}core-eth3.pcap$EN\nnosuch.txt: No such file or directory | -=0
E-root-only-Z | cp "$fixtures/esp-zeropad.txt" s.txt; chmod 600 s.txt; get esp-zeropad.pcap | -r esp-zeropad.pcap -n -t -Z nobody -E "file s.txt" | 0 | ${R}esp-zeropad.pcap, link-type RAW (Raw IP) | -=3
r-w-rotated-later | cp ../fix/wr-big.pcap a.pcap1 | -r a.pcap1 -w a.pcap -C 1 | 1 | ${R}a.pcap1$EN\n$same_msg a.pcap1 is the file being read (a.pcap1) | a.pcap1=same:wr-big.pcap a.pcap=wr-big:1-17
r-w-ring-later | cp ../fix/wr-big.pcap x1 | -r x1 -w x -C 1 -W 3 | 1 | ${R}x1$EN\n$same_msg x1 is the file being read (x1) | x1=same:wr-big.pcap x0=wr-big:1-17
V-rotated-onto-later | get wr-big.pcap; cp ../fix/wr-big.pcap o1; list l wr-big.pcap o1 | -V l -w o -C 1 | 1 | ${R}wr-big.pcap$EN\n$same_msg o1 is the file being read (o1) | o1=same:wr-big.pcap o=wr-big:1-17
V-blank-lines | get core-eth3.pcap core-eth1.pcap; printf '\ncore-eth3.pcap\n\n \t\r\ncore-eth1.pcap\n\r\n\n' >l | -V l -t -q -n | 0 | ${R}core-eth3.pcap$EN\n${R}core-eth1.pcap$EN | -=4
V-only-blank | printf '\n\r\n  \n' >l | -V l -t -q -n | 1 | wirelens: Nothing in l | -=0
V-not-text | printf 'a\001b\033[31m\377.pcap\n' >l | -V l -t -q -n | 1 | wirelens: a^Ab^[[31mM-^?.pcap: No such file or directory | -=0
V-utf8-name | get core-eth1.pcap; cp core-eth1.pcap café.pcap; list l café.pcap | -V l -t -q -n | 0 | ${R}café.pcap$EN | -=1
stderr-closed-w | - | @stderr_closed | 0 |  | out.pcap=wr-small:1,3
stdout-closed | get core-eth3.pcap | @stdout_closed | 1 | ${R}core-eth3.pcap$EN\nwirelens: error writing standard output: Bad file descriptor | -=0
d-dev-full | get core-eth3.pcap | @d_full | 1 | ${R}core-eth3.pcap$EN\nwirelens: error writing standard output: No space left on device | -=0
d-stdout-closed | get core-eth3.pcap | @d_closed | 1 | ${R}core-eth3.pcap$EN\nwirelens: error writing standard output: Bad file descriptor | -=0
D-dev-full | - | @D_full | 1 | wirelens: error writing standard output: No space left on device | -=0
V-later-fifo-stop | get core-eth3.pcap; list l core-eth3.pcap w.fifo | @V_later_fifo | 0 | ${R}core-eth3.pcap$EN\n3 packets captured\n3 packets received by filter\n0 packets dropped by kernel | -=4
V-later-fifo-stop-w | get core-eth3.pcap; list l core-eth3.pcap w.fifo | @V_later_fifo_w | 0 | ${R}core-eth3.pcap$EN\n3 packets captured\n3 packets received by filter\n0 packets dropped by kernel | out.pcap=core-eth3:1-3
V-first-fifo-stop | list l w.fifo | @V_first_fifo | 0 |  | -=0
G-coarse-conversion | get wr-small.pcap | -r wr-small.pcap -w g-%Y.pcap -G 2 | 0 | wirelens: WARNING: g-%Y.pcap changes only every year: each -G interval within that overwrites it\n${R}wr-small.pcap$EN | g-*.pcap=wr-small:1-4
G-coarse-half-day | get wr-small.pcap | -r wr-small.pcap -w g-%F-%p.pcap -G 3600 | 0 | wirelens: WARNING: g-%F-%p.pcap changes only every 12 hours: each -G interval within that overwrites it\n${R}wr-small.pcap$EN | g-*.pcap=wr-small:1-4
G-conversion-as-fine | get wr-small.pcap | -r wr-small.pcap -w g-%H.pcap -G 3600 | 0 | ${R}wr-small.pcap$EN | g-*.pcap=wr-small:1-4
G-zone-only | get wr-small.pcap | -r wr-small.pcap -w g%z.pcap -G 60 | 0 | wirelens: WARNING: g%z.pcap has no time conversion: each -G interval overwrites it\n${R}wr-small.pcap$EN | g*.pcap=wr-small:1-4
z-exit-status | - | @z_exit3 | 0 | ${R}in.fifo$EN\n$zw ./cmd.sh on o exited with status 3\n$zw ./cmd.sh on o1 exited with status 3\n$zw ./cmd.sh on o2 exited with status 3 | o=wr-big:1-17 o1=wr-big:18-34 o2=wr-big:35-51 o3=wr-big:52-60
z-exit-zero | - | @z_exit0 | 0 | ${R}in.fifo$EN | o=wr-big:1-17 o1=wr-big:18-34 o2=wr-big:35-51 o3=wr-big:52-60
z-killed | - | @z_killed | 0 | ${R}in.fifo$EN\n$zw ./cmd.sh on o was killed by signal 15\n$zw ./cmd.sh on o1 was killed by signal 15\n$zw ./cmd.sh on o2 was killed by signal 15 | o=wr-big:1-17 o1=wr-big:18-34 o2=wr-big:35-51 o3=wr-big:52-60
E-dev-zero | get esp-zeropad.pcap | @E_dev_zero | 3 | ${R}esp-zeropad.pcap, link-type RAW (Raw IP)\n/dev/zero: more than 1048576 bytes of secrets in all | -=0
E-bound-exact | get esp-zeropad.pcap; cp "$fixtures/esp-zeropad.txt" s.txt; seq -f '# padding %g' 200000 >p.txt; head -c \$((1048576 - \$(stat -c %s s.txt))) p.txt >>s.txt | -r esp-zeropad.pcap -n -t -E "file s.txt" | 0 | ${R}esp-zeropad.pcap, link-type RAW (Raw IP) | -=3
E-bound-over | get esp-zeropad.pcap; cp "$fixtures/esp-zeropad.txt" s.txt; seq -f '# padding %g' 200000 >p.txt; head -c \$((1048577 - \$(stat -c %s s.txt))) p.txt >>s.txt | -r esp-zeropad.pcap -n -t -E "file s.txt" | 3 | ${R}esp-zeropad.pcap, link-type RAW (Raw IP)\ns.txt: more than 1048576 bytes of secrets in all | -=0
E-bound-nested | get esp-zeropad.pcap; seq -f '# padding %g' 40000 >b.txt; printf 'file b.txt\nfile b.txt\n' >a.txt | -r esp-zeropad.pcap -n -t -E "file a.txt" | 3 | ${R}esp-zeropad.pcap, link-type RAW (Raw IP)\nb.txt: more than 1048576 bytes of secrets in all | -=0
E-directory | get esp-zeropad.pcap; mkdir d | -r esp-zeropad.pcap -n -t -E "file d" | 3 | ${R}esp-zeropad.pcap, link-type RAW (Raw IP)\nd: Is a directory | -=0
E-fifo-stop-open | get esp-zeropad.pcap | @E_fifo_stop_open | 0 | ${R}esp-zeropad.pcap, link-type RAW (Raw IP) | -=0
E-fifo-stop-read | get esp-zeropad.pcap | @E_fifo_stop_read | 0 | ${R}esp-zeropad.pcap, link-type RAW (Raw IP) | -=0
EOF

# A list line of the system's path limit less its final NUL: 4095 characters.
long_name() {
    local max p
    max=$(getconf PATH_MAX .)
    p=$PWD/
    while [ $((${#p} + 2 + ${#1})) -le $((max - 1)) ]; do p=$p./; done
    p=$p$1
    while [ ${#p} -lt $((max - 1)) ]; do p=${p%"$1"}/$1; done
    printf '%s' "$p"
}

# files_ok CASE ENTRY...: checks the files column.
files_ok() {
    local name=$1 entry f want got ref lines l
    shift
    for entry in "$@"; do
        f=${entry%%=*}
        want=${entry#*=}
        if [ "$f" = - ]; then
            got=$(wc -l <out)
            [ "$got" = "$want" ] || { bad "$name: standard output has $got lines, expected $want"; return 1; }
            continue
        fi
        # shellcheck disable=SC2206
        local g=($f)
        f=${g[0]}
        [ "${#g[@]}" = 1 ] || { bad "$name: $entry matches ${#g[@]} files"; return 1; }
        case $want in
            absent)
                [ ! -e "$f" ] || { bad "$name: $f exists"; return 1; } ;;
            same:*)
                cmp -s "$f" "../fix/${want#same:}" || { bad "$name: $f was changed ($(stat -c %s "$f" 2>&1) bytes)"; return 1; } ;;
            *:*)
                ref=../fix/${want%%:*}.recs
                lines=${want#*:}
                for l in ${lines//,/ }; do sed -n "${l%-*},${l#*-}p" "$ref"; done >"$f.expected"
                if ! "$recs" "$f" >"$f.actual" 2>"$f.recs-err"; then
                    bad "$name: $f unreadable: $(cat "$f.recs-err")"
                    return 1
                fi
                cmp -s "$f.expected" "$f.actual" ||
                    { bad "$name: $f holds other packets ($(wc -l <"$f.actual") read)"; return 1; } ;;
            *)
                got=$("$recs" "$f" 2>"$f.recs-err" | wc -l)
                [ -s "$f.recs-err" ] && { bad "$name: $f unreadable: $(cat "$f.recs-err")"; return 1; }
                [ "$got" = "$want" ] || { bad "$name: $f holds $got packets, expected $want"; return 1; } ;;
        esac
    done
}

# stderr_ok CASE EXPECTED: the lines of err against the expected lines.
stderr_ok() {
    local name=$1 want=$2 i
    local -a wantl=() gotl
    [ -n "$want" ] && mapfile -t wantl < <(printf '%s\n' "${want//\\n/$'\n'}")
    mapfile -t gotl <err
    local ok=1
    [ "${#wantl[@]}" = "${#gotl[@]}" ] || ok=0
    for ((i = 0; ok && i < ${#wantl[@]}; i++)); do
        case ${wantl[i]} in
            '~'*) [[ ${gotl[i]} =~ ^${wantl[i]#\~}$ ]] || ok=0 ;;
            *) [ "${gotl[i]}" = "${wantl[i]}" ] || ok=0 ;;
        esac
    done
    [ "$ok" = 1 ] && return 0
    bad "$name: standard error differs"
    diff <(printf '%s\n' "${wantl[@]}") err | sed 's/^/     /' | head -20
    return 1
}

for row in "${rows[@]}"; do
    IFS='|' read -r name setup cmd status want files <<<"$row"
    name=$(echo $name) setup=${setup# } setup=${setup% } cmd=${cmd# } cmd=${cmd% }
    status=$(echo $status) want=${want# } want=${want% } files=${files# } files=${files% }
    mkdir "$name" && cd "$name" || exit 1
    long=$(long_name core-eth3.pcap)
    want=${want//\$long/$long}
    setup=${setup//\$long/$long}
    if [ "$setup" != - ] && ! eval "$setup" >setup.log 2>&1; then
        bad "$name: setup failed: $(cat setup.log)"
        cd .. && continue
    fi
    rc=
    if [ "${cmd#@}" != "$cmd" ]; then
        "${cmd#@}"
    else
        eval "set -- $cmd"
        timeout 20 "$wl" "$@" >out 2>err </dev/null
        rc=$?
    fi
    ok=1
    [ "$rc" = "$status" ] || { bad "$name: exit status $rc, expected $status"; ok=0; }
    stderr_ok "$name" "$want" || ok=0
    # shellcheck disable=SC2086
    files_ok "$name" $files || ok=0
    [ "$ok" = 1 ] && pass "$name"
    cd .. || exit 1
done

exit $fail
