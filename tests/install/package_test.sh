#!/bin/sh
# Builds the Debian packages from a Release build (in build-package/ unless a
# build directory is given) and checks each: its changelog names its version,
# and lintian finds no tag at all, of any level, but the one that the
# editors' own column title "Extention" earns.
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_GUI=ON -DQM_TUI=ON -DQM_WEB=ON > /dev/null
cmake --build "$build" --parallel 8
rm -f "$build"/*.deb
if ! (cd "$build" && cpack > cpack.log 2>&1); then
    cat "$build/cpack.log"
    exit 1
fi
changelog=$(sed -n '1s/^quillmarsh-prefs (\([^)]*\)).*/\1/p' packaging/changelog)
failures=0
for name in quillmarsh-prefs quillmarsh-prefs-tui quillmarsh-prefs-cockpit quillmarsh-prefs-check; do
    package=$(ls "$build/${name}_"*.deb)
    version=$(dpkg-deb -f "$package" Version)
    if [ "$version" != "$changelog" ]; then
        echo "FAIL $name is version $version, its changelog's last entry $changelog"
        failures=$((failures + 1))
    fi
    case $name in
    quillmarsh-prefs-check) expected="" ;;
    quillmarsh-prefs-cockpit) expected="I: $name: spelling-error-in-binary Extention Extension [usr/bin/quillmarsh-prefs-web]" ;;
    *) expected="I: $name: spelling-error-in-binary Extention Extension [usr/bin/$name]" ;;
    esac
    found=$(lintian --pedantic --display-info --display-experimental --no-tag-display-limit "$package" 2> /dev/null)
    if [ "$found" != "$expected" ]; then
        echo "FAIL lintian on $package:"
        printf '%s\n' "$found" | grep -v -x -F "$expected" || true
        failures=$((failures + 1))
    fi
done
# The terminal editor needs no Qt and no X.
if dpkg-deb -f "$build"/quillmarsh-prefs-tui_*.deb Depends | grep -E -i 'qt|libx' > /dev/null; then
    echo "FAIL the terminal editor's package depends on Qt or X:"
    dpkg-deb -f "$build"/quillmarsh-prefs-tui_*.deb Depends
    failures=$((failures + 1))
fi
# The web console's package needs no Qt, no X and no terminal library, and
# the console's bridge.
depends=$(dpkg-deb -f "$build"/quillmarsh-prefs-cockpit_*.deb Depends)
if printf '%s\n' "$depends" | grep -E -i 'qt|libx|ncurses' > /dev/null ||
    ! printf '%s\n' "$depends" | grep -q 'cockpit-bridge'; then
    echo "FAIL the web console's package depends on: $depends"
    failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "Debian packages: lintian clean but for the column title \"Extention\""
