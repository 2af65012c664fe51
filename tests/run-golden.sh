#!/usr/bin/env bash
# Runs one row of tests/golden.tsv: builds the fixture, runs wirelens with the
# row's options and compares stdout (and stderr, when NAME.err exists) and the
# exit status with what the row expects.
set -u
wirelens=$1 hex2pcap=$2 out=$3 name=$4
src=$(cd "$(dirname "$0")" && pwd)
row=$(awk -F'\t' -v n="$name" '$1 == n { print; exit }' "$src/golden.tsv")
[ -n "$row" ] || { echo "no row $name"; exit 1; }
IFS=$'\t' read -r _ fixture args status stdin_file <<<"$row"
mkdir -p "$out"
cd "$out" || exit 1

build_fixture() {  # name -> name.pcap in $out, rebuilt when the .hex is newer
    local f=$1
    if [ ! -f "$f.pcap" ] || [ "$src/fixtures/$f.hex" -nt "$f.pcap" ]; then
        "$hex2pcap" "$src/fixtures/$f.hex" "$f.pcap.$$" && mv -f "$f.pcap.$$" "$f.pcap" || exit 1
    fi
}
# Every fixture named in the arguments as @name.pcap is built too.
for extra in $(grep -o '@[A-Za-z0-9_.-]*\.pcap' <<<"$args" | tr -d @); do
    build_fixture "${extra%.pcap}"
done
args=${args//@SRC@/$src}
args=$(sed -E 's/@([A-Za-z0-9_.-]+\.pcap)/\1/g' <<<"$args")
# The fixture field may name several fixtures, separated by commas; the first
# is read with -r unless the arguments place it (@FIX@) or read a list (-V).
if [ "$fixture" != "-" ]; then
    IFS=, read -r -a fixtures <<<"$fixture"
    for f in "${fixtures[@]}"; do build_fixture "$f"; done
    first=${fixtures[0]}
    case " $args" in
        *@FIX@*) args=${args//@FIX@/$first.pcap} ;;
        *" -V "*) ;;
        *) args="-r $first.pcap $args" ;;
    esac
fi
stdin=/dev/null
[ -n "${stdin_file:-}" ] && [ "$stdin_file" != "-" ] && stdin=$src/$stdin_file

eval "set -- $args"
actual_out=$(mktemp) actual_err=$(mktemp)
trap 'rm -f "$actual_out" "$actual_err"' EXIT
TZ=UTC0 LC_ALL=C "$wirelens" "$@" <"$stdin" >"$actual_out" 2>"$actual_err"
rc=$?
fail=0
# A missing NAME.out means no output at all; @PCAP_VERSION@ in an expected
# file stands for libpcap's version text.
expect() {
    if [ -f "$1" ]; then
        local v; v=$("$hex2pcap" --pcap-version)
        awk -v v="$v" '{ gsub(/@PCAP_VERSION@/, v); print }' "$1"
    fi
}
if ! diff -u <(expect "$src/expected/$name.out") "$actual_out" >/dev/null 2>&1; then
    echo "stdout differs ($name):"; diff -u <(expect "$src/expected/$name.out") "$actual_out" | head -60; fail=1
fi
if [ -f "$src/expected/$name.err" ] && ! diff -u <(expect "$src/expected/$name.err") "$actual_err" >/dev/null; then
    echo "stderr differs ($name):"; diff -u <(expect "$src/expected/$name.err") "$actual_err" | head -40; fail=1
fi
if [ "$rc" != "$status" ]; then
    echo "exit status $rc, expected $status ($name)"; echo "stderr:"; head -20 "$actual_err"; fail=1
fi
exit $fail
