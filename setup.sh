#!/usr/bin/env bash
# Installs what is missing (Debian), builds wirelens and decodes the bundled
# sample capture. Run as root on a fresh Debian machine:  ./setup.sh
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config libpcap-dev libssl-dev libgtest-dev
          clang libclang-rt-dev iproute2 python3 bc time)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
fi

[ "${1:-}" = "--deps-only" ] && exit 0

cmake -S . -B build -G Ninja >/dev/null
ninja -C build wirelens hex2pcap
build/tests/hex2pcap samples/sample.hex build/sample.pcap
echo "--- build/wirelens -n -r build/sample.pcap"
build/wirelens -n -r build/sample.pcap
