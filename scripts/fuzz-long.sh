#!/usr/bin/env bash
# Runs the reader's fuzz target on every core (or the number of processes in
# FUZZ_JOBS) for the seconds given (default one hour), going on past a crash
# so that the run counts them all; the inputs land in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/fuzz-reader.sh "${1:-3600}" -fork="${FUZZ_JOBS:-$(nproc)}" \
    -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
