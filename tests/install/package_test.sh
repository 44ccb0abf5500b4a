#!/bin/sh
# Builds the Debian package from a Release build (in build-package/ unless a
# build directory is given) and checks it: its changelog names its version,
# and lintian finds no tag at all, of any level, but the one that the
# program's own column title "Extention" earns.
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_GUI=ON > /dev/null
cmake --build "$build" --parallel 8
if ! (cd "$build" && cpack > cpack.log 2>&1); then
    cat "$build/cpack.log"
    exit 1
fi
package=$(ls "$build"/quillmarsh-prefs_*.deb)
version=$(dpkg-deb -f "$package" Version)
changelog=$(sed -n '1s/^quillmarsh-prefs (\([^)]*\)).*/\1/p' packaging/changelog)
if [ "$version" != "$changelog" ]; then
    echo "FAIL the package is version $version, its changelog's last entry $changelog"
    exit 1
fi
expected="I: quillmarsh-prefs: spelling-error-in-binary Extention Extension [usr/bin/quillmarsh-prefs]"
found=$(lintian --pedantic --display-info --display-experimental --no-tag-display-limit "$package" 2> /dev/null)
if [ "$found" != "$expected" ]; then
    echo "FAIL lintian on $package:"
    printf '%s\n' "$found" | grep -v -x -F "$expected" || true
    exit 1
fi
echo "Debian package: lintian clean but for the column title \"Extention\""
