#!/usr/bin/env bash
# `make run`: starts the desktop program. When no instrument is attached (no
# serial port listed and none configured, or none of them answers), a
# virtual Lab+ (sonark-sim) with sample objects is started on a
# pseudo-terminal and the program is pointed at it for this run (--device),
# so that "Download all measurement objects" works at once; the simulator
# stops when the program ends.
#
# Without a display (DISPLAY and WAYLAND_DISPLAY unset) the desktop program
# cannot show a window: this says so and runs the command-line demo instead.
# The demo keeps what it made (project, exports, the virtual instrument's
# state) in a folder of its own, says where, and ends with the steps for a
# real instrument.
set -euo pipefail
bin="$(cd "$1" && pwd)/bin"  # absolute: the demo works in its own folder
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
# each, its state and output in folder `$3` (default: the temporary folder);
# sets `pty` to its terminal.
start_sim() {
    local dir="${3:-$work}"
    "$bin/sonark-sim" --objects "$1" --samples "$2" --state "$dir/lab.state" \
        >"$dir/sim.out" 2>"$dir/sim.err" &
    sim_pid=$!
    # The simulator prints its terminal's path as its first line.
    for _ in $(seq 100); do
        [[ -s "$dir/sim.out" ]] && break
        if ! kill -0 "$sim_pid" 2>/dev/null; then
            cat "$dir/sim.err" >&2
            exit 1
        fi
        sleep 0.1
    done
    pty="$(head -n 1 "$dir/sim.out")"
    if [[ -z "$pty" ]]; then
        echo "sonark-sim did not start" >&2
        exit 1
    fi
}

# The command-line demo against the virtual instrument: find it, identify
# it, download, look at the objects, export them, take readings, change a
# setting. Settings and curves live in the demo's folder, which stays.
cli_demo() {
    local cli="$bin/sonarklink-cli"
    local demo
    demo="$(mktemp -d "${TMPDIR:-/tmp}/sonarklink-demo.XXXXXX")"
    "$cli" --version
    start_sim 5 512 "$demo"
    echo "Virtual Sonark Lab+ on $pty"
    export SONARKLINK_DATA_DIR="$demo/data" XDG_CONFIG_HOME="$demo/config"
    cd "$demo"

    echo; echo "== sonarklink-cli --device $pty scan"
    "$cli" --device "$pty" scan
    echo; echo "== sonarklink-cli --device $pty identify"
    "$cli" --device "$pty" identify
    echo; echo "== sonarklink-cli --device $pty download -o demo.zvl"
    "$cli" --device "$pty" download -o demo.zvl
    echo; echo "== sonarklink-cli info demo.zvl"
    "$cli" info demo.zvl
    echo; echo "== sonarklink-cli list demo.zvl --ids 2-4 --json (first lines)"
    "$cli" list demo.zvl --ids 2-4 --json >list.json
    head -n 12 list.json
    echo; echo "== sonarklink-cli export-csv demo.zvl -o demo.csv --utf8"
    "$cli" export-csv demo.zvl -o demo.csv --utf8
    head -n 8 demo.csv
    echo; echo "== sonarklink-cli extract demo.zvl --ids 1-2 -o part.zvl"
    "$cli" extract demo.zvl --ids 1-2 -o part.zvl
    echo; echo "== sonarklink-cli --device $pty settings set distance=0.25"
    "$cli" --device "$pty" settings set distance=0.25
    echo; echo "== sonarklink-cli --device $pty read -o live.zvl --count 3 --interval 1"
    "$cli" --device "$pty" read -o live.zvl --count 3 --interval 1
    echo; echo "== sonarklink-cli --device $pty settings get"
    "$cli" --device "$pty" settings get

    echo
    echo "The demo's files stay in $demo:"
    echo "  demo.zvl (the download), part.zvl (objects 1-2), live.zvl (three readings),"
    echo "  demo.csv (UTF-8 text export), list.json, lab.state (the virtual instrument)."
    echo
    echo "With a real Sonark Lab or Lab+ (the program is $cli):"
    echo "  1. Connect it by USB and switch it on; make sure you are in the dialout group"
    echo "     (sudo usermod -aG dialout \$USER, then log in again)."
    echo "  2. sonarklink-cli scan                  shows which port it answers on"
    echo "  3. sonarklink-cli download -o site.zvl  downloads its objects (--port N picks one of several)"
    echo "  4. sonarklink-cli list site.zvl         shows them; sonarklink-cli help lists every command"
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
