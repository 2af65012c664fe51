#!/usr/bin/env bash
# Name look-up tests, isolated from this machine's resolver and files.
#
#   run-names.sh WIRELENS HEX2PCAP OUTDIR [UNIT_TESTS]
#
# Creates a network namespace of its own whose /etc/hosts, services, ethers
# and nsswitch.conf are test files (laid over the real ones by
# `ip netns exec` from /etc/netns/NAME/; a file that the host does not have,
# such as /etc/ethers, cannot be bind-mounted there, so inside the namespace
# /etc is then covered by an overlay holding the test files). Inside it runs
# wirelens on the names-* fixtures and compares standard output with
# tests/names/expected/CASE.out, then runs each NamesSandbox.* unit test in a
# process of its own. The namespace and its /etc/netns directory are removed
# whatever happens. Needs root; exits 77 (skipped) without it.
set -u

here=$(cd "$(dirname "$0")" && pwd)
tests=$(cd "$here/.." && pwd)
files=(hosts services ethers nsswitch.conf)

# --------------------------------------------------------------------------
# Inside the namespace: $0 --inside MARKER PRISTINE WIRELENS HEX2PCAP OUT UNIT
# --------------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
    marker=$2 pristine=$3 wirelens=$4 hex2pcap=$5 out=$6 unit=$7

    ours() { grep -qF "$marker" "/etc/$1" 2>/dev/null; }

    # Files ip netns could not lay (their target does not exist on the
    # host): cover /etc with an overlay whose upper layer holds all of them.
    missing=0
    for f in "${files[@]}"; do ours "$f" || missing=1; done
    if [ $missing = 1 ]; then
        ov=$out/overlay
        rm -rf "$ov" && mkdir -p "$ov/upper" "$ov/work" || exit 1
        cp "$pristine"/* "$ov/upper/" || exit 1
        if ! mount -t overlay overlay -o "lowerdir=/etc,upperdir=$ov/upper,workdir=$ov/work" /etc; then
            echo "cannot lay the test files over /etc"; exit 1
        fi
    fi
    for f in "${files[@]}"; do
        ours "$f" || { echo "/etc/$f is not the test file"; exit 1; }
    done

    # Puts the test files back (unit tests rewrite some), only over files
    # that are ours.
    restore() {
        local f
        for f in hosts services ethers; do
            ours "$f" || { echo "/etc/$f is not the test file"; exit 1; }
            cat "$pristine/$f" >"/etc/$f"
        done
    }

    fail=0 total=0
    for pair in names-eth names-ip lldp-names cfm-names; do
        "$hex2pcap" "$tests/fixtures/$pair.hex" "$out/$pair.pcap" || exit 1
    done
    while read -r name fixture args; do
        total=$((total + 1))
        restore
        # shellcheck disable=SC2086
        TZ=UTC0 LC_ALL=C "$wirelens" -r "$out/$fixture.pcap" $args \
            >"$out/$name.actual" 2>"$out/$name.stderr"
        rc=$?
        if [ $rc != 0 ]; then
            echo "FAIL $name: exit status $rc"; head -5 "$out/$name.stderr"; fail=$((fail + 1))
        elif ! diff -u "$here/expected/$name.out" "$out/$name.actual" >"$out/$name.diff"; then
            echo "FAIL $name: output differs"; head -40 "$out/$name.diff"; fail=$((fail + 1))
        else
            echo "ok   $name"
        fi
    done <<'EOF'
names-eth     names-eth  -t -q
names-eth-n   names-eth  -t -q -n
names-ip      names-ip   -t -q
names-ip-N    names-ip   -t -q -N
names-ip-n    names-ip   -t -q -n
lldp-names    lldp-names -t -v
cfm-names     cfm-names  -t -v
EOF

    if [ -n "$unit" ]; then
        list=$("$unit" --gtest_list_tests --gtest_filter='NamesSandbox.*' |
               awk '/^[^ ]/ { s = $1 } /^  / { print s $1 }')
        [ -n "$list" ] || { echo "FAIL: no NamesSandbox tests in $unit"; fail=$((fail + 1)); }
        for t in $list; do
            total=$((total + 1))
            restore
            if WIRELENS_NAMES_SANDBOX=$marker "$unit" --gtest_filter="$t" --gtest_brief=1 \
                   >"$out/unit.log" 2>&1 && grep -q "PASSED.*1 test" "$out/unit.log"; then
                echo "ok   unit $t"
            else
                echo "FAIL unit $t"; tail -30 "$out/unit.log"; fail=$((fail + 1))
            fi
        done
    fi
    echo "$((total - fail)) of $total passed"
    [ $fail = 0 ]
    exit
fi

# --------------------------------------------------------------------------
# Outside: set up the namespace and its files, run, clean up.
# --------------------------------------------------------------------------
if [ $# -lt 3 ]; then
    echo "usage: $0 WIRELENS HEX2PCAP OUTDIR [UNIT_TESTS]"; exit 2
fi
wirelens=$(realpath "$1") hex2pcap=$(realpath "$2") out=$3 unit=${4:+$(realpath "$4")}
if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null; then
    echo "needs root and ip(8) for a network namespace: skipped"; exit 77
fi
mkdir -p "$out" && out=$(realpath "$out") || exit 1

ns=wl-names-$$-$RANDOM
marker="wirelens-names-sandbox $ns"
etcdir=/etc/netns/$ns
pristine=$out/pristine
netns_dir_existed=0
[ -d /etc/netns ] && netns_dir_existed=1

cleanup() {
    ip netns del "$ns" 2>/dev/null
    rm -rf "$etcdir"
    [ $netns_dir_existed = 1 ] || rmdir /etc/netns 2>/dev/null
    [ -d "$out/overlay" ] && rm -rf "$out/overlay"
}
inner=
trap cleanup EXIT
trap '[ -n "$inner" ] && kill "$inner" 2>/dev/null; exit 1' INT TERM HUP

rm -rf "$pristine" && mkdir -p "$pristine" || exit 1
{
    echo "# $marker"
    echo "10.1.2.3 alpha.example.test alpha"
    echo "10.1.2.4 beta.example.test"
    echo "10.1.2.5 gamma.example.test"
    echo "10.1.2.6 delta.example.test"
    echo "10.2.0.1 outside.example.test"
    echo "10.2.0.2 faraway.example.test"
    echo "10.1.2.7 long$(printf '%0296d' 0)"
    printf '10.1.2.8 esc\033\351name\n'
    echo "10.1.2.9 once.example.test"
    echo "2001:db8::1 six.example.test"
    echo "2001:db8::2 seven.example.test"
} >"$pristine/hosts"
cat >"$pristine/services" <<EOF
# $marker
wl-echo      40000/udp
wl-web       80/tcp
wl-dup       80/tcp      # a second name for a port already named: never found
wl-tcp-only  40001/tcp
EOF
cat >"$pristine/ethers" <<EOF
# $marker
00:11:22:33:44:55 probehost
00:11:22:33:44:66 ether$(printf '%0100d' 0)
EOF
cat >"$pristine/nsswitch.conf" <<EOF
# $marker
hosts:     files
networks:  files
protocols: files
services:  files
ethers:    files
EOF

mkdir -p "$etcdir" && cp "$pristine"/* "$etcdir/" || exit 1
ip netns add "$ns" || { echo "cannot create network namespace $ns"; exit 1; }
# (ip netns warns of each file it cannot lay; the overlay takes those.)
ip netns exec "$ns" "$0" --inside "$marker" "$pristine" "$wirelens" "$hex2pcap" "$out" "$unit" \
    2> >(grep -v "^Bind /etc/netns/.* failed: No such file or directory$" >&2) &
inner=$!
wait "$inner"
