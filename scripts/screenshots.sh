#!/usr/bin/env bash
# Pictures of the five windows under Xvfb, at scale 1 and 2 and with a dark
# palette, in docs/screenshots/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev xvfb xauth
out=${1:-docs/screenshots}
cmake -S . -B build-shots -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=ON -DQM_GUI=ON > /dev/null
cmake --build build-shots --target window-shots
work=$(mktemp -d)
exec 3> "$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1600x1400x24 > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
while [ ! -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
mkdir -p "$work/env" "$out/scale-1" "$out/scale-2" "$out/dark"
cp tests/e2e/values.prefs "$work/env/quillmarsh.prefs"
export QUILLMARSH_ENV="$work/env" QUILLMARSH_ENVARC="$work/envarc"
build-shots/tests/window-shots "$out/scale-1"
QT_SCALE_FACTOR=2 build-shots/tests/window-shots "$out/scale-2"
build-shots/tests/window-shots "$out/dark" dark
ls "$out"/*/
