#!/usr/bin/env bash
# Decodes every real capture (traffic between real programs) at each
# verbosity and with -e -x: no crash, no sanitizer report, no error exit.
set -u
wirelens=$1
src=$(cd "$(dirname "$0")/.." && pwd)
dirs=("$src/../shared/captures" "$src/tests/captures")
fail=0 n=0
for d in "${dirs[@]}"; do
    for f in "$d"/*.pcap; do
        [ -e "$f" ] || continue
        for opts in "-v" "-vv" "-vvv" "-e -x"; do
            n=$((n + 1))
            # shellcheck disable=SC2086
            if ! timeout 120 "$wirelens" -n $opts -r "$f" >/dev/null 2>/tmp/run-captures.$$; then
                echo "FAILED: wirelens -n $opts -r $f"; tail -20 /tmp/run-captures.$$; fail=1
            elif grep -q -E 'runtime error|Sanitizer' /tmp/run-captures.$$; then
                echo "SANITIZER: wirelens -n $opts -r $f"; grep -m5 -E 'runtime error|Sanitizer' /tmp/run-captures.$$; fail=1
            fi
        done
    done
done
rm -f /tmp/run-captures.$$
echo "decoded $n capture runs"
exit $fail
