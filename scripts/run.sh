#!/usr/bin/env bash
# `make run`: starts the desktop program. When no instrument is attached (no
# serial port listed and none configured, or none of them answers), a
# virtual Lab+ (sonark-sim) with sample objects is started on a
# pseudo-terminal and the program is pointed at it for this run (--device),
# so that "Download all measurement objects" works at once; the simulator
# stops when the program ends.
#
# Without a display (DISPLAY and WAYLAND_DISPLAY unset) the desktop program
# cannot show a window: this says so and runs the command-line demo instead,
# in a temporary folder that is removed at the end.
set -euo pipefail
bin="$1/bin"
shift
work="$(mktemp -d "${TMPDIR:-/tmp}/sonarklink-run.XXXXXX")"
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

# Starts the virtual instrument with `$1` objects and `$2` waveform samples
# each; sets `pty` to its terminal.
start_sim() {
    "$bin/sonark-sim" --objects "$1" --samples "$2" --state "$work/lab.state" \
        >"$work/sim.out" 2>"$work/sim.err" &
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
}

# The command-line demo: identify, download, info and export against the
# virtual instrument, with settings and curves in the temporary folder.
cli_demo() {
    local cli="$bin/sonarklink-cli"
    "$cli" --version
    start_sim 5 512
    echo "Virtual Sonark Lab+ on $pty"
    export SONARKLINK_DATA_DIR="$work/data" XDG_CONFIG_HOME="$work/config"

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
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display (DISPLAY and WAYLAND_DISPLAY are not set): the desktop program needs one."
    echo "Running the command-line demo instead."
    echo
    cli_demo
    exit 0
fi

if [[ ! -x "$bin/sonarklink" ]]; then
    echo "The desktop program was not built ($bin/sonarklink is missing)." >&2
    exit 1
fi

# Is an instrument attached? Not when the program would search no port at
# all (no serial port listed, none in the user's port table), nor when no
# listed port answers as a Sonark (many computers list a serial port with
# nothing behind it). Then the virtual instrument stands in.
instrument_attached() {
    [[ -n "$("$bin/sonarklink-cli" ports 2>/dev/null)" ]] || return 1
    echo "Looking for an attached Sonark..."
    "$bin/sonarklink-cli" identify >/dev/null 2>&1
}

args=()
if ! instrument_attached; then
    start_sim 25 1024
    echo "No instrument attached: a virtual Sonark Lab+ with 25 objects answers on $pty for this run."
    args+=(--device "$pty")
fi

# Not exec: the simulator is stopped when the program has ended.
status=0
"$bin/sonarklink" "${args[@]}" "$@" || status=$?
exit "$status"
