#!/usr/bin/env bash
# Builds the reader's fuzz target (coverage in every library, AddressSanitizer
# and UndefinedBehaviorSanitizer throughout) and runs it on the seeds for the
# seconds given (default 30), with libFuzzer's options that follow. Prints the
# runs, the coverage (cov: edges, ft: features) and the crashes at the end;
# fails on a crash. Its files, and those of a run cut short, go with it.
# Inputs reach 24 KiB, and the target repeats them up to eight times, so that
# files run across several of the reader's blocks.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
source scripts/fuzz-build.sh
build_fuzz_target fuzz_reader
scratch=$(mktemp -d /dev/shm/qmfuzz-run.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/corpus" build-fuzz/crashes
touch "$scratch/start"
cp tests/fuzz/corpus/* "$scratch/corpus/"
status=0
TMPDIR=$scratch build-fuzz/tests/fuzz/fuzz_reader -max_total_time="$seconds" -timeout=10 -max_len=24576 \
    -dict=tests/fuzz/reader.dict -artifact_prefix=build-fuzz/crashes/ "$@" \
    "$scratch/corpus" > "$scratch/log" 2>&1 || status=$?
# The last status line: "#RUNS DONE cov: ..." of one process, or
# "#RUNS: cov: ... oom/timeout/crash: O/T/C ..." of a run with -fork.
last=$(grep -E '^#[0-9]+:?[[:space:]].*cov: ' "$scratch/log" | tail -n 1 || true)
crashes=$(find build-fuzz/crashes -newer "$scratch/start" -type f | wc -l)
if [ -n "$last" ]; then
    runs=$(sed -E 's/^#([0-9]+).*/\1/' <<< "$last")
    cov=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<< "$last")
    ft=$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<< "$last")
    echo "fuzz_reader: $runs runs in $seconds s, cov $cov, ft $ft, $crashes crashes"
else
    echo "fuzz_reader: stopped on the seeds, $crashes crashes"
fi
if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    grep -E -A 30 '^==[0-9]+==ERROR|^SUMMARY|deadly signal|Test unit written' "$scratch/log" | head -n 80
    echo "fuzz_reader: failed (status $status); inputs in build-fuzz/crashes/"
    exit 1
fi
