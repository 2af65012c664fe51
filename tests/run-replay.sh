#!/usr/bin/env bash
# Replays every packet of every golden fixture, cut at every length, through
# the printers (see replay.cc).
set -u
replay=$1 hex2pcap=$2 out=$3
src=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
files=()
for hex in "$src"/fixtures/*.hex; do
    [ -e "$hex" ] || continue
    # The writer's fixtures are bulk data for file rotation, not printer input.
    case $(basename "$hex") in wr-*) continue ;; esac
    f=$out/$(basename "${hex%.hex}").pcap
    if [ ! -f "$f" ] || [ "$hex" -nt "$f" ]; then
        "$hex2pcap" "$hex" "$f.$$" && mv -f "$f.$$" "$f" || exit 1
    fi
    files+=("$f")
done
[ ${#files[@]} -gt 0 ] || { echo "no fixtures"; exit 0; }
exec "$replay" "${files[@]}"
