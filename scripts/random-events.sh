#!/usr/bin/env bash
# Runs the editor's randomised real-event test for a long while under the
# sanitizers. Arguments: the seconds to run (default 600), the seed of the
# first sequence (default: from the clock). A failure prints the seed that
# replays it; ./test runs the same test for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
seed=${2:-$(date +%s%N | cut -c 10-15)}
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_TESTS=ON -DQM_SANITIZE=ON > /dev/null
cmake --build build-test --target gui_qt_tests
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
    QM_RANDOM_SEED=$seed QM_RANDOM_SECONDS=$seconds QM_RANDOM_SEQUENCES=100000000 QM_RANDOM_TRACE=1 \
    build-test/tests/gui_qt_tests --gtest_filter='RandomEvents.*' > "$log" 2>&1 || status=$?
grep -v '^sequence seed ' "$log" | grep -v 'does not support raise' | tail -n 40
if [ "$status" -ne 0 ]; then
    echo "failed; the last sequence started: $(grep '^sequence seed ' "$log" | tail -n 1)"
fi
exit "$status"
