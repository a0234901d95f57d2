#!/usr/bin/env bash
# The demo of `make run` until the desktop program exists: a virtual Lab+
# (sonark-sim) on a pseudo-terminal, driven through sonarklink-cli:
# identify, download, info, export. Everything lives in a temporary folder
# that is removed at the end, together with the simulator.
set -euo pipefail
bin="$1/bin"
work="$(mktemp -d "${TMPDIR:-/tmp}/sonarklink-demo.XXXXXX")"
sim_pid=""

cleanup() {
    if [[ -n "$sim_pid" ]]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$bin/sonarklink-cli" --version

"$bin/sonark-sim" --objects 5 --samples 512 --state "$work/lab.state" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
# The simulator prints its terminal's path as its first line.
for _ in $(seq 100); do
    [[ -s "$work/sim.out" ]] && break
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        cat "$work/sim.err" >&2
        exit 1
    fi
    sleep 0.1
done
pty="$(head -n 1 "$work/sim.out")"
if [[ -z "$pty" ]]; then
    echo "sonark-sim did not start" >&2
    exit 1
fi
echo "Virtual Sonark Lab+ on $pty"

# Curves and settings of the demo stay in the temporary folder.
export SONARKLINK_DATA_DIR="$work/data" XDG_CONFIG_HOME="$work/config"
cli="$bin/sonarklink-cli"

echo; echo "== sonarklink-cli --device $pty identify"
"$cli" --device "$pty" identify
echo; echo "== sonarklink-cli --device $pty download -o demo.zvl"
"$cli" --device "$pty" download -o "$work/demo.zvl"
echo; echo "== sonarklink-cli info demo.zvl --no-waveform (first lines)"
"$cli" info "$work/demo.zvl" --no-waveform >"$work/info.txt"
head -n 30 "$work/info.txt"
echo; echo "== sonarklink-cli export-csv demo.zvl -o demo.csv"
"$cli" export-csv "$work/demo.zvl" -o "$work/demo.csv"
echo "demo.csv: $(wc -c <"$work/demo.csv") bytes of UTF-16 text"
if command -v iconv >/dev/null; then
    iconv -f UTF-16 -t UTF-8 "$work/demo.csv" >"$work/demo.txt" && head -n 16 "$work/demo.txt"
fi
