#!/usr/bin/env bash
# Starts the newest runnable program of the build in $1.
set -euo pipefail
bin="$1/bin"
"$bin/sonarklink-cli" --version
