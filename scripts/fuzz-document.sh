#!/usr/bin/env bash
# Builds the command line's document fuzz target (in the reader's fuzz
# build, with its sanitizers) and runs it on the seeds for the seconds given
# (default 30), with libFuzzer's options that follow. Prints the runs, the
# coverage and the crashes at the end; fails on a crash, with the inputs in
# build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
source scripts/fuzz-build.sh
build_fuzz_target fuzz_document
scratch=$(mktemp -d /dev/shm/qmfuzz-document.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/corpus" build-fuzz/crashes
cp tests/fuzz/documents/* "$scratch/corpus/"
status=0
TMPDIR=$scratch build-fuzz/tests/fuzz/fuzz_document -max_total_time="$seconds" -timeout=10 \
    -max_len=16384 -dict=tests/fuzz/document.dict -artifact_prefix=build-fuzz/crashes/document- \
    "$@" "$scratch/corpus" > "$scratch/log" 2>&1 || status=$?
last=$(grep -E '^#[0-9]+[[:space:]].*cov: ' "$scratch/log" | tail -n 1 || true)
echo "fuzz_document: ${last:-stopped on the seeds}"
if [ "$status" -ne 0 ]; then
    grep -E -A 30 '^==[0-9]+==ERROR|^SUMMARY|deadly signal|fuzz_document:|Test unit written' \
        "$scratch/log" | head -n 80
    echo "fuzz_document: failed (status $status); inputs in build-fuzz/crashes/"
    exit 1
fi
