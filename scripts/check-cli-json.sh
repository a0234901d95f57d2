#!/usr/bin/env bash
# Every sonarklink-cli command that shows or reports data gives, with
# --json, one document that an ordinary JSON reader accepts (python3 -m
# json.tool), against a virtual Lab+, a project file and a curve file.
#
#   check-cli-json.sh BIN_DIR PROJECT.zvl CURVE.zvc
set -euo pipefail
bin="$1"
project="$2"
curve="$3"
cli="$bin/sonarklink-cli"
work="$(mktemp -d "${TMPDIR:-/tmp}/sonarklink-json.XXXXXX")"
sim_pid=""
cleanup() {
    [[ -n "$sim_pid" ]] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# Nothing of the user's: settings, curves and ports of this check only.
export XDG_CONFIG_HOME="$work/config" SONARKLINK_DATA_DIR="$work/data" NO_COLOR=1

"$bin/sonark-sim" --objects 3 --samples 64 >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 100); do
    [[ -s "$work/sim.out" ]] && break
    kill -0 "$sim_pid" 2>/dev/null || { cat "$work/sim.err" >&2; exit 1; }
    sleep 0.1
done
pty="$(head -n 1 "$work/sim.out")"
[[ -n "$pty" ]] || { echo "sonark-sim did not start" >&2; exit 1; }

failed=0
check() {
    local out="$work/out.json"
    "$cli" --json "$@" >"$out" 2>"$work/err" || true
    if ! python3 -m json.tool "$out" >/dev/null 2>&1; then
        echo "not JSON: sonarklink-cli --json $*" >&2
        cat "$out" "$work/err" >&2
        failed=1
    elif grep -q '"error"' "$out"; then
        echo "failed: sonarklink-cli --json $*" >&2
        cat "$out" >&2
        failed=1
    fi
}

check --device "$pty" ports
check --device "$pty" scan
check --device "$pty" identify
check --device "$pty" settings get
check --device "$pty" curves read
check --device "$pty" download -o "$work/site.zvl"
check --device "$pty" read -o "$work/live.zvl" --count 1
check info "$project"
check info "$project" --raw --no-waveform
check list "$project"
check extract "$project" -o "$work/part.zvl"
check export-csv "$project" -o "$work/site.csv"
check curve-lib import "$curve"
check curve-lib list
check --archive "$work/archive.sqlite" archive add "$project"
check --archive "$work/archive.sqlite" archive find
check --archive "$work/archive.sqlite" archive extract -o "$work/archived.zvl"
check --archive "$work/archive.sqlite" archive info
# A failure is a JSON document too.
"$cli" --json info "$work/missing.zvl" >"$work/fail.json" 2>/dev/null || true
python3 -m json.tool "$work/fail.json" >/dev/null || { echo "a failure is not JSON" >&2; failed=1; }
exit "$failed"
